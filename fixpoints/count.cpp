// A steady state is fixed by the values of a cut (fixpoints/cut.h), and is
// an assignment of the cut's variables that meets every cut node's
// condition (fixpoints/cut_bdds.h), with the variables placed so that those
// each condition reads lie close. The conditions fall apart into parts over
// disjoint variables, whose counts multiply, times 2 for every variable no
// condition reads (a free input that only feeds nodes without feedback). A
// part is counted from the conjunction of its conditions when that stays
// below a node budget; a part too entangled for that is split on the
// variable that most of its conditions read (one with a condition of its
// own when there is one: a free input rarely untangles much), and each half,
// the conditions with the variable held at 0 or at 1, which often fall apart
// again, is counted the same way. Halves met again are counted once. The
// conjunctions are counted exactly by one walk with BigCount, since BuDDy's
// own count is a double.
#include "fixpoints/count.h"

#include <algorithm>
#include <map>
#include <new>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fixpoints/cut_bdds.h"

namespace fixpoints {

using bdds::BigCount;

namespace {

// A conjunction that grows past this many nodes is given up for a split.
constexpr int kConjunctionBudget = 1 << 17;
// At most this many parts are counted, however they are split.
constexpr std::size_t kPartLimit = 1 << 16;

// The satisfying assignments of a BDD over `variables` variables, of which
// `rank` gives each BDD level's place (levels of other variables never
// occur). The recursion is bounded by the number of variables.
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

// The number of variables that the conditions read.
std::size_t readBy(const std::vector<bdd>& conditions) {
  std::vector<int> all;
  for (const bdd& c : conditions) {
    const std::vector<int> support = bdds::supportOf(c);
    all.insert(all.end(), support.begin(), support.end());
  }
  std::sort(all.begin(), all.end());
  return static_cast<std::size_t>(std::unique(all.begin(), all.end()) - all.begin());
}

class PartCounter {
 public:
  // `headed[v]`: variable v has a condition of its own (it is no free input).
  PartCounter(int variables, std::vector<char> headed, const StopFlag* stop)
      : headed_(std::move(headed)), rank_(static_cast<std::size_t>(variables), 0), stop_(stop) {}

  // The assignments of the variables that `conditions` read under which all
  // of them hold.
  BigCount count(const std::vector<bdd>& conditions) {
    std::vector<bdd> kept;
    for (const bdd& c : conditions) {
      if (c == bddfalse) return BigCount();
      if (c != bddtrue) kept.push_back(c);
    }
    // Parts: conditions linked by the variables they read.
    std::vector<std::vector<int>> supports;
    std::map<int, std::size_t> owner;  // variable -> a condition that reads it
    std::vector<std::size_t> parent(kept.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t i = 0; i < kept.size(); ++i) {
      supports.push_back(bdds::supportOf(kept[i]));
      for (const int v : supports[i]) {
        const auto [at, fresh] = owner.emplace(v, i);
        if (!fresh) parent[root(parent, i)] = root(parent, at->second);
      }
    }
    std::map<std::size_t, std::vector<std::size_t>> parts;
    for (std::size_t i = 0; i < kept.size(); ++i) parts[root(parent, i)].push_back(i);
    BigCount total(1);
    for (const auto& [representative, members] : parts) {
      std::vector<bdd> part;
      std::vector<int> variables;
      for (const std::size_t i : members) {
        part.push_back(kept[i]);
        variables.insert(variables.end(), supports[i].begin(), supports[i].end());
      }
      std::sort(variables.begin(), variables.end());
      variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
      total *= countPart(std::move(part), variables);
      if (total.isZero()) return total;
    }
    return total;
  }

 private:
  static std::size_t root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }

