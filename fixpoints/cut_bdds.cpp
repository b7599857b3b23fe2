#include "fixpoints/cut_bdds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <numeric>
#include <string>
#include <unordered_set>

#include "runtime/large_stack.h"

namespace fixpoints {

namespace {

// BuDDy's memory per node of its table: the node itself, and its share of
// the six operation caches at the cache ratio set below (24 bytes an entry,
// one entry per 4 nodes each).
constexpr std::size_t kNodeBytes = 20;
constexpr std::size_t kCacheBytesPerNode = 6 * 24 / 4;
// A table may grow to where the old one and the new one fit at once.
constexpr std::size_t kBytesPerNode = 2 * (kNodeBytes + kCacheBytesPerNode);
// What a growth leaves for the analysis around the tables.
constexpr std::size_t kResizeMargin = std::size_t{8} << 20;
// A table that the address space holds below this many nodes is of no use.
constexpr int kFewestNodes = 1 << 12;
// The first table and caches, before they grow.
constexpr int kFirstNodes = 1 << 16;
constexpr int kFirstCache = 1 << 14;

// The node table was held below the caller's limit by the address space.
bool gMemoryBound = false;
// An allocation failed inside BuDDy, whose tables are then inconsistent
// (a table's size recorded without its memory): shutting it down would
// crash, so it is left as it is until the process ends.
bool gBroken = false;

void ignoreError(int) {}

[[noreturn]] void bddFailed(int code) {
  if (code == BDD_MEMORY) {
    gBroken = true;
    bdd_error_hook(ignoreError);  // the unwinding releases nodes: no more throws
    throw std::bad_alloc();
  }
  if (code == BDD_NODENUM) throw BddLimit(gMemoryBound);
  throw std::runtime_error(std::string("BDD library: ") + bdd_errstring(code));
}

// The nodes made since the package started, as counted at each garbage
// collection (the table's size then), against the package's allowance.
std::uint64_t gMade = 0;
std::uint64_t gAllowed = 0;

void collecting(int before, bddGbcStat* stat) {
  if (!before) return;
  gMade += static_cast<std::uint64_t>(stat->nodes);
  if (gMade > gAllowed) throw BddLimit(false);
}

// Before the node table grows (BuDDy has recorded the new size, but nothing
// else has changed yet): where the address space has no room for the new
// table and caches, stop here, which bdd_done survives, rather than in a
// failed allocation halfway through the resize, which leaves a size recorded
// without its memory.
void resizing(int, int newSize) {
  const std::size_t needed =
      static_cast<std::size_t>(newSize) * (kNodeBytes + kCacheBytesPerNode) + kResizeMargin;
  if (addressSpaceLeft() < needed) throw BddLimit(true);
}

// The most nodes the tables can grow to in what the address space leaves.
int affordableNodes() {
  const std::size_t left = addressSpaceLeft();
  const std::size_t nodes = left / kBytesPerNode;
  return static_cast<int>(std::min<std::size_t>(nodes, std::numeric_limits<int>::max()));
}

}  // namespace

BddPackage::BddPackage(int variables, int nodeLimit, bool boundWork) {
  if (gBroken) throw std::bad_alloc();
  // The allowance of work follows the caller's limit, whatever the table.
  gMade = 0;
  gAllowed =
      boundWork ? std::uint64_t{kWorkPerNode} * static_cast<std::uint64_t>(nodeLimit) : ~std::uint64_t{0};
  const int affordable = affordableNodes();
  gMemoryBound = affordable < nodeLimit;
  nodeLimit = std::min(nodeLimit, affordable);
  if (gMemoryBound && nodeLimit < kFewestNodes) throw std::bad_alloc();
  // No handler of ours while BuDDy sets up: it reports a failure by its
  // result, after releasing what it took.
  bdd_error_hook(nullptr);
  const int started = bdd_init(std::min(kFirstNodes, nodeLimit), std::max(1, std::min(kFirstCache, nodeLimit / 4)));
  if (started == BDD_MEMORY) throw std::bad_alloc();
  if (started < 0) throw std::runtime_error(std::string("BDD library: ") + bdd_errstring(started));
  try {
    bdd_error_hook(bddFailed);
    bdd_gbc_hook(collecting);  // silent, but keeps count
    bdd_resize_hook(resizing);
    bdd_setmaxincrease(1 << 22);
    // The operation cache grows with the table: a cache far smaller than the
    // BDDs makes an operation redo its subproblems without end.
    bdd_setcacheratio(4);
    bdd_setmaxnodenum(std::max(nodeLimit, bdd_getallocnum() + 1));  // the table starts at a prime
    bdd_setvarnum(variables > 0 ? variables : 1);
  } catch (...) {
    if (!gBroken) bdd_done();
    throw;
  }
}

BddPackage::~BddPackage() {
  if (!gBroken) bdd_done();
}

void BddPackage::lift() { gAllowed = ~std::uint64_t{0}; }

// (BuDDy's own bdd_support keeps a buffer across bdd_done and fails in the
// next package.)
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

CutBdds::CutBdds(const Network& network, const CycleCut& cut) : stored(network.nodeCount()) {
  for (std::size_t node = 0; node < network.nodeCount(); ++node)
    if (cut.constant[node] >= 0) stored[node] = cut.constant[node] ? bddtrue : bddfalse;
  for (std::size_t k = 0; k < cut.cutNodes.size(); ++k)
    stored[cut.cutNodes[k]] = bdd_ithvar(static_cast<int>(k));
  const auto andOf = [&](std::size_t node) {
    bdd function = bddtrue;
    for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit)
      function &= lit->complemented ? !stored[lit->node] : stored[lit->node];
    return function;
  };
  for (const std::uint32_t node : cut.order) stored[node] = andOf(node);
  for (const std::uint32_t node : cut.cutNodes) {
    if (network.readsOnlyItself(node)) continue;
    const bdd condition = bdd_biimp(stored[node], andOf(node));
    if (condition == bddtrue) continue;
    conditions.push_back(condition);
    heads.push_back(bdd_var(stored[node]));
  }
}

