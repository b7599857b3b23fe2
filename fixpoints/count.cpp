// A steady state is fixed by the values of a cut set: nodes that meet every
// cycle of the network (free inputs and other nodes that read themselves
// among them). Every other node's value follows from the cut by evaluation
// in dependency order, so each is a BDD (BuDDy) over the cut's variables,
// and the steady states are the assignments of the cut under which every
// cut node's function gives its own value back. Those conditions fall apart
// into parts over disjoint variables: the count is the product of the
// parts' counts, times 2 for every cut variable that no condition reads (a
// free input that only feeds nodes without feedback). Each part's
// satisfying assignments are counted exactly by one walk over its BDD with
// BigCount, since BuDDy's own count is a double.
#include "fixpoints/count.h"

#include <bdd.h>

#include <algorithm>
#include <new>
#include <numeric>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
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
    bdd_init(1 << 16, 1 << 14);
    bdd_error_hook(bddFailed);
    bdd_gbc_hook(nullptr);  // garbage collection stays silent
    bdd_resize_hook(nullptr);
    bdd_setmaxincrease(1 << 24);
    bdd_setvarnum(variables > 0 ? variables : 1);
    bdd_varblockall();
    bdd_autoreorder(BDD_REORDER_SIFT);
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

// The satisfying assignments of a BDD over the variables of one part: `rank`
// gives each BDD level its place among the part's variables. The recursion
// is bounded by the part's number of variables.
class ExactCount {
 public:
  ExactCount(const std::vector<int>& rank, int variables) : rank_(rank), variables_(variables) {}

  BigCount of(const bdd& root) {
    BigCount count = below(root);
    return count.shiftLeft(static_cast<std::size_t>(rankOf(root)));
  }

 private:
  int rankOf(const bdd& f) const {
    return (f == bddtrue || f == bddfalse) ? variables_ : rank_[bdd_var2level(bdd_var(f))];
  }

  BigCount below(const bdd& f) {
    if (f == bddfalse) return BigCount();
    if (f == bddtrue) return BigCount(1);
    const auto known = memo_.find(f.id());
    if (known != memo_.end()) return known->second;
    const int rank = rankOf(f);
    const bdd low = bdd_low(f);
    const bdd high = bdd_high(f);
    BigCount count = below(low);
    count.shiftLeft(static_cast<std::size_t>(rankOf(low) - rank - 1));
    BigCount highCount = below(high);
    highCount.shiftLeft(static_cast<std::size_t>(rankOf(high) - rank - 1));
    count += highCount;
    memo_.emplace(f.id(), count);
    return count;
  }

  const std::vector<int>& rank_;
  const int variables_;
  std::unordered_map<int, BigCount> memo_;
};

// The variables that `f` tests. (BuDDy's own bdd_support keeps a buffer
// across bdd_done and fails in the next package.)
std::vector<int> supportOf(const bdd& f) {
  std::vector<int> variables;
  std::unordered_set<int> seen, varSeen;
  std::vector<bdd> stack = {f};
  while (!stack.empty()) {
    const bdd node = stack.back();
    stack.pop_back();
    if (node == bddtrue || node == bddfalse || !seen.insert(node.id()).second) continue;
    if (varSeen.insert(bdd_var(node)).second) variables.push_back(bdd_var(node));
    stack.push_back(bdd_low(node));
    stack.push_back(bdd_high(node));
  }
  return variables;
}

// Nodes whose removal leaves no cycle: every node that reads itself, then,
// round by round, in every strongly connected part that is left the node
// with the most edges within it (in-degree times out-degree).
std::vector<char> cutSet(const Network& network) {
  const std::size_t nodes = network.nodeCount();
  std::vector<char> cut(nodes, 0);
  for (std::size_t node = 0; node < nodes; ++node)
    for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit)
      if (lit->node == node) cut[node] = 1;
  // Readers of each node: the edges in the direction of evaluation.
  std::vector<std::size_t> firstReader(nodes + 1, 0);
  for (const Literal& lit : network.literals) ++firstReader[lit.node + 1];
  for (std::size_t node = 0; node < nodes; ++node) firstReader[node + 1] += firstReader[node];
  std::vector<std::uint32_t> readers(network.literals.size());
  {
    std::vector<std::size_t> next(firstReader.begin(), firstReader.end() - 1);
    for (std::size_t node = 0; node < nodes; ++node)
      for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit)
        readers[next[lit->node]++] = static_cast<std::uint32_t>(node);
  }
  const auto uncut = [&](std::uint32_t node) { return !cut[node]; };

  std::vector<std::uint32_t> component(nodes);
  std::vector<std::uint32_t> index(nodes), low(nodes);
  std::vector<char> onStack(nodes);
  std::vector<std::uint32_t> sccStack;
  std::vector<std::pair<std::uint32_t, std::size_t>> walk;  // node, next reader
  constexpr std::uint32_t kUnvisited = static_cast<std::uint32_t>(-1);
  while (true) {
    // Strongly connected parts of the uncut nodes (Tarjan, without recursion).
    std::fill(index.begin(), index.end(), kUnvisited);
    std::fill(onStack.begin(), onStack.end(), 0);
    std::uint32_t counter = 0, parts = 0;
    std::vector<std::pair<std::uint32_t, std::size_t>> best;  // per part: node, score
    std::vector<std::size_t> partSize;
    for (std::uint32_t start = 0; start < nodes; ++start) {
      if (cut[start] || index[start] != kUnvisited) continue;
      walk.push_back({start, firstReader[start]});
      index[start] = low[start] = counter++;
      sccStack.push_back(start);
      onStack[start] = 1;
      while (!walk.empty()) {
        auto& [node, next] = walk.back();
        if (next < firstReader[node + 1]) {
          const std::uint32_t reader = readers[next++];
          if (!uncut(reader)) continue;
          if (index[reader] == kUnvisited) {
            index[reader] = low[reader] = counter++;
            sccStack.push_back(reader);
            onStack[reader] = 1;
            walk.push_back({reader, firstReader[reader]});
          } else if (onStack[reader]) {
            low[node] = std::min(low[node], index[reader]);
          }
          continue;
        }
        const std::uint32_t done = node;
        walk.pop_back();
        if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
        if (low[done] != index[done]) continue;
        std::uint32_t member;
        partSize.push_back(0);
        do {
          member = sccStack.back();
          sccStack.pop_back();
          onStack[member] = 0;
          component[member] = parts;
          ++partSize.back();
        } while (member != done);
        ++parts;
      }
    }
    best.assign(parts, {0, 0});
    bool cyclic = false;
    for (std::uint32_t node = 0; node < nodes; ++node) {
      if (cut[node] || partSize[component[node]] < 2) continue;
      cyclic = true;
      std::size_t in = 0, out = 0;
      for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit)
        in += !cut[lit->node] && component[lit->node] == component[node];
      for (std::size_t r = firstReader[node]; r < firstReader[node + 1]; ++r)
        out += !cut[readers[r]] && component[readers[r]] == component[node];
      const std::size_t score = in * out + 1;
      if (score > best[component[node]].second) best[component[node]] = {node, score};
    }
    if (!cyclic) return cut;
    for (const auto& [node, score] : best)
      if (score > 0) cut[node] = 1;
  }
}

}  // namespace

