#include "python/listing.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>

#include "fixpoints/stop.h"

namespace pygatekit {

using namespace pybind11::literals;

namespace {

// Batches grow from one state to this many; this many are handed over and
// not yet taken at most.
constexpr std::size_t kBatchStates = 4096;
constexpr std::size_t kBatchesAhead = 4;

// The listings that exist, for closeEveryListing and the child of a fork.
// Taken with the GIL held only, so that a fork (which holds the GIL) never
// finds it locked.
std::mutex gListingsMutex;
std::set<Listing*> gListings;

}  // namespace

void closeEveryListing() {
  std::set<Listing*> open;
  {
    const std::lock_guard<std::mutex> lock(gListingsMutex);
    open = gListings;
  }
  py::gil_scoped_release release;
  for (Listing* listing : open) listing->close();
}

void forgetListingWorkers() {
  for (Listing* listing : gListings) {
    // Threads that the child lacks may have held these, or waited on them.
    new (&listing->mutex_) std::mutex();
    new (&listing->changed_) std::condition_variable();
    listing->taking_.store(false);
    listing->waitingToTake_.store(0);
    if (!listing->worker_) continue;
    listing->worker_->abandon();
    if (!listing->finished_) listing->forked_ = true;
  }
}

py::array_t<std::uint8_t> arrayOf(StateRows rows, std::size_t columns) {
  auto* cells = new std::vector<std::uint8_t>(std::move(rows.cells));
  // The capsule is the array's base object: NumPy uses the vector's memory without copying, and
  // the vector is deleted when the last array or view on it goes.
  py::capsule owner(cells, [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); });
  const std::vector<py::ssize_t> shape = {static_cast<py::ssize_t>(rows.states),
                                          static_cast<py::ssize_t>(columns)};
  const std::vector<py::ssize_t> strides = {static_cast<py::ssize_t>(columns), 1};
  return py::array_t<std::uint8_t>(shape, strides, cells->data(), owner);
}

bool Listing::claimTurn() {
  bool free = false;
  if (!taking_.compare_exchange_strong(free, true)) return false;
  taker_.store(std::this_thread::get_id());
  return true;
}

void Listing::releaseTurn() {
  taker_.store(std::thread::id());
  taking_.store(false);
  if (waitingToTake_.load() == 0) return;
  // Under the mutex, so that a waiter between its look and its wait hears it.
  { const std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_all();
}

// With the GIL held. The turn is had at once unless another thread holds it;
// then the wait is without the GIL, and a KeyboardInterrupt meanwhile leaves
// the listing as it is.
class Listing::Taking {
 public:
  explicit Taking(Listing& listing) : listing_(listing) {
    if (listing.claimTurn()) return;
    // A call from inside the taking thread's own call (a signal handler
    // that reads the listing) would wait for itself: Python's generators
    // refuse it alike.
    if (listing.holdsTurn()) throw py::value_error("generator already executing");
    bool claimed = false;
    listing.waitingToTake_.fetch_add(1);
    try {
      waitReleased(
          listing.mutex_, listing.changed_, [&] { return claimed = listing.claimTurn(); },
          [&] {
            if (claimed) listing.releaseTurn();
          });
    } catch (...) {
      listing.waitingToTake_.fetch_sub(1);
      throw;
    }
    listing.waitingToTake_.fetch_sub(1);
  }
  ~Taking() { listing_.releaseTurn(); }
  Taking(const Taking&) = delete;
  Taking& operator=(const Taking&) = delete;

 private:
  Listing& listing_;
};

namespace {

std::vector<std::string> columnNames(const model::BooleanModel& model,
                                     const std::vector<std::size_t>& nodes) {
  if (nodes.empty()) return model.names;
  std::vector<std::string> names;
  for (const std::size_t node : nodes) names.push_back(model.names[node]);
  return names;
}

}  // namespace

Listing::Listing(std::shared_ptr<const model::BooleanModel> model, Producer producer, bool free,
                 std::string kind, Leading leading, Projection projection)
    : model_(std::move(model)),
      producer_(std::move(producer)),
      free_(free),
      kind_(std::move(kind)),
      leading_(std::move(leading)),
      names_(columnNames(*model_, projection.nodes)),
      counted_(projection.counted),
      columns_(names_.size()),
      rowBytes_(leading_.names.size() * sizeof(std::uint64_t) + columns_ +
                (counted_ ? sizeof(std::uint64_t) : 0)),
      values_{py::int_(0), py::int_(1), py::str("*")} {
  keys_.reserve(columns_);
  for (const std::string& name : names_) keys_.emplace_back(name);
  const std::lock_guard<std::mutex> lock(gListingsMutex);
  gListings.insert(this);
}

Listing::~Listing() {
  {
    const std::lock_guard<std::mutex> lock(gListingsMutex);
    gListings.erase(this);
  }
  py::gil_scoped_release release;
  close();
}

void Listing::close() {
  // In a child of fork the worker is gone and its locks may be held.
  if (forked_) {
    closed_ = true;
    return;
  }
  // Stop the worker first, so that a thread that takes rows meanwhile ends
  // its call soon.
  stop_ = true;
  changed_.notify_all();
  // From inside this thread's own call (a signal handler, a finalizer):
  // that call may be reading the batch, and the next call finishes.
  if (holdsTurn()) return;
  if (!claimTurn()) {
    waitingToTake_.fetch_add(1);
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return claimTurn(); });
    lock.unlock();
    waitingToTake_.fetch_sub(1);
  }
  finish();
  releaseTurn();
}

