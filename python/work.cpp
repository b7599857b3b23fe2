#include "python/work.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <system_error>

#include "bdds/turn.h"
#include "python/listing.h"
#include "runtime/large_stack.h"

namespace pygatekit {

namespace {

namespace py = pybind11;

// Reserved, not committed: only what a deep expression uses costs memory.
// Under a limit on the address space, a quarter of what it leaves, so that
// the stack does not take what the analysis needs; halved where the system
// refuses, down to the system's default size.
constexpr std::size_t kLargestStack = std::size_t{1} << 30;
constexpr std::size_t kSmallestStack = std::size_t{1} << 20;

// A new thread allocates its share of libstdc++'s thread-local data when it
// first throws or catches, and the loader ends the process where that
// allocation fails. The thread sets it up first, in address space that its
// creator held for it (a new arena of the allocator included).
constexpr std::size_t kThreadSetUpRoom = std::size_t{4} << 20;

std::atomic<bool> gBddPackageLost{false};

// Allocates the calling thread's exception globals. The call is declared
// pure: only a volatile store keeps it.
void setUpExceptions() {
  volatile int uncaught = std::uncaught_exceptions();
  (void)uncaught;
}

void afterForkInChild() {
  // The threads of the parent are gone: a BDD package they held stays in
  // use for good, and their listings cannot go on.
  if (bdds::turnTakenAtFork()) gBddPackageLost.store(true);
  forgetListingWorkers();
}

}  // namespace

WorkerThread::WorkerThread(std::function<void()> work) : work_(std::move(work)) {
  // The creating thread sets up its own thread-local data here too, before
  // the work has taken the memory.
  setUpExceptions();
  room_ = ::mmap(nullptr, kThreadSetUpRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room_ == MAP_FAILED) {
    room_ = nullptr;
    throw std::bad_alloc();
  }
  int failed = 0;
  std::size_t size = std::min(kLargestStack, runtime::addressSpaceLeft() / 4);
  for (bool last = false; !last; size /= 2) {
    last = size < kSmallestStack;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (!last) pthread_attr_setstacksize(&attributes, size);
    failed = pthread_create(&thread_, &attributes, &WorkerThread::run, this);
    pthread_attr_destroy(&attributes);
    if (failed == 0) return;
  }
  ::munmap(room_, kThreadSetUpRoom);
  if (failed == ENOMEM || failed == EAGAIN) throw std::bad_alloc();
  throw std::system_error(failed, std::generic_category(), "cannot start a thread");
}

WorkerThread::~WorkerThread() { join(); }

void WorkerThread::join() {
  if (joined_) return;
  joined_ = true;
  pthread_join(thread_, nullptr);
}

void* WorkerThread::run(void* self) {
  auto* worker = static_cast<WorkerThread*>(self);
  ::munmap(worker->room_, kThreadSetUpRoom);
  setUpExceptions();
  worker->work_();
  return nullptr;
}

void waitReleased(std::mutex& mutex, std::condition_variable& changed, const std::function<bool()>& ready,
                  const std::function<void()>& interrupted) {
  for (;;) {
    bool done;
    {
      py::gil_scoped_release release;
      std::unique_lock<std::mutex> lock(mutex);
      done = changed.wait_for(lock, std::chrono::milliseconds(kSignalCheckMilliseconds), ready);
    }
    // Runs the interpreter's signal handlers: SIGINT's raises KeyboardInterrupt.
    // Also when the wait is over at once: a caller that takes batch after
    // batch that are ready (as_array()) must stop all the same.
    if (PyErr_CheckSignals() != 0) {
      interrupted();
      throw py::error_already_set();
    }
    if (done) return;
  }
}

void runReleased(const std::function<void(const runtime::StopFlag&)>& work) {
  runtime::StopFlag stop{false};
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
  if (failure) std::rethrow_exception(failure);
}

void requireBddPackage() {
  if (gBddPackageLost.load())
    throw std::runtime_error(
        "this process was forked while another thread used the BDD package (a gatekit call or an unfinished "
        "listing), which the child cannot use: fork before such work, or use multiprocessing's 'spawn' or "
        "'forkserver' start method");
}

void prepareForFork() {
  static std::once_flag registered;
  std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, &afterForkInChild); });
}

}  // namespace pygatekit