BigCount countSteadyStates(const Network& network) {
  const std::size_t nodes = network.nodeCount();
  const std::vector<char> cut = cutSet(network);

  // Evaluation order: depth first from every node through the literals,
  // post-order, not entering cut nodes, so that each uncut node comes after
  // every node it reads; the cut nodes get their variables in the order the
  // walk meets them, which keeps related variables close.
  std::vector<std::uint32_t> order;
  std::vector<int> variable(nodes, -1);
  int variables = 0;
  {
    std::vector<char> visited(nodes, 0);
    std::vector<std::pair<std::uint32_t, std::size_t>> stack;  // node, next literal
    for (std::size_t start = 0; start < nodes; ++start) {
      if (visited[start]) continue;
      visited[start] = 1;
      stack.push_back({static_cast<std::uint32_t>(start), network.firstLiteral[start]});
      while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next < network.firstLiteral[node + 1] && !(cut[node] && node != start)) {
          const std::uint32_t input = network.literals[next++].node;
          if (!visited[input]) {
            visited[input] = 1;
            stack.push_back({input, network.firstLiteral[input]});
          }
          continue;
        }
        if (cut[node]) variable[node] = variables++;
        order.push_back(node);
        stack.pop_back();
      }
    }
  }

  BddPackage package(variables);
  std::vector<bdd> value(nodes);
  for (std::size_t node = 0; node < nodes; ++node)
    if (cut[node]) value[node] = bdd_ithvar(variable[node]);
  const auto functionOf = [&](std::size_t node) {
    bdd function = bddtrue;
    for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit)
      function &= lit->complemented ? !value[lit->node] : value[lit->node];
    return function;
  };
  for (const std::uint32_t node : order)
    if (!cut[node]) value[node] = functionOf(node);

  // The condition of every cut node, and the parts they form.
  std::vector<bdd> conditions;
  std::vector<std::size_t> parent(static_cast<std::size_t>(variables));
  std::iota(parent.begin(), parent.end(), std::size_t{0});
  std::vector<char> read(static_cast<std::size_t>(variables), 0);
  std::vector<int> firstVariable;
  for (const std::uint32_t node : order) {
    if (!cut[node] || network.readsOnlyItself(node)) continue;
    const bdd condition = bdd_biimp(value[node], functionOf(node));
    if (condition == bddfalse) return BigCount();
    if (condition == bddtrue) continue;
    int first = -1;
    for (const int v : supportOf(condition)) {
      read[v] = 1;
      if (first < 0) first = v;
      parent[findRoot(parent, v)] = findRoot(parent, first);
    }
    conditions.push_back(condition);
    firstVariable.push_back(first);
  }
  value.clear();

  BigCount count(1);
  std::size_t unread = 0;
  for (int v = 0; v < variables; ++v) unread += !read[v];
  count.shiftLeft(unread);

  // Conjoin each part's conditions and count it over its own variables.
  std::vector<bdd> partCondition(static_cast<std::size_t>(variables), bddtrue);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    bdd& all = partCondition[findRoot(parent, static_cast<std::size_t>(firstVariable[i]))];
    all &= conditions[i];
    if (all == bddfalse) return BigCount();
  }
  conditions.clear();
  std::vector<std::vector<int>> partVariables(static_cast<std::size_t>(variables));
  for (int level = 0; level < variables; ++level) {
    const int v = bdd_level2var(level);
    if (read[v]) partVariables[findRoot(parent, static_cast<std::size_t>(v))].push_back(level);
  }
  std::vector<int> rank(static_cast<std::size_t>(variables), 0);
  for (int v = 0; v < variables; ++v) {
    const std::vector<int>& levels = partVariables[static_cast<std::size_t>(v)];
    if (levels.empty()) continue;
    for (std::size_t i = 0; i < levels.size(); ++i) rank[levels[i]] = static_cast<int>(i);
    ExactCount exact(rank, static_cast<int>(levels.size()));
    count *= exact.of(partCondition[static_cast<std::size_t>(v)]);
  }
  return count;
}

}  // namespace fixpoints
