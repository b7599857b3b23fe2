// The BDD side is built straight from the model's expression arena
// (expression_bdds.h); the variables are placed so that a node comes right
// after the nodes it reads, which keeps the conjunction small.
#include "steady_states.h"

#include <bdd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "bdds/big_count.h"
#include "expression_bdds.h"

namespace gatekit_testing {

namespace {

// The values of every expression of the arena in `state`.
std::vector<char> evaluate(const model::BooleanModel& model, const StateText& state) {
  std::vector<model::StateWord> words(state.size());
  for (std::size_t node = 0; node < state.size(); ++node) words[node] = state[node] == '1' ? 1 : 0;
  const std::vector<model::StateWord> values = model::expressionValues(model, words);
  std::vector<char> value(values.size());
  for (std::size_t id = 0; id < values.size(); ++id) value[id] = static_cast<char>(values[id] & 1);
  return value;
}

[[noreturn]] void tooLarge(int code) { throw BddTooLarge(bdd_errstring(code)); }

// Garbage collections so far: a BDD that needs many more than this to build
// costs minutes, and is given up as too large.
int gCollections = 0;
constexpr int kCollectionLimit = 64;
void collected(int before, bddGbcStat*) {
  if (before && ++gCollections > kCollectionLimit) throw BddTooLarge("too many collections");
}

// The model's nodes in depth-first post-order through the nodes each
// function reads: a node comes right after the ones it reads.
std::vector<int> readOrder(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  std::vector<std::vector<std::uint32_t>> reads(n);
  for (std::size_t node = 0; node < n; ++node) {
    std::vector<bool> reached(model.exprs.size(), false);
    reached[model.functions[node]] = true;
    const std::vector<bool> read = model::nodesRead(model, std::move(reached));
    for (std::uint32_t input = 0; input < n; ++input)
      if (read[input]) reads[node].push_back(input);
  }
  std::vector<int> order;
  std::vector<char> visited(n, 0);
  std::vector<std::pair<std::uint32_t, std::size_t>> walk;
  for (std::uint32_t start = 0; start < n; ++start) {
    if (visited[start]) continue;
    visited[start] = 1;
    walk.push_back({start, 0});
    while (!walk.empty()) {
      auto& [node, next] = walk.back();
      if (next < reads[node].size()) {
        const std::uint32_t input = reads[node][next++];
        if (!visited[input]) {
          visited[input] = 1;
          walk.push_back({input, 0});
        }
        continue;
      }
      order.push_back(static_cast<int>(node));
      walk.pop_back();
    }
  }
  return order;
}

// BuDDy for one test at a time: the variables are the model's nodes, placed
// in readOrder (no reordering, which is slow on models of hundreds of nodes).
class ModelBdd {
  static constexpr int kMaxNodes = 1 << 21;
  static constexpr std::size_t kMaxExpressions = 20000;

 public:
  explicit ModelBdd(const model::BooleanModel& model) : variables_(static_cast<int>(model.nodeCount())) {
    // Functions of tens of thousands of operations take minutes to build.
    if (model.exprs.size() > kMaxExpressions) throw BddTooLarge("the functions are too large");
    bdd_init(1 << 16, 1 << 14);
    gCollections = 0;
    bdd_gbc_hook(collected);
    bdd_error_hook(tooLarge);
    bdd_setmaxnodenum(kMaxNodes);
    bdd_setcacheratio(4);  // a fixed small cache makes large operations crawl
    bdd_setvarnum(variables_ > 0 ? variables_ : 1);
    std::vector<int> order = readOrder(model);
    if (!order.empty()) bdd_setvarorder(order.data());
    try {
      // The BDD of every expression (expression_bdds.h), independent of
      // the product's state sets.
      const std::vector<bdd> expr = expressionBdds(model);
      all_ = bddtrue;
      for (const int node : order)
        all_ &= bdd_biimp(bdd_ithvar(node), expr[model.functions[static_cast<std::size_t>(node)]]);
    } catch (const BddTooLarge&) {
      all_ = bdd();
      bdd_done();
      throw;
    }
  }
  ModelBdd(const ModelBdd&) = delete;
  ModelBdd& operator=(const ModelBdd&) = delete;
  ~ModelBdd() {
    all_ = bdd();
    bdd_done();
  }

  std::vector<StateText> states() {
    std::vector<StateText> result;
    StateText state(static_cast<std::size_t>(variables_), '0');
    expand(all_, 0, state, result);
    std::sort(result.begin(), result.end());
    return result;
  }

  bdds::BigCount count() { return countFrom(all_, 0); }

 private:
  // Walks the BDD in its current level order; a skipped level takes both values.
  void expand(const bdd& f, int level, StateText& state, std::vector<StateText>& out) {
    if (f == bddfalse) return;
    if (level == variables_) {
      out.push_back(state);
      return;
    }
    const int var = bdd_level2var(level);
    const bool tests = f != bddtrue && bdd_var(f) == var;
    state[var] = '0';
    expand(tests ? bdd_low(f) : f, level + 1, state, out);
    state[var] = '1';
    expand(tests ? bdd_high(f) : f, level + 1, state, out);
  }

  bdds::BigCount countFrom(const bdd& f, int level) {
    if (f == bddfalse) return bdds::BigCount();
    if (f == bddtrue) return bdds::BigCount(1).shiftLeft(static_cast<std::size_t>(variables_ - level));
    const int top = bdd_var2level(bdd_var(f));
    const auto known = memo_.find(f.id());
    bdds::BigCount count;
    if (known != memo_.end()) {
      count = known->second;
    } else {
      count = countFrom(bdd_low(f), top + 1);
      count += countFrom(bdd_high(f), top + 1);
      memo_.emplace(f.id(), count);
    }
    return count.shiftLeft(static_cast<std::size_t>(top - level));
  }

  const int variables_;
  bdd all_;
  std::unordered_map<int, bdds::BigCount> memo_;  // node -> count below its level
};

}  // namespace

bool isSteadyState(const model::BooleanModel& model, const StateText& state) {
  const std::vector<char> value = evaluate(model, state);
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    if ((state[node] == '1') != (value[model.functions[node]] != 0)) return false;
  return true;
}

std::vector<StateText> bruteForceStates(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  std::vector<StateText> states;
  StateText state(n, '0');
  for (std::uint64_t k = 0; k < (std::uint64_t{1} << n); ++k) {
    for (std::size_t c = 0; c < n; ++c) state[c] = ((k >> (n - 1 - c)) & 1) ? '1' : '0';
    if (isSteadyState(model, state)) states.push_back(state);
  }
  return states;
}

std::vector<StateText> bddStates(const model::BooleanModel& model) { return ModelBdd(model).states(); }
std::string bddCount(const model::BooleanModel& model) { return ModelBdd(model).count().decimal(); }

}  // namespace gatekit_testing
