#include "fixpoints/cut_bdds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <numeric>
#include <string>
#include <unordered_set>

namespace fixpoints {

namespace {

// The nodes made since the package started, as counted at each garbage
// collection (the table's size then), against the package's allowance.
std::uint64_t gMade = 0;
std::uint64_t gAllowed = 0;

// The holder's stop flag, polled at every garbage collection.
const StopFlag* gStop = nullptr;

void collecting(int before, bddGbcStat* stat) {
  if (!before) return;
  gMade += static_cast<std::uint64_t>(stat->nodes);
  if (gMade > gAllowed) throw BddLimit(false);
  pollStop(gStop);
}

}  // namespace

bool packageWanted() { return bdds::turnWanted(); }

BddPackage::Turn::Turn(const StopFlag* stop) : turn(stop) {
  if (!turn.taken()) throw Stopped();
}

BddPackage::BddPackage(int variables, int nodeLimit, bool boundWork, const StopFlag* stop)
    : turn_(stop), package_(variables, nodeLimit) {
  gStop = stop;
  // The allowance of work follows the caller's limit, whatever the table.
  gMade = 0;
  gAllowed =
      boundWork ? std::uint64_t{kWorkPerNode} * static_cast<std::uint64_t>(nodeLimit) : ~std::uint64_t{0};
  bdd_gbc_hook(collecting);  // silent, but keeps count
}

BddPackage::~BddPackage() { gStop = nullptr; }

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
    for (const Literal* lit = network.literalsBegin(node); lit != network.literalsEnd(node); ++lit)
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

void placeForConditions(const Network& network, CycleCut& cut, int nodeLimit, const StopFlag* stop) {
  std::vector<std::vector<std::uint32_t>> edges;
  {
    BddPackage package(static_cast<int>(cut.cutNodes.size()), nodeLimit, true, stop);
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
    pollStop(gStop);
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