void placeForConditions(const Network& network, CycleCut& cut, int nodeLimit) {
  std::vector<std::vector<std::uint32_t>> edges;
  {
    BddPackage package(static_cast<int>(cut.cutNodes.size()), nodeLimit, true);
    for (const bdd& c : CutBdds(network, cut).conditions) {
      edges.emplace_back();
      for (const int v : supportOf(c)) edges.back().push_back(static_cast<std::uint32_t>(v));
    }
  }
  placeTogether(cut.cutNodes, edges);
}

std::vector<bdd> placedConditions(const Network& network, CycleCut& cut, std::uint64_t rebuildBelow) {
  std::vector<bdd> conditions;
  std::vector<int> heads;
  {
    CutBdds bdds(network, cut);
    conditions.swap(bdds.conditions);
    heads.swap(bdds.heads);
  }  // the other nodes' BDDs go before the variables move
  std::vector<std::vector<std::uint32_t>> edges;
  for (const bdd& c : conditions) {
    edges.emplace_back();
    for (const int v : supportOf(c)) edges.back().push_back(static_cast<std::uint32_t>(v));
  }
  std::vector<std::uint32_t> placed(cut.cutNodes.size());
  std::iota(placed.begin(), placed.end(), std::uint32_t{0});
  placeTogether(placed, edges);
  if (placed.empty()) return conditions;
  if (gMade + static_cast<std::uint64_t>(bdd_getnodenum()) < rebuildBelow) {
    // A cheap first build: build again with the variables renumbered.
    conditions.clear();
    std::vector<std::uint32_t> nodes;
    for (const std::uint32_t k : placed) nodes.push_back(cut.cutNodes[k]);
    cut.cutNodes.swap(nodes);
    return CutBdds(network, cut).conditions;
  }
  std::vector<int> levels(placed.begin(), placed.end());  // level -> variable
  bdd_setvarorder(levels.data());
  std::vector<std::size_t> byLevel(conditions.size());
  std::iota(byLevel.begin(), byLevel.end(), std::size_t{0});
  std::sort(byLevel.begin(), byLevel.end(),
            [&](std::size_t a, std::size_t b) { return bdd_var2level(heads[a]) < bdd_var2level(heads[b]); });
  std::vector<bdd> sorted;
  sorted.reserve(conditions.size());
  for (const std::size_t i : byLevel) sorted.push_back(conditions[i]);
  return sorted;
}

bool conjoinWithin(const std::vector<bdd>& conditions, int budget, bdd& all, std::uint64_t& work) {
  std::vector<std::vector<int>> supports;
  for (const bdd& c : conditions) {
    supports.push_back(supportOf(c));
    std::sort(supports.back().begin(), supports.back().end());
  }
  std::vector<char> used(conditions.size(), 0);
  std::vector<int> have;
  all = bddtrue;
  for (std::size_t step = 0; step < conditions.size(); ++step) {
    // Fewest new variables first, then most variables shared.
    std::size_t best = conditions.size();
    std::pair<std::size_t, std::size_t> bestScore;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      if (used[i]) continue;
      std::vector<int> shared;
      std::set_intersection(supports[i].begin(), supports[i].end(), have.begin(), have.end(),
                            std::back_inserter(shared));
      const std::pair<std::size_t, std::size_t> score = {supports[i].size() - shared.size(),
                                                         conditions.size() - shared.size()};
      if (best == conditions.size() || score < bestScore) {
        best = i;
        bestScore = score;
      }
    }
    used[best] = 1;
    std::vector<int> merged;
    std::set_union(have.begin(), have.end(), supports[best].begin(), supports[best].end(),
                   std::back_inserter(merged));
    have.swap(merged);
    all &= conditions[best];
    if (all == bddfalse) return true;
    const int nodes = bdd_nodecount(all);
    work += static_cast<std::uint64_t>(nodes);
    if (nodes > budget) return false;
  }
  return true;
}

}  // namespace fixpoints
