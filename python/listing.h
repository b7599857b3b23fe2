// Steady states, trap spaces, attractors, reached attractors or simulated
// runs of a model as a Python iterator of dicts (with the leading columns of
// attractors and simulate, such as run and step, as a tuple before the dict,
// and the count of a listing merged on chosen nodes after it). A
// worker thread lists them into batches, which it hands
// through a short queue: it runs ahead of the caller by a few batches only,
// so that nothing is listed that the caller does not take, and the first
// batches are small, so that the first state comes at once. The caller
// waits for a batch without the GIL and can be interrupted meanwhile.
// Threads that read one listing take turns, so that each row goes to one of
// them; close() from any thread stops it. module.cpp makes the listings.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/model.h"
#include "model/state.h"
#include "python/work.h"
#include "runtime/stop.h"

namespace pygatekit {

namespace py = pybind11;

// Rows, one byte per model node and row (0, 1, or kFree for a node that a
// trap space leaves free), rows after each other: the listing's array.
constexpr std::uint8_t kFree = 2;
// A subspace's value as a row's cell: the one place where model::kFree
// becomes kFree, for every binding that lists subspaces.
inline std::uint8_t cellOf(signed char value) {
  return value == model::kFree ? kFree : static_cast<std::uint8_t>(value);
}
struct StateRows {
  std::vector<std::uint8_t> cells;
  std::size_t states = 0;
};

// A NumPy array of shape states x columns that owns the rows.
py::array_t<std::uint8_t> arrayOf(StateRows rows, std::size_t columns);

// Stops every listing's worker, for the interpreter's exit: a worker must
// not run on while the process ends.
void closeEveryListing();

// In a child of fork, which has none of the parent's threads: every
// listing forgets its worker, and one whose worker had not ended refuses
// to go on. Runs in the fork's child handler, before any other code.
void forgetListingWorkers();

class Listing {
 public:
  // Hands each row to `emit`, which returns false when no more are wanted;
  // runs on the worker thread and stops once `stop` is set.
  // A row is the leading columns' values (each a std::uint64_t, as bytes
  // in the machine's order), then one byte per node.
  using Emit = std::function<bool(const std::uint8_t* row)>;
  using Producer = std::function<void(const runtime::StopFlag& stop, const Emit& emit)>;
  // Columns before the nodes': their names, and the Python value of each
  // (column, stored value), which runs with the GIL held; py::int_ when unset.
  struct Leading {
    std::vector<std::string> names;
    std::function<py::object(std::size_t column, std::uint64_t value)> value;
  };
  // The node columns, where nodes= chose them: the nodes in their order,
  // and whether each row ends with the number of rows it stands for (a
  // std::uint64_t after the nodes' bytes). Empty: every node, no count.
  struct Projection {
    std::vector<std::size_t> nodes;
    bool counted;  // {} makes it false
  };

  // `model` names the columns; `free` tells whether rows may hold kFree;
  // `kind` is what Listing.kind says (fixpoints, trap_spaces, attractors,
  // reach, simulate).
  Listing(std::shared_ptr<const model::BooleanModel> model, Producer producer, bool free, std::string kind,
          Leading leading = {}, Projection projection = {});
  ~Listing();
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;

  // The next state as {name: 0 or 1}, or (leading values..., state[,
  // count]) where there are leading columns or a count; throws
  // py::stop_iteration at the end. With
  // the GIL held; waits for its turn where another thread takes rows.
  py::object next();
  // The states not yet taken, as rows.
  StateRows rest();
  // The rows not yet taken as a pandas DataFrame: the leading columns, then
  // one per node ('*' for kFree), then count where the rows have one.
  py::object dataframe();
  // Ends the listing: the worker stops, and no state follows. Without the
  // GIL; a thread that is taking rows ends its call first.
  void close();
  const model::BooleanModel& model() const { return *model_; }
  bool free() const { return free_; }
  const std::string& kind() const { return kind_; }
  bool leading() const { return !leading_.names.empty(); }
  bool counted() const { return counted_; }
  // The names of the node columns, in their order.
  const std::vector<std::string>& names() const { return names_; }

 private:
  friend void forgetListingWorkers();
  // Holds the turn to take rows for one call of next() or rest().
  class Taking;
  bool claimTurn();
  bool holdsTurn() const { return taking_.load() && taker_.load() == std::this_thread::get_id(); }
  void releaseTurn();
  void produce();
  // Waits for the next batch; false at the end. The caller holds the turn.
  bool pull();
  // close() for the holder of the turn.
  void finish();
  void refuseIfForked() const;
  // Leading column `column` of a row, as Python gives it.
  py::object leadingValue(std::size_t column, const std::uint8_t* row) const;
  // The count at the end of a row of a counted listing.
  py::object countOf(const std::uint8_t* row) const;

  const std::shared_ptr<const model::BooleanModel> model_;
  const Producer producer_;
  const bool free_;
  const std::string kind_;
  const Leading leading_;
  const std::vector<std::string> names_;
  const bool counted_;
  const std::size_t columns_;
  const std::size_t rowBytes_;  // the leading values, the nodes and the count
  std::vector<py::str> keys_;
  py::object values_[3];  // of 0, 1 and kFree

  runtime::StopFlag stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<StateRows> batches_;  // handed over, not yet taken
  bool finished_ = false;          // the worker has handed over its last batch
  std::exception_ptr failure_;
  // The turn to take rows: had at once when free, else waited for under
  // mutex_ and changed_, which its release then notifies.
  std::atomic<bool> taking_{false};
  std::atomic<std::thread::id> taker_{};  // the thread that holds it
  std::atomic<int> waitingToTake_{0};
  std::unique_ptr<WorkerThread> worker_;
  bool closed_ = false;
  bool forked_ = false;  // a child of fork, whose worker was cut off mid-way

  StateRows current_;  // the batch being taken, from state `taken_` on
  std::size_t taken_ = 0;
};

}  // namespace pygatekit