void Listing::finish() {
  stop_ = true;
  changed_.notify_all();
  if (worker_) worker_->join();
  closed_ = true;
  const std::lock_guard<std::mutex> lock(mutex_);
  batches_.clear();
  current_ = StateRows();
  taken_ = 0;
}

void Listing::refuseIfForked() const {
  if (forked_)
    throw std::runtime_error(
        "this listing was started before the process forked, and its work stayed with the parent: list "
        "again in the child");
}

void Listing::produce() {
  try {
    StateRows batch;
    std::size_t size = 1;
    const auto handOver = [&] {
      std::unique_lock<std::mutex> lock(mutex_);
      // A listing that holds the BDD package another thread waits for does
      // not wait here: it gives the package up as soon as it can.
      while (batches_.size() >= kBatchesAhead && !stop_ && !fixpoints::packageWanted())
        changed_.wait_for(lock, std::chrono::milliseconds(kSignalCheckMilliseconds));
      if (stop_) return false;
      batches_.push_back(std::move(batch));
      lock.unlock();
      changed_.notify_all();
      batch = StateRows();
      size = std::min(2 * size, kBatchStates);
      batch.cells.reserve(size * rowBytes_);
      return true;
    };
    producer_(stop_, [&](const std::uint8_t* row) {
      batch.cells.insert(batch.cells.end(), row, row + rowBytes_);
      return ++batch.states < size || handOver();
    });
    if (batch.states != 0) handOver();
  } catch (const runtime::Stopped&) {
  } catch (...) {
    const std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::current_exception();
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

bool Listing::pull() {
  refuseIfForked();
  if (closed_) return false;
  if (!worker_) {
    requireBddPackage();
    worker_ = std::make_unique<WorkerThread>([this] { produce(); });
  }
  waitReleased(
      mutex_, changed_, [&] { return !batches_.empty() || finished_ || stop_; },
      [&] {
        py::gil_scoped_release release;
        finish();
      });
  std::unique_lock<std::mutex> lock(mutex_);
  // A close() from another thread wants no more rows.
  const bool stopped = stop_;
  if (!batches_.empty() && !stopped) {
    current_ = std::move(batches_.front());
    batches_.pop_front();
    taken_ = 0;
    lock.unlock();
    changed_.notify_all();
    return true;
  }
  std::exception_ptr failure = std::exchange(failure_, nullptr);
  lock.unlock();
  {
    py::gil_scoped_release release;
    finish();
  }
  if (failure && !stopped) std::rethrow_exception(failure);
  return false;
}

py::object Listing::leadingValue(std::size_t column, const std::uint8_t* row) const {
  std::uint64_t value = 0;
  std::memcpy(&value, row + column * sizeof value, sizeof value);
  return leading_.value ? leading_.value(column, value) : py::int_(value);
}

py::object Listing::countOf(const std::uint8_t* row) const {
  std::uint64_t count = 0;
  std::memcpy(&count, row + rowBytes_ - sizeof count, sizeof count);
  return py::int_(count);
}

py::object Listing::next() {
  const Taking turn(*this);
  if (stop_ && !closed_) finish();  // close() came from inside a call
  if (taken_ == current_.states && !pull()) throw py::stop_iteration();
  const std::uint8_t* row = current_.cells.data() + taken_ * rowBytes_;
  ++taken_;
  const std::size_t lead = leading_.names.size();
  const std::uint8_t* cells = row + lead * sizeof(std::uint64_t);
  py::dict state;
  for (std::size_t column = 0; column < columns_; ++column)
    if (PyDict_SetItem(state.ptr(), keys_[column].ptr(), values_[cells[column]].ptr()) != 0)
      throw py::error_already_set();
  if (lead == 0 && !counted_) return std::move(state);
  py::tuple whole(lead + 1 + (counted_ ? 1 : 0));
  for (std::size_t column = 0; column < lead; ++column) whole[column] = leadingValue(column, row);
  whole[lead] = std::move(state);
  if (counted_) whole[lead + 1] = countOf(row);
  return std::move(whole);
}

py::object Listing::dataframe() {
  const py::module_ pandas = py::module_::import("pandas");
  StateRows rows = rest();
  const std::size_t lead = leading_.names.size();
  // The node columns, with '*' for a free node as next() gives it.
  const auto nodeFrame = [&](StateRows cells) {
    py::object frame =
        pandas.attr("DataFrame")(arrayOf(std::move(cells), columns_), "columns"_a = py::cast(names_));
    if (free_) frame = frame.attr("astype")("object").attr("replace")(kFree, "*");
    return frame;
  };
  if (lead == 0 && !counted_) return nodeFrame(std::move(rows));
  // The leading columns and the count as Python values, the nodes as one
  // array.
  StateRows nodes;
  nodes.states = rows.states;
  nodes.cells.resize(rows.states * columns_);
  std::vector<py::list> leads(lead);
  py::list counts;
  for (std::size_t k = 0; k < rows.states; ++k) {
    const std::uint8_t* row = rows.cells.data() + k * rowBytes_;
    for (std::size_t column = 0; column < lead; ++column) leads[column].append(leadingValue(column, row));
    std::memcpy(nodes.cells.data() + k * columns_, row + lead * sizeof(std::uint64_t), columns_);
    if (counted_) counts.append(countOf(row));
  }
  rows = StateRows();
  py::object frame = nodeFrame(std::move(nodes));
  // A node may be called count, as in the command's header.
  if (counted_)
    frame.attr("insert")(columns_, "count",
                         pandas.attr("Series")(counts, "dtype"_a = "object").attr("infer_objects")(),
                         "allow_duplicates"_a = true);
  for (std::size_t column = lead; column-- > 0;)
    frame.attr("insert")(0, leading_.names[column],
                         pandas.attr("Series")(leads[column], "dtype"_a = "object").attr("infer_objects")(),
                         "allow_duplicates"_a = true);
  return frame;
}

StateRows Listing::rest() {
  const Taking turn(*this);
  if (stop_ && !closed_) finish();  // close() came from inside a call
  StateRows rows;
  rows.cells.assign(current_.cells.begin() + static_cast<std::ptrdiff_t>(taken_ * rowBytes_),
                    current_.cells.end());
  rows.states = current_.states - taken_;
  taken_ = current_.states;
  while (pull()) {
    rows.cells.insert(rows.cells.end(), current_.cells.begin(), current_.cells.end());
    rows.states += current_.states;
    taken_ = current_.states;
  }
  return rows;
}

}  // namespace pygatekit
