#include "bdds/turn.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace bdds {

namespace {

std::mutex gMutex;
std::condition_variable gFree;
bool gTaken = false;
std::atomic<int> gWaiting{0};

// A waiting thread wakes when the turn is given back, or this often to see
// its stop flag.
constexpr std::chrono::milliseconds kStopCheck{20};

}  // namespace

Turn::Turn(const std::atomic<bool>* stop) {
  std::unique_lock<std::mutex> lock(gMutex);
  if (gTaken) {
    gWaiting.fetch_add(1);
    while (gTaken && !(stop != nullptr && stop->load())) gFree.wait_for(lock, kStopCheck);
    gWaiting.fetch_sub(1);
    if (gTaken) return;
  }
  gTaken = true;
  taken_ = true;
}

Turn::~Turn() {
  if (!taken_) return;
  {
    const std::lock_guard<std::mutex> lock(gMutex);
    gTaken = false;
  }
  gFree.notify_one();
}

bool turnWanted() { return gWaiting.load(std::memory_order_relaxed) > 0; }

// Not under gMutex, which a thread that the child lacks may have held.
bool turnTakenAtFork() { return gTaken; }

}  // namespace bdds
