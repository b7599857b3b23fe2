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

#include <cstddef>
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

// How much address space a limit (ulimit -v) still leaves: the limit less
// the size of the mapped address space, from /proc/self/statm; SIZE_MAX
// without a limit. Allocates nothing.
std::size_t addressSpaceLeft();

// prepareForLimits' terminate handler, put in place by an executable's
// .preinit_array, which runs before every shared library's initialiser:
// libraries that allocate there (libSBML registers its extensions) meet a
// limit on the address space that leaves the loader room but the allocator
// none, where the std::bad_alloc cannot be made either and the runtime
// terminates without an exception. Until prepareForLimits names the
// program, messages carry the name it was run by. (A shared object cannot
// have a .preinit_array.)
void prepareBeforeLibraries(int argc, char** argv, char** envp);

// Runs `work` on the large stack and returns its result. Exhausted memory
// ends the process with a message on standard error and kStatusOutOfMemory.
int runOnLargeStack(const char* program, const std::function<int()>& work);

}  // namespace runtime
