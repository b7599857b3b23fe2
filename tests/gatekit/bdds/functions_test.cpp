// Tests of the model-to-BDD step and what is read off BDDs (bdds/functions.h):
// seeded random models, under a scrambled variable order, against the
// model's expressions evaluated on every state (model::expressionValues);
// one function at a time against all of them; wide conjunctions in linear
// size; and the big integer that counts a BDD's states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "bdds/big_count.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "models.h"  // tests/gatekit/support: models from text, random networks

namespace {

// The value of `f` in `state` (node values), BDD variable k being node order[k].
bool valueIn(const bdd& f, const std::vector<std::uint32_t>& order, std::uint64_t state) {
  bdd node = f;
  while (node != bddtrue && node != bddfalse) {
    const std::uint32_t tested = order[static_cast<std::size_t>(bdd_var(node))];
    node = (state >> tested) & 1 ? bdd_high(node) : bdd_low(node);
  }
  return node == bddtrue;
}

// The expression ids that node `node`'s function reaches, sorted.
std::vector<std::uint32_t> reachedBy(const model::BooleanModel& model, std::size_t node) {
  std::vector<bool> marked(model.exprs.size(), false);
  marked[model.functions[node]] = true;
  marked = model::expressionsReached(model, std::move(marked));
  std::vector<std::uint32_t> reached;
  for (std::uint32_t id = 0; id < marked.size(); ++id)
    if (marked[id]) reached.push_back(id);
  return reached;
}

TEST(FunctionBdds, AgreeWithTheExpressionsOnEveryState) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const std::size_t nodes = 1 + seed % 10;
    const std::string text = gatekit_testing::randomNetwork(nodes, seed);
    SCOPED_TRACE(text);
    const model::BooleanModel model = gatekit_testing::modelFromText(text);
    // Variable k is node order[k], in an order other than the nodes'.
    std::vector<std::uint32_t> order(model.nodeCount());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(seed % order.size()), order.end());
    std::reverse(order.begin(), order.end());

    bdds::SessionOptions options;
    options.variables = static_cast<int>(model.nodeCount());
    const bdds::Session session(options);
    const std::vector<bdd> functions = bdds::functionBdds(model, order);
    ASSERT_EQ(functions.size(), model.nodeCount());
    // 64 states at a time: state s has bit s of every word.
    const std::uint64_t states = std::uint64_t{1} << model.nodeCount();
    for (std::uint64_t first = 0; first < states; first += 64) {
      std::vector<model::StateWord> words(model.nodeCount(), 0);
      for (std::uint64_t s = first; s < std::min(states, first + 64); ++s)
        for (std::size_t node = 0; node < model.nodeCount(); ++node)
          if ((s >> node) & 1) words[node] |= model::StateWord{1} << (s - first);
      const std::vector<model::StateWord> values = model::expressionValues(model, words);
      for (std::uint64_t s = first; s < std::min(states, first + 64); ++s)
        for (std::size_t node = 0; node < model.nodeCount(); ++node)
          ASSERT_EQ(valueIn(functions[node], order, s),
                    ((values[model.functions[node]] >> (s - first)) & 1) != 0)
              << "node " << node << ", state " << s;
    }
    for (std::size_t node = 0; node < model.nodeCount(); ++node) {
      // One function at a time gives the same BDD, and reads what the model says it reads.
      EXPECT_EQ(bdds::functionBdd(model, reachedBy(model, node), order), functions[node]);
      std::vector<bool> root(model.exprs.size(), false);
      root[model.functions[node]] = true;
      const std::vector<bool> read = model::nodesRead(model, std::move(root));
      for (const int variable : bdds::supportOf(functions[node]))
        EXPECT_TRUE(read[order[static_cast<std::size_t>(variable)]])
            << "node " << node << " tests " << variable;
    }
  }
}

TEST(FunctionBdds, WideOperatorsStayLinear) {
  // An AND of 20,000 literals and an OR of their negations: folded from the
  // left these make 2 * 10^8 nodes, beyond this session's work limit.
  constexpr int kWide = 20000;
  bdds::SessionOptions options;
  options.variables = kWide;
  options.nodeLimit = 1 << 20;
  options.workLimit = std::uint64_t{8} << 20;
  const bdds::Session session(options);
  std::vector<bdd> literals, negated;
  for (int k = 0; k < kWide; ++k) {
    literals.push_back(bdd_ithvar(k));
    negated.push_back(bdd_nithvar(k));
  }
  const bdd all = bdds::combined(literals, true);
  EXPECT_EQ(bdd_nodecount(all), kWide);
  EXPECT_EQ(bdds::combined(negated, false), !all);
  EXPECT_EQ(bdds::supportOf(all).size(), static_cast<std::size_t>(kWide));
  EXPECT_EQ(bdds::combined({}, true), bddtrue);
  EXPECT_EQ(bdds::combined({}, false), bddfalse);
}

TEST(BigCount, DecimalAndHexadecimalText) {
  using bdds::BigCount;
  const auto power = [](std::size_t bits) { return BigCount(1).shiftLeft(bits); };
  BigCount square(~std::uint64_t{0});
  square *= BigCount(~std::uint64_t{0});
  BigCount carry(0xffffffffu);
  carry += BigCount(1);
  BigCount billion(999999999);
  billion += BigCount(1);
  BigCount product = power(100);
  product *= power(120);
  struct Case {
    BigCount count;
    const char* decimal;
    const char* hexadecimal;
  };
  const Case cases[] = {
      {BigCount(), "0", "0"},
      {BigCount(7), "7", "7"},
      {BigCount().shiftLeft(40), "0", "0"},
      {carry, "4294967296", "100000000"},
      {billion, "1000000000", "3b9aca00"},
      {square, "340282366920938463426481119284349108225", "fffffffffffffffe0000000000000001"},
      {power(220), "1684996666696914987166688442938726917102321526408785780068975640576",
       "10000000000000000000000000000000000000000000000000000000"},
      {product, "1684996666696914987166688442938726917102321526408785780068975640576",
       "10000000000000000000000000000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.count.decimal(), c.decimal);
    EXPECT_EQ(c.count.hexadecimal(), c.hexadecimal);
  }
}

}  // namespace
