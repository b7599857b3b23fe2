/*
 * Makes the runs one after another and passes each state to the sink before deciding whether the
 * run is over. Synchronous runs go through one SyncRuns object, whose table of cycle states
 * outlives a run, so a later run can stop as soon as it meets one. Asynchronous runs share nothing
 * and keep a set of the nodes that could flip, updated after each flip through the reader lists of
 * Functions. Both kinds test for an attractor before the step limit, so a run that reaches one on
 * its last allowed step is reported with it.
 */
#include "simulation/simulate.h"

#include <string>
#include <unordered_map>

#include "simulation/random.h"

namespace simulation {

namespace {

// A state packed 8 nodes a byte, as a key of the visited states.
std::string packed(const State& state) {
  // Rounded up to whole bytes: 10 nodes take 2, and node 9 is bit 1 of byte 1. The size is not
  // part of the key, so only states of the same model may be compared.
  std::string key((state.size() + 7) / 8, '\0');
  for (std::size_t node = 0; node < state.size(); ++node)
    if (state[node]) key[node / 8] = static_cast<char>(key[node / 8] | (1 << (node % 8)));
  return key;
}

// Held nodes are drawn too and then overwritten, so holding one leaves the other nodes' draws as
// they were. Only the first state is set here: later steps follow the functions alone, so a held
// node stays put only if its function gives that value.
State firstState(const RunSettings& settings, std::size_t nodes, Random& random) {
  State state = settings.randomStart ? State(nodes) : settings.start;
  if (settings.randomStart)
    for (char& value : state) value = random.bit() ? 1 : 0;
  // A held node is at its value from the start.
  for (std::size_t node = 0; node < settings.held.size(); ++node)
    if (settings.held[node] >= 0) state[node] = static_cast<char>(settings.held[node]);
  return state;
}

// A cycle found by an earlier run: its length and the run.
struct KnownCycle {
  std::uint64_t run;
  std::uint64_t length;
};

class SyncRuns {
 public:
  explicit SyncRuns(const Functions& functions) : functions_(functions) {}

  bool run(std::uint64_t number, State state, std::uint64_t steps, const RowSink& sink, RunEnd& end) {
    std::vector<std::uint32_t> changed;
    for (std::uint32_t node = 0; node < state.size(); ++node) changed.push_back(node);
    std::unordered_map<std::string, std::uint64_t> visited;  // state -> its step in this run
    State next;
    for (std::uint64_t step = 0;; ++step) {
      if (!sink(number, step, state, changed)) return false;
      end.step = step;
      std::string key = packed(state);
      // Looked up before this run's own states, so a cycle is walked and recorded only by the run
      // that first closes it. A steady state is recorded as a cycle of length 1, so a later run
      // that reaches it ends as KnownCycle.
      if (const auto known = cycles_.find(key); known != cycles_.end()) {
        end.kind = RunEnd::Kind::KnownCycle;
        end.since = known->second.run;
        end.cycleLength = known->second.length;
        return true;
      }
      if (const auto seen = visited.find(key); seen != visited.end()) {
        // Back at the state of the step just before means that nothing changed. With states A, B,
        // C, B the repeat comes at step 3, since is 1 and the cycle length is 2.
        end.kind = seen->second + 1 == step ? RunEnd::Kind::SteadyState : RunEnd::Kind::Cycle;
        end.since = seen->second;
        end.cycleLength = step - seen->second;
        // The cycle's states, walked once more from this one.
        for (std::uint64_t k = 0; k < end.cycleLength; ++k) {
          cycles_[packed(state)] = {number, end.cycleLength};
          functions_.image(state, next);
          state.swap(next);
        }
        return true;
      }
      if (step == steps) {
        end.kind = RunEnd::Kind::Steps;
        return true;
      }
      // The key is moved away here, so every lookup with it has to come earlier.
      visited.emplace(std::move(key), step);
      functions_.image(state, next);
      changed.clear();
      for (std::uint32_t node = 0; node < state.size(); ++node)
        if (next[node] != state[node]) changed.push_back(node);
      state.swap(next);
    }
  }

