// The exit statuses of the expression converter, as the README lists them;
// its driver returns nothing else.
#pragma once

#include "converter/messages.h"
#include "runtime/large_stack.h"

namespace gatescribe {

constexpr int kStatusOk = 0;
constexpr int kStatusNotOverVariable = 1;
constexpr int kStatusLinesRejected = 2;  // a complete run in which the parser rejected lines
constexpr int kStatusIoError = 5;
constexpr int kStatusOutOfMemory = ::kStatusOutOfMemory;  // ends the run from runtime/large_stack.cpp

constexpr int statusOf(Stop stop) {
  switch (stop) {
    case Stop::NotOverVariable:
      return kStatusNotOverVariable;
    case Stop::ReadFailed:
    case Stop::WriteFailed:
      return kStatusIoError;
  }
  return kStatusIoError;
}

}  // namespace gatescribe
