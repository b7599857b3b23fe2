// Exit statuses of `Gatekit import` and `Gatekit export` (listed in the
// README). Exhausted memory ends the process with kStatusOutOfMemory from
// runtime/large_stack.h.
#pragma once

constexpr int kStatusOk = 0;
constexpr int kStatusBadInput = 1;  // a model, report, log or map that cannot be used
constexpr int kStatusUsage = 2;     // wrong command line
constexpr int kStatusIo = 3;        // a file that cannot be opened, read or written
