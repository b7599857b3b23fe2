/*
 * Runs a function on a large-stack thread while the calling thread waits with the GIL released.
 * runReleased starts the worker, and waitReleased alternates short timed waits with signal checks.
 * On an interrupt the stop flag is set and the worker joined before the exception leaves, because
 * the worker's function refers to locals of runReleased.
 */
#include "python/work.h"

#include <pthread.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <system_error>

namespace pygatekit {

namespace {

namespace py = pybind11;

// Reserved, not committed: only what a deep expression uses costs memory. A
// smaller one serves where the system refuses that much.
constexpr std::size_t kStackSizes[] = {std::size_t{1} << 30, std::size_t{1} << 26, 0};

}  // namespace

WorkerThread::WorkerThread(std::function<void()> work) : work_(std::move(work)) {
  int failed = 0;
  for (const std::size_t size : kStackSizes) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (size != 0) pthread_attr_setstacksize(&attributes, size);
    pthread_t thread;
    failed = pthread_create(&thread, &attributes, &WorkerThread::run, this);
    pthread_attr_destroy(&attributes);
    if (failed == 0) {
      thread_ = thread;
      return;
    }
  }
  // A throw from the constructor skips the destructor, so no join is tried on a thread that never
  // started.
  if (failed == ENOMEM || failed == EAGAIN) throw std::bad_alloc();
  throw std::system_error(failed, std::generic_category(), "cannot start a thread");
}

WorkerThread::~WorkerThread() { join(); }

void WorkerThread::join() {
  if (joined_) return;
  // Joining a pthread twice is undefined, so an explicit join() turns the destructor's into a
  // no-op.
  joined_ = true;
  pthread_join(static_cast<pthread_t>(thread_), nullptr);
}

void* WorkerThread::run(void* self) {
  static_cast<WorkerThread*>(self)->work_();
  return nullptr;
}

void waitReleased(std::mutex& mutex, std::condition_variable& changed, const std::function<bool()>& ready,
                  const std::function<void()>& interrupted) {
  for (;;) {
    bool done;
    {
      py::gil_scoped_release release;
      // Declared after `release`, the lock is dropped before the GIL is taken back, so this thread
      // never waits for the GIL while holding the mutex.
      std::unique_lock<std::mutex> lock(mutex);
      done = changed.wait_for(lock, std::chrono::milliseconds(kSignalCheckMilliseconds), ready);
    }
    if (done) return;
    // Runs the interpreter's signal handlers: SIGINT's raises KeyboardInterrupt.
    if (PyErr_CheckSignals() != 0) {
      interrupted();
      throw py::error_already_set();
    }
  }
}

void runReleased(const std::function<void(const fixpoints::StopFlag&)>& work) {
  fixpoints::StopFlag stop{false};
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  std::exception_ptr failure;
  WorkerThread worker([&] {
    try {
      work(stop);
    } catch (...) {
      failure = std::current_exception();
    }
    {
      const std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    changed.notify_all();
  });
  waitReleased(
      mutex, changed, [&] { return done; },
      [&] {
        stop = true;
        py::gil_scoped_release release;
        worker.join();
      });
  worker.join();
  // Read without the mutex, since the join above orders the worker's write before it.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace pygatekit
