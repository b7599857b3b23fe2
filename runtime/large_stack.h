// Runs a program's whole work on one thread with a very large stack, and keeps
// the promises on limits: exhausted memory ends the run with status 6 and a
// message, a file-size limit fails a write like a full disk. The parser and
// the tree walks recurse over the height of an expression, which grows with
// the length of a line; the stack is reserved (not committed) up front
// (64 GiB, or a quarter of what a limit on the address space leaves), so only
// what a deep line really uses costs memory. The programs stay
// single-threaded in behaviour: the calling thread only waits. The mains of
// the three programs and the benchmark's parse-only harness run their work
// through it.
#pragma once

#include <functional>

namespace runtime {

// Exit status when memory (heap or stack) is exhausted, with one of these
// messages after the program's name and ": ".
constexpr int kStatusOutOfMemory = 6;
constexpr const char* kOutOfMemory = "out of memory";
constexpr const char* kStackExhausted = "out of memory: the input is nested too deeply for the stack";

// The first call of every main, before anything is allocated or written: a
// file-size limit (ulimit -f) then makes write() fail with EFBIG instead of
// ending the process by SIGXFSZ, so that the program reports it as the
// failed write it is; a std::bad_alloc that nothing catches ends the run
// with status 6 and the message, as on the large stack.
void prepareForLimits(const char* program);

// Runs `work` on the large stack and returns its result. Exhausted memory
// ends the process with a message on standard error and kStatusOutOfMemory.
int runOnLargeStack(const char* program, const std::function<int()>& work);

}  // namespace runtime
