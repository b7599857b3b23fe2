// The trap-space walk of attractors/space_walk.h.
#include "attractors/space_walk.h"

#include <cstdint>
#include <numeric>
#include <utility>

#include "bdds/functions.h"

namespace attractors {

namespace {

// `function` with variable `var` set to `value` (`literal`). BuDDy's
// restriction rebuilds the whole BDD even where the variable is its top
// one or absent; on the way down a wide function the variable fixed is
// most often its top one, and the child is the answer.
bdd cofactor(const bdd& function, int var, bool value, const bdd& literal) {
  if (function == bddtrue || function == bddfalse) return function;
  const int top = bdd_var(function);
  if (top == var) return value ? bdd_high(function) : bdd_low(function);
  if (bdd_var2level(var) < bdd_var2level(top)) return function;
  return bdd_restrict(function, literal);
}

}  // namespace

SpaceWalk::SpaceWalk(const model::BooleanModel& model)
    : nodes_(model.nodeCount()), readers_(nodes_), supports_(nodes_) {
  std::vector<std::uint32_t> order(nodes_);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  space_ = Space{model::Subspace(nodes_, model::kFree), bdds::functionBdds(model, order)};
  for (std::size_t node = 0; node < nodes_; ++node)
    for (const int read : bdds::supportOf(space_.functions[node])) {
      readers_[static_cast<std::size_t>(read)].push_back(node);
      supports_[node].push_back(static_cast<std::size_t>(read));
    }
  std::vector<std::size_t> constant;
  for (std::size_t node = 0; node < nodes_; ++node)
    if (space_.functions[node] == bddtrue || space_.functions[node] == bddfalse) constant.push_back(node);
  percolate(constant);
  trail_.clear();  // the root is never taken back
}

void SpaceWalk::percolate(std::vector<std::size_t> queue) {
  while (!queue.empty()) {
    const std::size_t node = queue.back();
    queue.pop_back();
    if (space_.fixed[node] >= 0) continue;
    assign(node, space_.functions[node] == bddtrue, queue);
  }
}

void SpaceWalk::assign(std::size_t node, bool value, std::vector<std::size_t>& queue) {
  trail_.push_back({node, bdd(), true});
  space_.fixed[node] = value ? 1 : 0;
  const int var = static_cast<int>(node);
  const bdd literal = value ? bdd_ithvar(var) : bdd_nithvar(var);
  for (const std::size_t reader : readers_[node]) {
    if (space_.fixed[reader] >= 0) continue;
    bdd& function = space_.functions[reader];
    bdd restricted = cofactor(function, var, value, literal);
    if (restricted == function) continue;
    trail_.push_back({reader, function, false});
    function = std::move(restricted);
    if (function == bddtrue || function == bddfalse) queue.push_back(reader);
  }
}

void SpaceWalk::undo(std::size_t mark) {
  while (trail_.size() > mark) {
    Change& change = trail_.back();
    if (change.fixed)
      space_.fixed[change.node] = model::kFree;
    else
      space_.functions[change.node] = std::move(change.function);
    trail_.pop_back();
  }
}

}  // namespace attractors
