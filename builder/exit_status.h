// The exit statuses of the network builder, as the README lists them, and
// the table of the ways a run stops before its end; its main and its driver
// return nothing else.
#pragma once

#include "builder/messages.h"
#include "runtime/large_stack.h"
#include "tree/stops.h"

namespace gatewright {

using filters::kStatusOk;
constexpr int kStatusLogUnavailable = 1;
using filters::kStatusLinesRejected;
constexpr int kStatusNotProblems = 3;
constexpr int kStatusFirstStage = 4;
using filters::kStatusIoError;
constexpr int kStatusOutOfMemory = runtime::kStatusOutOfMemory;  // ends the run from runtime/large_stack.cpp

// The stops of a run. A failed read or write is followed by the system's
// reason in its message.
enum class Stop { LogUnavailable, NotProblems, FirstStage, ReadFailed, WriteFailed, LogWriteFailed };

inline constexpr filters::StopTable<Stop, 6> kStops{{{
    {Stop::LogUnavailable, {kLogUnavailable, kStatusLogUnavailable}},
    {Stop::NotProblems, {kNotProblems, kStatusNotProblems}},
    {Stop::FirstStage, {kFirstStage, kStatusFirstStage}},
    {Stop::ReadFailed, filters::kReadFailedStop},
    {Stop::WriteFailed, filters::kWriteFailedStop},
    {Stop::LogWriteFailed, {kLogWriteFailed.data(), kStatusIoError}},
}}};
static_assert(kStops.inOrder(), "one row per stop, in the order of Stop");

}  // namespace gatewright
