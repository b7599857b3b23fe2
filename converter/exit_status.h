// The exit statuses of the expression converter, as the README lists them,
// and the table of the ways a run stops before its end; its driver returns
// nothing else.
#pragma once

#include "converter/messages.h"
#include "runtime/large_stack.h"
#include "tree/stops.h"

namespace gatescribe {

using filters::kStatusOk;
constexpr int kStatusNotOverVariable = 1;
using filters::kStatusIoError;
using filters::kStatusLinesRejected;
constexpr int kStatusOutOfMemory = runtime::kStatusOutOfMemory;  // ends the run from runtime/large_stack.cpp

// The stops of a run. A NOT over anything but a variable is reported on
// standard output, after the entries of the lines before; a failed read or
// write on standard error, followed by the system's reason.
enum class Stop { NotOverVariable, ReadFailed, WriteFailed };

inline constexpr filters::StopTable<Stop, 3> kStops{{{
    {Stop::NotOverVariable, {kNotOverVariable, kStatusNotOverVariable}},
    {Stop::ReadFailed, filters::kReadFailedStop},
    {Stop::WriteFailed, filters::kWriteFailedStop},
}}};
static_assert(kStops.inOrder(), "one row per stop, in the order of Stop");

}  // namespace gatescribe