  // One part: conditions that read, together, exactly `variables`.
  BigCount countPart(std::vector<bdd> part, const std::vector<int>& variables) {
    std::sort(part.begin(), part.end(), [](const bdd& a, const bdd& b) { return a.id() < b.id(); });
    const auto known = memo_.find(part);
    if (known != memo_.end()) return known->second;
    pollStop(stop_);
    if (++parts_ > kPartLimit) throw BddLimit(false);
    BigCount result;
    bdd all;
    if (conjoinWithin(part, kConjunctionBudget, all, work_, stop_)) {
      std::vector<int> levels;
      for (const int v : variables) levels.push_back(bdd_var2level(v));
      std::sort(levels.begin(), levels.end());
      for (std::size_t i = 0; i < levels.size(); ++i) rank_[levels[i]] = static_cast<int>(i);
      ExactCount exact(rank_, static_cast<int>(levels.size()));
      result = exact.of(all);
    } else {
      // Each half counts the other variables of the part, those its
      // conditions no longer read taking either value.
      // Of equal candidates, the one on the topmost level.
      std::map<int, std::size_t> reads;  // level -> conditions that read its variable
      for (const bdd& c : part)
        for (const int v : bdds::supportOf(c)) ++reads[bdd_var2level(v)];
      int split = reads.begin()->first;
      const auto better = [&](int level) {
        const int v = bdd_level2var(level), current = bdd_level2var(split);
        if (headed_[v] != headed_[current]) return headed_[v] > headed_[current];
        return reads[level] > reads[split];
      };
      for (const auto& [level, n] : reads)
        if (better(level)) split = level;
      split = bdd_level2var(split);
      for (const bool value : {false, true}) {
        const bdd held = value ? bdd_ithvar(split) : bdd_nithvar(split);
        std::vector<bdd> half;
        for (const bdd& c : part) {
          half.push_back(bdd_restrict(c, held));
          work_ += static_cast<std::uint64_t>(bdd_nodecount(half.back()));
        }
        BigCount halfCount = count(half);
        if (halfCount.isZero()) continue;
        halfCount.shiftLeft(variables.size() - 1 - readBy(half));
        result += halfCount;
      }
    }
    memo_.emplace(std::move(part), result);
    return result;
  }

  struct IdsLess {
    bool operator()(const std::vector<bdd>& a, const std::vector<bdd>& b) const {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                          [](const bdd& x, const bdd& y) { return x.id() < y.id(); });
    }
  };

  const std::vector<char> headed_;
  std::vector<int> rank_;  // BDD level -> place among the variables of the part counted
  std::map<std::vector<bdd>, BigCount, IdsLess> memo_;
  std::size_t parts_ = 0;
  std::uint64_t work_ = 0;  // nodes of every conjunction step and every half's condition
  const StopFlag* stop_;
};

}  // namespace

CountResult countSteadyStates(const Network& network, int nodeLimit, std::uint64_t rebuildBelow,
                              const StopFlag* stop) {
  CycleCut cut = findCycleCut(network);
  const int variables = static_cast<int>(cut.cutNodes.size());
  try {
    const bdds::Session session(cutSession(variables, nodeLimit, stop));
    std::vector<bdd> conditions = placedConditions(network, cut, session, rebuildBelow);
    const std::size_t read = readBy(conditions);
    std::vector<char> headed(static_cast<std::size_t>(variables), 0);
    for (std::size_t k = 0; k < cut.cutNodes.size(); ++k)
      headed[k] = !network.readsOnlyItself(cut.cutNodes[k]);
    PartCounter counter(variables, headed, stop);
    CountResult result;
    result.count = counter.count(conditions);
    result.count.shiftLeft(static_cast<std::size_t>(variables) - read);
    return result;
  } catch (const BddLimit& limit) {
    if (limit.memory) throw std::bad_alloc();
    CountResult result;
    result.outcome = Outcome::ResourceLimit;
    return result;
  } catch (const Stopped&) {
    CountResult result;
    result.outcome = Outcome::Stopped;
    return result;
  }
}

}  // namespace fixpoints
