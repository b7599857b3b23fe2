// The steady states are the satisfying assignments of "every node stores the
// AND of its literals" over all nodes; an intermediate node is a function of
// the others, so it adds no assignments. The condition falls apart into
// independent parts: nodes that share no node condition count apart, and
// the count is the product of the parts' counts, times 2 for every free input
// that nothing reads. Each part becomes one BDD (BuDDy), conjoined node by
// node in an order where a node's inputs come before it; its satisfying
// assignments are counted exactly by one walk over the BDD with BigCount,
// since BuDDy's own count is a double.
#include "fixpoints/count.h"

#include <bdd.h>

#include <new>
#include <numeric>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace fixpoints {

namespace {

[[noreturn]] void bddFailed(int code) {
  if (code == BDD_MEMORY) throw std::bad_alloc();
  throw std::runtime_error(std::string("BDD library: ") + bdd_errstring(code));
}

// BuDDy is one global package: initialised here, shut down when counting ends.
class BddPackage {
 public:
  explicit BddPackage(int variables) {
    bdd_init(1 << 20, 1 << 18);
    bdd_error_hook(bddFailed);
    bdd_gbc_hook(nullptr);  // garbage collection stays silent
    bdd_resize_hook(nullptr);
    bdd_setmaxincrease(1 << 24);
    bdd_setvarnum(variables > 0 ? variables : 1);
  }
  ~BddPackage() { bdd_done(); }
  BddPackage(const BddPackage&) = delete;
  BddPackage& operator=(const BddPackage&) = delete;
};

std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t node) {
  while (parent[node] != node) {
    parent[node] = parent[parent[node]];
    node = parent[node];
  }
  return node;
}

// The assignments of variables [level(f), variables) that satisfy f. The
// recursion is bounded by the part's number of variables.
class ExactCount {
 public:
  explicit ExactCount(int variables) : variables_(variables) {}

  BigCount of(const bdd& root) {
    BigCount count = below(root);
    return count.shiftLeft(static_cast<std::size_t>(levelOf(root)));
  }

 private:
  int levelOf(const bdd& f) const {
    return (f == bddtrue || f == bddfalse) ? variables_ : bdd_var2level(bdd_var(f));
  }

  BigCount below(const bdd& f) {
    if (f == bddfalse) return BigCount();
    if (f == bddtrue) return BigCount(1);
    const auto known = memo_.find(f.id());
    if (known != memo_.end()) return known->second;
    const int level = levelOf(f);
    const bdd low = bdd_low(f);
    const bdd high = bdd_high(f);
    BigCount count = below(low);
    count.shiftLeft(static_cast<std::size_t>(levelOf(low) - level - 1));
    BigCount highCount = below(high);
    highCount.shiftLeft(static_cast<std::size_t>(levelOf(high) - level - 1));
    count += highCount;
    memo_.emplace(f.id(), count);
    return count;
  }

  const int variables_;
  std::unordered_map<int, BigCount> memo_;
};

}  // namespace

BigCount countSteadyStates(const Network& network) {
  const std::size_t nodes = network.nodeCount();

  // Parts: nodes joined by a node condition.
  std::vector<std::size_t> parent(nodes);
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  std::vector<char> constrained(nodes, 0);
  for (std::size_t node = 0; node < nodes; ++node) {
    if (network.readsOnlyItself(node)) continue;
    constrained[node] = 1;
    for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit) {
      constrained[lit->node] = 1;
      parent[findRoot(parent, lit->node)] = findRoot(parent, node);
    }
  }

  // Every part's nodes in an order where a node's inputs come before it
  // (depth first from each node, post-order; a cycle is cut where it closes).
  std::vector<std::vector<std::uint32_t>> parts;
  std::vector<std::size_t> partOf(nodes, static_cast<std::size_t>(-1));
  std::vector<char> visited(nodes, 0);
  std::vector<std::pair<std::uint32_t, std::size_t>> stack;  // node, next literal
  BigCount count(1);
  std::size_t freeColumns = 0;
  for (std::size_t start = 0; start < nodes; ++start) {
    if (!constrained[start]) {
      ++freeColumns;
      continue;
    }
    if (visited[start]) continue;
    const std::size_t root = findRoot(parent, start);
    if (partOf[root] == static_cast<std::size_t>(-1)) {
      partOf[root] = parts.size();
      parts.emplace_back();
    }
    std::vector<std::uint32_t>& order = parts[partOf[root]];
    visited[start] = 1;
    stack.push_back({static_cast<std::uint32_t>(start), network.firstLiteral[start]});
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < network.firstLiteral[node + 1]) {
        const std::uint32_t input = network.literals[next++].node;
        if (!visited[input]) {
          visited[input] = 1;
          stack.push_back({input, network.firstLiteral[input]});
        }
        continue;
      }
      order.push_back(node);
      stack.pop_back();
    }
  }
  count.shiftLeft(freeColumns);

  std::size_t largest = 0;
  for (const auto& order : parts) largest = std::max(largest, order.size());
  BddPackage package(static_cast<int>(largest));
  std::vector<int> variable(nodes, -1);
  for (const auto& order : parts) {
    for (std::size_t i = 0; i < order.size(); ++i) variable[order[i]] = static_cast<int>(i);
    bdd all = bddtrue;
    for (const std::uint32_t node : order) {
      if (network.readsOnlyItself(node)) continue;
      bdd function = bddtrue;
      for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit) {
        const int v = variable[lit->node];
        function &= lit->complemented ? bdd_nithvar(v) : bdd_ithvar(v);
      }
      all &= bdd_biimp(bdd_ithvar(variable[node]), function);
      if (all == bddfalse) return BigCount();
    }
    ExactCount exact(static_cast<int>(order.size()));
    count *= exact.of(all);
  }
  return count;
}

}  // namespace fixpoints
