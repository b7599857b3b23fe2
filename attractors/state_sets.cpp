#include "attractors/state_sets.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "bdds/big_count.h"

namespace attractors {

bdd cubeOf(const Subspace& subspace) {
  // Built from the last variable up, so that every step adds one node.
  bdd cube = bddtrue;
  for (std::size_t node = subspace.size(); node-- > 0;)
    if (subspace[node] >= 0)
      cube &= subspace[node] ? bdd_ithvar(static_cast<int>(node)) : bdd_nithvar(static_cast<int>(node));
  return cube;
}

simulation::State smallestState(const bdd& set, std::size_t nodes) {
  // Levels are variables, so taking 0 wherever the set allows it, and 0 for
  // every variable the path skips, gives the smallest state.
  simulation::State state(nodes, 0);
  bdd node = set;
  while (node != bddtrue) {
    const bdd low = bdd_low(node);
    if (low != bddfalse) {
      node = low;
      continue;
    }
    state[static_cast<std::size_t>(bdd_var(node))] = 1;
    node = bdd_high(node);
  }
  return state;
}

simulation::State drawnState(const bdd& set, std::size_t nodes, simulation::Random& random) {
  simulation::State state(nodes, 0);
  for (char& value : state) value = random.bit() ? 1 : 0;
  bdd node = set;
  while (node != bddtrue) {
    const bdd low = bdd_low(node), high = bdd_high(node);
    const bool up = low == bddfalse || (high != bddfalse && random.bit());
    state[static_cast<std::size_t>(bdd_var(node))] = up ? 1 : 0;
    node = up ? high : low;
  }
  return state;
}

namespace {

// Recursion over the levels: at most one frame per node of the model.
void visitStates(const bdd& node, std::size_t level, simulation::State& state,
                 const std::function<void(const simulation::State&)>& use) {
  if (node == bddfalse) return;
  if (level == state.size()) {
    use(state);
    return;
  }
  const bool tested = node != bddtrue && static_cast<std::size_t>(bdd_var(node)) == level;
  state[level] = 0;
  visitStates(tested ? bdd_low(node) : node, level + 1, state, use);
  state[level] = 1;
  visitStates(tested ? bdd_high(node) : node, level + 1, state, use);
}

struct Counted {
  bdds::BigCount exact;
  std::uint64_t saturated;
};

std::uint64_t saturatedShift(std::uint64_t value, std::size_t bits) {
  if (value == 0) return 0;
  if (bits >= 64 || value > (~std::uint64_t{0} >> bits)) return ~std::uint64_t{0};
  return value << bits;
}

std::uint64_t saturatedSum(std::uint64_t a, std::uint64_t b) { return a + b < a ? ~std::uint64_t{0} : a + b; }

std::size_t levelOf(const bdd& node, std::size_t nodes) {
  return node == bddtrue || node == bddfalse ? nodes : static_cast<std::size_t>(bdd_var(node));
}

// The states of the levels from `node`'s own down; memoised per BDD node,
// and the recursion is at most one frame per level.
Counted countFrom(const bdd& node, std::size_t nodes, std::unordered_map<int, Counted>& memo) {
  if (node == bddfalse) return {bdds::BigCount(), 0};
  if (node == bddtrue) return {bdds::BigCount(1), 1};
  if (const auto known = memo.find(node.id()); known != memo.end()) return known->second;
  const std::size_t level = levelOf(node, nodes);
  Counted total{bdds::BigCount(), 0};
  for (const bdd& child : {bdd_low(node), bdd_high(node)}) {
    Counted part = countFrom(child, nodes, memo);
    const std::size_t skipped = levelOf(child, nodes) - level - 1;
    part.exact.shiftLeft(skipped);
    total.exact += part.exact;
    total.saturated = saturatedSum(total.saturated, saturatedShift(part.saturated, skipped));
  }
  memo.emplace(node.id(), total);
  return total;
}

}  // namespace

void forEachState(const bdd& set, std::size_t nodes,
                  const std::function<void(const simulation::State&)>& use) {
  simulation::State state(nodes, 0);
  visitStates(set, 0, state, use);
}

StateCount countStates(const bdd& set, std::size_t nodes) {
  std::unordered_map<int, Counted> memo;
  Counted counted = countFrom(set, nodes, memo);
  const std::size_t skipped = levelOf(set, nodes);
  counted.exact.shiftLeft(skipped);
  return {counted.exact.decimal(), saturatedShift(counted.saturated, skipped)};
}

Subspace enclosingSubspace(const bdd& set, std::size_t nodes) {
  // A node takes value v in the set when some path to true tests it at v or
  // skips it; every node of a reduced BDD other than false lies on such a
  // path. `skipped` marks, as differences, the levels that edges jump over.
  std::vector<bool> zero(nodes, false), one(nodes, false);
  std::vector<int> skipped(nodes + 1, 0);
  const auto edge = [&](std::size_t from, std::size_t to) {  // levels from < k < to are free
    if (from + 1 < to) {
      ++skipped[from + 1];
      --skipped[to];
    }
  };
  Subspace subspace(nodes, model::kFree);
  if (set == bddfalse) return subspace;
  std::unordered_set<int> seen;
  std::vector<bdd> stack = {set};
  const std::size_t rootLevel = levelOf(set, nodes);
  ++skipped[0];
  --skipped[rootLevel];
  while (!stack.empty()) {
    const bdd node = stack.back();
    stack.pop_back();
    if (node == bddtrue || !seen.insert(node.id()).second) continue;
    const auto level = static_cast<std::size_t>(bdd_var(node));
    for (const bool high : {false, true}) {
      const bdd child = high ? bdd_high(node) : bdd_low(node);
      if (child == bddfalse) continue;
      (high ? one : zero)[level] = true;
      edge(level, levelOf(child, nodes));
      stack.push_back(child);
    }
  }
  int free = 0;
  for (std::size_t level = 0; level < nodes; ++level) {
    free += skipped[level];
    if (free > 0 || (zero[level] && one[level])) continue;
    subspace[level] = one[level] ? 1 : 0;
  }
  return subspace;
}

Attractor attractorOfSet(const bdd& states, std::size_t nodes, std::uint64_t maxStates) {
  Attractor attractor;
  const StateCount count = countStates(states, nodes);
  attractor.size = count.decimal;
  attractor.count = count.saturated;
  attractor.subspace = enclosingSubspace(states, nodes);
  attractor.smallest = smallestState(states, nodes);
  if (attractor.count <= maxStates)
    forEachState(states, nodes, [&](const State& state) { attractor.states.push_back(state); });
  return attractor;
}

}  // namespace attractors
