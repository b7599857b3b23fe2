// The exit statuses of the network builder, as the README lists them; its
// main and its driver return nothing else.
#pragma once

#include "builder/messages.h"
#include "runtime/large_stack.h"

namespace gatewright {

constexpr int kStatusOk = 0;
constexpr int kStatusLogUnavailable = 1;
constexpr int kStatusLinesRejected = 2;  // a complete run in which the parser rejected lines
constexpr int kStatusNotProblems = 3;
constexpr int kStatusFirstStage = 4;
constexpr int kStatusIoError = 5;
constexpr int kStatusOutOfMemory = ::kStatusOutOfMemory;  // ends the run from runtime/large_stack.cpp

constexpr int statusOf(Stop stop) {
  switch (stop) {
    case Stop::LogUnavailable:
      return kStatusLogUnavailable;
    case Stop::NotProblems:
      return kStatusNotProblems;
    case Stop::FirstStage:
      return kStatusFirstStage;
    case Stop::ReadFailed:
    case Stop::WriteFailed:
    case Stop::LogWriteFailed:
      return kStatusIoError;
  }
  return kStatusIoError;
}

}  // namespace gatewright
