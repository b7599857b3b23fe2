// The stack is an anonymous mapping with MAP_NORESERVE below a guard page. A
// fault in the guard page means the stack is exhausted: the handler, on an
// alternate signal stack, writes the message and ends the process. Other
// faults keep their default action.
#include "runtime/large_stack.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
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
  if (addr >= gGuardBegin - (1 << 16) && addr < gGuardEnd) {
    writeMessage("out of memory: the input is nested too deeply for the stack");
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
    writeMessage("out of memory");
    ::_exit(kStatusOutOfMemory);
  }
  return nullptr;
}

}  // namespace

int runOnLargeStack(const char* program, const std::function<int()>& work) {
  gProgram = program;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Try a very large reservation first; fall back where the address space or
  // the overcommit policy refuses it.
  std::size_t size = std::size_t(64) << 30;
  void* base = MAP_FAILED;
  for (; size >= (std::size_t(64) << 20); size /= 2) {
    base = ::mmap(nullptr, size + page, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base != MAP_FAILED) break;
  }
  Job job{&work, 0};
  if (base == MAP_FAILED) {
    runJob(&job);
    return job.status;
  }
  // The lowest page is the guard.
  char* low = static_cast<char*>(base);
  ::mprotect(low, page, PROT_NONE);
  gGuardBegin = low;
  gGuardEnd = low + page;

  if (GATE_OWN_FAULT_HANDLER) {
    struct sigaction sa{};
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGSEGV, &sa, nullptr);
  }

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, low + page, size);
  pthread_t thread;
  if (::pthread_create(&thread, &attr, runJob, &job) != 0) {
    pthread_attr_destroy(&attr);
    runJob(&job);
    return job.status;
  }
  pthread_attr_destroy(&attr);
  ::pthread_join(thread, nullptr);
  ::munmap(base, size + page);
  return job.status;
}
