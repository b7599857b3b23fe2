// Runs a program's whole work on one thread with a very large stack. The
// parser and the tree walks recurse over the height of an expression, which
// grows with the length of a line; the stack is reserved (not committed) up
// front (64 GiB, or a quarter of a limit on the address space), so only what
// a deep line really uses costs memory. The programs stay single-threaded in
// behaviour: the calling thread only waits. The mains of the three programs
// and the benchmark's parse-only harness run their work through it.
#pragma once

#include <functional>

// Exit status when memory (heap or stack) is exhausted, with one of these
// messages after the program's name and ": ".
constexpr int kStatusOutOfMemory = 6;
constexpr const char* kOutOfMemory = "out of memory";
constexpr const char* kStackExhausted = "out of memory: the input is nested too deeply for the stack";

// Runs `work` on the large stack and returns its result. Exhausted memory
// ends the process with a message on standard error and kStatusOutOfMemory.
int runOnLargeStack(const char* program, const std::function<int()>& work);
