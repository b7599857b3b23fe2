// The stack is an anonymous mapping with MAP_NORESERVE above a guard region. A
// fault in the guard region means the stack is exhausted: the handler, on an
// alternate signal stack, writes the message and ends the process. Other
// faults keep their default action.
#include "runtime/large_stack.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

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
    writeMessage(kStackExhausted);
    ::_exit(kStatusOutOfMemory);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

struct Job {
  const std::function<int()>* work;
  int status;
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
  Job* job = static_cast<Job*>(arg);
  try {
    job->status = (*job->work)();
  } catch (const std::bad_alloc&) {
    writeMessage(kOutOfMemory);
    ::_exit(kStatusOutOfMemory);
  }
  return nullptr;
}

}  // namespace

int runOnLargeStack(const char* program, const std::function<int()>& work) {
  gProgram = program;
  // A guard far larger than any frame, so that no frame can step over it.
  const std::size_t guard = std::size_t(1) << 20;
  // Reserve a very large stack; under a limit on the address space, a quarter
  // of it, which leaves the rest to the heap. Halve where the address space or
  // the overcommit policy refuses it.
  std::size_t size = std::size_t(64) << 30;
  struct rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    size = std::min<std::size_t>(size, static_cast<std::size_t>(limit.rlim_cur) / 4);
  void* base = MAP_FAILED;
  for (; size >= (std::size_t(1) << 20); size /= 2) {
    base = ::mmap(nullptr, size + guard, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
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
    struct sigaction sa{};
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGSEGV, &sa, nullptr);
  }

  Job job{&work, 0};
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
  ::munmap(base, size + guard);
  return job.status;
}
