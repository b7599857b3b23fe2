// The stack is an anonymous mapping with MAP_NORESERVE above a guard region. A
// fault in the guard region means the stack is exhausted: the handler, on an
// alternate signal stack, writes the message and ends the process. Other
// faults keep their default action.
//
// Under a low limit on the address space the allocator needs care too.
// jemalloc (runtime/allocator_options.cpp) crashes where its set-up for a
// thread cannot get memory: a new arena for a new thread, or a thread's cache.
// So the programs keep one arena and start every thread without a cache; the
// worker turns its cache on only while the limit leaves ample room for it.
#include "runtime/large_stack.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "runtime/file_replacement.h"

namespace runtime {

// jemalloc's control call, defined when the program links jemalloc (it comes
// with malloc itself), null otherwise.
extern "C" int mallctl(const char* name, void* oldp, std::size_t* oldlenp, void* newp, std::size_t newlen)
    __attribute__((weak));

#if defined(__SANITIZE_ADDRESS__)
#define GATE_OWN_FAULT_HANDLER 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GATE_OWN_FAULT_HANDLER 0
#endif
#endif
#ifndef GATE_OWN_FAULT_HANDLER
#define GATE_OWN_FAULT_HANDLER 1  // the sanitizers bring their own
#endif

namespace {

const char* gProgram = "";
char* gGuardBegin = nullptr;
char* gGuardEnd = nullptr;

void writeMessage(const char* what) {
  // Only async-signal-safe calls: this also runs inside the fault handler.
  const char* parts[] = {gProgram, ": ", what, "\n"};
  for (const char* p : parts) {
    ssize_t ignored = ::write(2, p, std::strlen(p));
    (void)ignored;
  }
}

void onFault(int sig, siginfo_t* info, void*) {
  char* addr = static_cast<char*>(info->si_addr);
  if (addr >= gGuardBegin && addr < gGuardEnd) {
    finishPendingFiles();
    writeMessage(kStackExhausted);
    ::_exit(kStatusOutOfMemory);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// What the worker's thread cache may need when it is set up: its own block
// and a new extent of the arena, which grows its reservations step by step.
constexpr std::size_t kThreadCacheRoom = std::size_t(16) << 20;

// Turns on jemalloc's cache for the calling thread, which makes small
// allocations much faster, where the address space has room for it; a
// cache that jemalloc cannot set up would crash the next allocation.
// Without the room the thread allocates from the arena directly.
void enableThreadCache() {
  if (mallctl == nullptr || addressSpaceLeft() < kThreadCacheRoom) return;
  bool on = true;
  mallctl("thread.tcache.enabled", nullptr, nullptr, &on, sizeof on);
}

std::terminate_handler gPreviousTerminate = nullptr;

// An exception that nothing caught: std::bad_alloc is exhausted memory, and
// so is a terminate without an exception while the heap cannot give a few
// bytes (the exception itself could not be allocated). Anything else keeps
// the usual report and abort.
[[noreturn]] void onTerminate() {
  bool exhausted = false;
  if (const std::exception_ptr caught = std::current_exception()) {
    try {
      std::rethrow_exception(caught);
    } catch (const std::bad_alloc&) {
      exhausted = true;
    } catch (...) {
    }
  } else {
    void* probe = std::malloc(256);
    exhausted = probe == nullptr;
    std::free(probe);
  }
  if (exhausted) {
    finishPendingFiles();
    writeMessage(kOutOfMemory);
    ::_exit(kStatusOutOfMemory);
  }
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

void installTerminate() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  gPreviousTerminate = std::set_terminate(onTerminate);
}

struct Job {
  const std::function<int()>* work;
  int status;
  sigset_t signals;  // the caller's signal mask, which the worker takes up
};

void* runJob(void* arg) {
  // An alternate stack for the fault handler, which cannot run on the
  // exhausted stack itself.
  if (GATE_OWN_FAULT_HANDLER) {
    static char altStack[1 << 16];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
  }
  enableThreadCache();
  Job* job = static_cast<Job*>(arg);
  ::pthread_sigmask(SIG_SETMASK, &job->signals, nullptr);
  try {
    job->status = (*job->work)();
  } catch (const std::bad_alloc&) {
    finishPendingFiles();
    writeMessage(kOutOfMemory);
    ::_exit(kStatusOutOfMemory);
  }
  return nullptr;
}

}  // namespace

std::size_t addressSpaceLeft() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  const std::size_t cap = static_cast<std::size_t>(limit.rlim_cur);
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return cap;
  char text[64];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  std::size_t pages = 0;
  for (ssize_t i = 0; i < got && text[i] >= '0' && text[i] <= '9'; ++i)
    pages = pages * 10 + static_cast<std::size_t>(text[i] - '0');
  const std::size_t used = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return used < cap ? cap - used : 0;
}

void prepareBeforeLibraries(int argc, char** argv, char**) {
  if (argc > 0 && argv[0] != nullptr) {
    const char* slash = std::strrchr(argv[0], '/');
    gProgram = slash != nullptr ? slash + 1 : argv[0];
  }
  installTerminate();
}

void prepareForLimits(const char* program) {
  gProgram = program;
  ::signal(SIGXFSZ, SIG_IGN);
  installTerminate();
}

int runOnLargeStack(const char* program, const std::function<int()>& work) {
  gProgram = program;
  // A guard far larger than any frame, so that no frame can step over it.
  const std::size_t guard = std::size_t(1) << 20;
  // Reserve a very large stack; under a limit on the address space, a quarter
  // of what the limit leaves, which leaves the rest to the heap. Halve where
  // the address space or the overcommit policy refuses it.
  std::size_t size = std::min(std::size_t(64) << 30, addressSpaceLeft() / 4);
  void* base = MAP_FAILED;
  for (; size >= (std::size_t(1) << 20); size /= 2) {
    base = ::mmap(nullptr, size + guard, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                  -1, 0);
    if (base != MAP_FAILED) break;
  }
  if (base == MAP_FAILED) {
    writeMessage(kOutOfMemory);
    ::_exit(kStatusOutOfMemory);
  }
  // The lowest part of the mapping is the guard. Without it a stack that runs
  // out would run into whatever lies below: a guard that cannot be set up is
  // memory the system cannot give.
  char* low = static_cast<char*>(base);
  if (::mprotect(low, guard, PROT_NONE) != 0) {
    writeMessage(kOutOfMemory);
    ::_exit(kStatusOutOfMemory);
  }
  gGuardBegin = low;
  gGuardEnd = low + guard;

  if (GATE_OWN_FAULT_HANDLER) {
    struct sigaction sa {};
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGSEGV, &sa, nullptr);
  }

  // The waiting thread keeps the signals that finish pending files blocked,
  // so that they reach the worker, which writes those files.
  Job job{&work, 0, blockFileSignals()};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, low + guard, size);
  pthread_t thread;
  const int created = ::pthread_create(&thread, &attr, runJob, &job);
  pthread_attr_destroy(&attr);
  if (created != 0) {
    // No thread to be had: the system is out of resources.
    writeMessage(kOutOfMemory);
    ::_exit(kStatusOutOfMemory);
  }
  ::pthread_join(thread, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &job.signals, nullptr);
  ::munmap(base, size + guard);
  return job.status;
}

}  // namespace runtime
