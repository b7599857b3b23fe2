/*
 * Evaluates a network symbolically over its cut and yields conditions whose conjunction describes
 * the steady states. CutBdds does the building; placeForConditions and placedConditions both read
 * each condition's variables off a first build and use them as the edges for placeTogether. They
 * differ in whether that build gets a session of its own or shares the running one. conjoinWithin
 * then multiplies conditions together under a size budget.
 */
#include "fixpoints/cut_bdds.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <new>
#include <numeric>
#include <string>
#include <utility>

namespace fixpoints {

bool packageWanted() { return bdds::turnWanted(); }

// The work limit is multiplied in 64 bits: a node limit of 2^28 times 8 is 2^31, which a 32-bit
// int can't hold.
bdds::SessionOptions cutSession(int variables, int nodeLimit, const StopFlag* stop) {
  bdds::SessionOptions options;
  options.variables = variables;
  options.nodeLimit = nodeLimit;
  // The allowance of work follows the caller's limit, whatever the table.
  options.workLimit = std::uint64_t{kWorkPerNode} * static_cast<std::uint64_t>(nodeLimit);
  options.stop = stop;
  return options;
}

// Fills `stored` in dependency order: constants, cut variables, then `cut.order`, where each node
// comes after those it reads. A default bdd is false in BuDDy, so a node read too early would
// silently count as false.
CutBdds::CutBdds(const Network& network, const CycleCut& cut) : stored(network.nodeCount()) {
  for (std::size_t node = 0; node < network.nodeCount(); ++node)
    if (cut.constant[node] >= 0) stored[node] = cut.constant[node] ? bddtrue : bddfalse;
  for (std::size_t k = 0; k < cut.cutNodes.size(); ++k)
    stored[cut.cutNodes[k]] = bdd_ithvar(static_cast<int>(k));
  const auto andOf = [&](std::size_t node) {
    std::vector<bdd> operands;
    for (const Literal* lit = network.literalsBegin(node); lit != network.literalsEnd(node); ++lit)
      operands.push_back(lit->complemented ? !stored[lit->node] : stored[lit->node]);
    return bdds::combined(std::move(operands), true);
  };
  for (const std::uint32_t node : cut.order) stored[node] = andOf(node);
  for (const std::uint32_t node : cut.cutNodes) {
    if (network.readsOnlyItself(node)) continue;
    const bdd condition = bdd_biimp(stored[node], andOf(node));
    // A condition that is always true restricts nothing. Skipping both pushes together keeps
    // heads[i] the variable of conditions[i].
    if (condition == bddtrue) continue;
    conditions.push_back(condition);
    heads.push_back(bdd_var(stored[node]));
  }
}

void placeForConditions(const Network& network, CycleCut& cut, int nodeLimit, const StopFlag* stop) {
  std::vector<std::vector<std::uint32_t>> edges;
  {
    const bdds::Session session(cutSession(static_cast<int>(cut.cutNodes.size()), nodeLimit, stop));
    // The loop binds to a member of the temporary, which keeps the whole CutBdds alive until the
    // loop ends, still inside the session. Only plain variable numbers outlive it.
    for (const bdd& c : CutBdds(network, cut).conditions) {
      edges.emplace_back();
      for (const int v : bdds::supportOf(c)) edges.back().push_back(static_cast<std::uint32_t>(v));
    }
  }
  placeTogether(cut.cutNodes, edges);
}

std::vector<bdd> placedConditions(const Network& network, CycleCut& cut, const bdds::Session& session,
                                  std::uint64_t rebuildBelow) {
  std::vector<bdd> conditions;
  std::vector<int> heads;
  {
    CutBdds built(network, cut);
    conditions.swap(built.conditions);
    heads.swap(built.heads);
  }  // the other nodes' BDDs go before the variables move
  std::vector<std::vector<std::uint32_t>> edges;
  for (const bdd& c : conditions) {
    edges.emplace_back();
    for (const int v : bdds::supportOf(c)) edges.back().push_back(static_cast<std::uint32_t>(v));
  }
  // Starts as the identity, so placeTogether permutes variable numbers and leaves the cut
  // untouched until a path is chosen. A result of {2, 0, 1} means variable 2 goes to level 0.
  std::vector<std::uint32_t> placed(cut.cutNodes.size());
  std::iota(placed.begin(), placed.end(), std::uint32_t{0});
  placeTogether(placed, edges);
  if (placed.empty() || conditions.empty()) return conditions;
  // BuDDy's reordering costs reorderSetupSteps() before it moves anything,
  // which for thousands of variables is far more than building again.
  const std::uint64_t made = session.nodesMade();
  // With the default threshold of 2^23, a build of 1,000,000 nodes is repeated. The old conditions
  // are dropped first so that their nodes can be reclaimed.
  if (made < rebuildBelow || bdds::reorderSetupSteps() > made) {
    // A cheap first build: build again with the variables renumbered.
    conditions.clear();
    std::vector<std::uint32_t> nodes;
    for (const std::uint32_t k : placed) nodes.push_back(cut.cutNodes[k]);
    cut.cutNodes.swap(nodes);
    return CutBdds(network, cut).conditions;
  }
  std::vector<int> levels(placed.begin(), placed.end());  // level -> variable
  bdd_setvarorder(levels.data());
  // Sorts indices because `heads` and `conditions` must stay paired. No two heads are equal, so
  // the order is unambiguous.
  std::vector<std::size_t> byLevel(conditions.size());
  std::iota(byLevel.begin(), byLevel.end(), std::size_t{0});
  std::sort(byLevel.begin(), byLevel.end(),
            [&](std::size_t a, std::size_t b) { return bdd_var2level(heads[a]) < bdd_var2level(heads[b]); });
  std::vector<bdd> sorted;
  sorted.reserve(conditions.size());
  for (const std::size_t i : byLevel) sorted.push_back(conditions[i]);
  return sorted;
}

bool conjoinWithin(const std::vector<bdd>& conditions, int budget, bdd& all, std::uint64_t& work,
                   const StopFlag* stop) {
  std::vector<std::vector<int>> supports;
  for (const bdd& c : conditions) {
    supports.push_back(bdds::supportOf(c));
    // The set operations below need sorted ranges; `have` stays sorted because it is always the
    // output of a union.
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
      // The first part counts new variables: with {1, 2, 3} in `have`, a support of {2, 3} scores
      // 0 and goes before {3, 4}, which scores 1.
      const std::pair<std::size_t, std::size_t> score = {supports[i].size() - shared.size(),
                                                         conditions.size() - shared.size()};
      if (best == conditions.size() || score < bestScore) {
        best = i;
        bestScore = score;
      }
    }
    pollStop(stop);
    used[best] = 1;
    std::vector<int> merged;
    std::set_union(have.begin(), have.end(), supports[best].begin(), supports[best].end(),
                   std::back_inserter(merged));
    have.swap(merged);
    all &= conditions[best];
    // False is already the final answer, since no further condition can change it.
    if (all == bddfalse) return true;
    const int nodes = bdd_nodecount(all);
    work += static_cast<std::uint64_t>(nodes);
    // The size is checked after the step, so exactly `budget` nodes still passes. On failure `all`
    // holds only a partial conjunction, while `work` includes the step that failed.
    if (nodes > budget) return false;
  }
  return true;
}

}  // namespace fixpoints
