// A model's functions compiled for evaluating one explicit state at a time:
// each node's function as a postfix program over the node values, and for
// every node the nodes whose functions read it, so that an asynchronous step
// re-evaluates only those. The model's expression arena is a tree per
// function; a program is that tree in postfix order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "model/state.h"

namespace simulation {

// How the nodes update: all at once, or one at a time in any order.
enum class Update { Sync, Async };

using model::State;

class Functions {
 public:
  explicit Functions(const model::BooleanModel& model);

  std::size_t nodeCount() const { return start_.size() - 1; }
  // The value of node `node`'s function in `state`.
  bool value(std::size_t node, const State& state) const;
  // f(state), every node at once.
  void image(const State& state, State& next) const;
  // The nodes whose functions read `node`, each once, in node order.
  const std::uint32_t* readersBegin(std::size_t node) const { return readers_.data() + readerStart_[node]; }
  const std::uint32_t* readersEnd(std::size_t node) const { return readers_.data() + readerStart_[node + 1]; }

 private:
  enum class Op : std::uint8_t { False, True, Var, Not, And, Or };
  struct Step {
    Op op;
    std::uint32_t arg;  // Var: the node read; And, Or: the number of operands
  };
  std::vector<Step> code_;
  std::vector<std::size_t> start_;  // node k's program: [start_[k], start_[k+1])
  std::vector<std::uint32_t> readers_;
  std::vector<std::size_t> readerStart_;
  mutable std::vector<char> stack_;  // sized for the deepest program
};

}  // namespace simulation