 private:
  const Functions& functions_;
  std::unordered_map<std::string, KnownCycle> cycles_;  // every state on a cycle found so far
};

// The nodes whose function disagrees with their value, as a set with
// removal by swap, so that a uniform draw is one index.
class Disagreeing {
 public:
  explicit Disagreeing(std::size_t nodes) : position_(nodes, kAbsent) {}
  void set(std::uint32_t node, bool in) {
    // Does nothing when membership is already as asked, so callers may set a node without checking
    // first.
    if (in == (position_[node] != kAbsent)) return;
    if (in) {
      position_[node] = members_.size();
      members_.push_back(node);
      return;
    }
    // The last member fills the gap: taking 4 out of {4, 7, 9} leaves {9, 7}. position_[node] is
    // cleared last because node may itself be the last member.
    const std::uint32_t last = members_.back();
    members_[position_[node]] = last;
    position_[last] = position_[node];
    members_.pop_back();
    position_[node] = kAbsent;
  }
  std::size_t size() const { return members_.size(); }
  std::uint32_t at(std::size_t index) const { return members_[index]; }

 private:
  static constexpr std::size_t kAbsent = ~std::size_t{0};
  std::vector<std::uint32_t> members_;
  std::vector<std::size_t> position_;
};

bool asyncRun(const Functions& functions, std::uint64_t number, State state, std::uint64_t steps,
              Random& random, const RowSink& sink, RunEnd& end) {
  std::vector<std::uint32_t> changed;
  for (std::uint32_t node = 0; node < state.size(); ++node) changed.push_back(node);
  Disagreeing disagreeing(state.size());
  for (std::uint32_t node = 0; node < state.size(); ++node)
    disagreeing.set(node, functions.value(node, state) != (state[node] != 0));
  for (std::uint64_t step = 0;; ++step) {
    if (!sink(number, step, state, changed)) return false;
    end.step = step;
    // Also keeps the draw below valid, as below() needs a bound above 0.
    if (disagreeing.size() == 0) {
      end.kind = RunEnd::Kind::SteadyState;
      return true;
    }
    if (step == steps) {
      end.kind = RunEnd::Kind::Steps;
      return true;
    }
    const std::uint32_t flipped = disagreeing.at(random.below(disagreeing.size()));
    state[flipped] = static_cast<char>(!state[flipped]);
    // After the flip the node agrees with its function as evaluated before. If the function reads
    // the node itself, the node is among its own readers and the loop evaluates it again, so this
    // line must come before the loop.
    disagreeing.set(flipped, false);
    for (const std::uint32_t* reader = functions.readersBegin(flipped);
         reader != functions.readersEnd(flipped); ++reader)
      disagreeing.set(*reader, functions.value(*reader, state) != (state[*reader] != 0));
    changed.assign(1, flipped);
  }
}

}  // namespace

std::vector<RunEnd> simulate(const Functions& functions, const RunSettings& settings, const RowSink& sink) {
  std::vector<RunEnd> ends;
  SyncRuns syncRuns(functions);
  for (std::uint64_t run = 1; run <= settings.runs; ++run) {
    // Run r's seed: the r-th value of splitmix64's sequence from the seed.
    std::uint64_t sequence = settings.seed + (run - 1) * 0x9e3779b97f4a7c15ULL;
    // The offset wraps modulo 2^64 just as splitmix64's own additions do, so run r gets its seed
    // without stepping through the earlier ones.
    Random random(splitmix64(sequence));
    const State state = firstState(settings, functions.nodeCount(), random);
    RunEnd end;
    const bool going = settings.update == Update::Sync
                           ? syncRuns.run(run, state, settings.steps, sink, end)
                           : asyncRun(functions, run, state, settings.steps, random, sink, end);
    // The run the sink stopped gets no RunEnd, even if some of its rows were accepted.
    if (!going) break;
    ends.push_back(end);
  }
  return ends;
}

}  // namespace simulation
