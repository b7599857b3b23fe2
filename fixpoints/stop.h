// Lets another thread end a long analysis early. The listing and the count
// poll the flag in their loops (the solver through its terminator, BuDDy at
// every garbage collection) and throw Stopped once it is set; the caller
// sees no partial result. The programs never set it; the Python module sets
// it on Ctrl-C and when a listing is abandoned.
#pragma once

#include <atomic>
#include <stdexcept>

namespace fixpoints {

using StopFlag = std::atomic<bool>;

struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("the analysis was stopped") {}
};

// True while a thread waits for the BDD package that another holds (BuDDy
// is one per process, bdds/turn.h): a listing that holds it gives it
// up and goes on with the solver, and a sink that would block should hand
// its state on instead, so that the listing gets there.
bool packageWanted();

inline void pollStop(const StopFlag* stop) {
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) throw Stopped();
}

}  // namespace fixpoints
