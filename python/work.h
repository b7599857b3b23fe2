// Long work off the interpreter's thread: the work runs on a thread of its
// own with a large stack (the parser and some walks recurse over the nesting
// of an expression), while the calling thread waits without the GIL and
// looks every few milliseconds for a signal. A KeyboardInterrupt (Ctrl-C, or
// `_thread.interrupt_main()`) sets the stop flag that the analyses poll, the
// worker ends within a short while, and the exception goes to the caller
// with nothing left running. module.cpp and listing.cpp start their work
// here; this file also keeps what a child of fork must know.
#pragma once

#include <pybind11/pybind11.h>

#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "runtime/stop.h"

namespace pygatekit {

// How often a waiting thread looks for a signal.
constexpr int kSignalCheckMilliseconds = 20;

// A thread with a large stack that runs one function; join() waits for it.
// The constructor throws std::bad_alloc where no thread can be had (a limit
// on the address space), and before anything is started.
class WorkerThread {
 public:
  explicit WorkerThread(std::function<void()> work);
  ~WorkerThread();  // joins
  void join();
  // In a child of fork, where the thread does not exist: forgets it, so that
  // nothing waits for it.
  void abandon() { joined_ = true; }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

 private:
  static void* run(void* self);
  std::function<void()> work_;
  void* room_ = nullptr;  // address space held for the thread's own set-up, which it gives back
  pthread_t thread_{};
  bool joined_ = false;
};

// Runs `work` on a worker thread and returns when it has ended, rethrowing
// what it threw. Called with the GIL held; `work` must not touch Python.
void runReleased(const std::function<void(const runtime::StopFlag&)>& work);

// Waits, without the GIL, until `ready` holds (checked under `mutex`, woken
// through `changed`), looking for signals meanwhile and once more when it
// holds. On a pending KeyboardInterrupt calls `interrupted` and throws
// py::error_already_set.
void waitReleased(std::mutex& mutex, std::condition_variable& changed, const std::function<bool()>& ready,
                  const std::function<void()>& interrupted);

// After fork, in the child: whether the BDD package was in use by a thread
// that the child does not have. Its package then cannot start again, and
// the analyses refuse (requireBddPackage) instead of waiting forever.
void requireBddPackage();
void prepareForFork();  // registers the child's handler once, at import

}  // namespace pygatekit
