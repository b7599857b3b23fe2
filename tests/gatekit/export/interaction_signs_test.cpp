// The interaction signs against brute force: on random AND-NOT networks
// (inverted nodes, appended nodes read complemented or not, shared and
// chained, self-loops, constants, a node read under both polarities), every
// model node's regulators and signs are those found by trying every state.
#include "export/interaction_signs.h"

#include <gtest/gtest.h>

#include <map>

#include "network_rows.h"
#include "tests/support/random.h"

namespace {

// The value of `literal` in model state `state` (bit j: model node j).
bool valueOf(const results::AndNotNetwork& net, results::AndNotLiteral literal, std::uint32_t state);

// A node's stored value: the AND of its literals.
bool storedValue(const results::AndNotNetwork& net, std::uint32_t node, std::uint32_t state) {
  if (node < net.initialCount) return (((state >> node) & 1) != 0) != net.inverted[node];
  for (const results::AndNotLiteral* l = net.literalsBegin(node); l != net.literalsEnd(node); ++l)
    if (!valueOf(net, *l, state)) return false;
  return true;
}

bool valueOf(const results::AndNotNetwork& net, results::AndNotLiteral literal, std::uint32_t state) {
  return storedValue(net, literal.node, state) != literal.complemented;
}

// Model node i's function in `state`: its AND, complemented when inverted.
bool functionValue(const results::AndNotNetwork& net, std::uint32_t node, std::uint32_t state) {
  bool value = true;
  for (const results::AndNotLiteral* l = net.literalsBegin(node); l != net.literalsEnd(node); ++l)
    value = value && valueOf(net, *l, state);
  return value != net.inverted[node];
}

// Regulator -> signs, by trying every state.
std::map<std::uint32_t, std::uint8_t> bruteForceSigns(const results::AndNotNetwork& net, std::uint32_t node) {
  std::map<std::uint32_t, std::uint8_t> signs;
  const std::uint32_t states = 1u << net.initialCount;
  for (std::uint32_t j = 0; j < net.initialCount; ++j)
    for (std::uint32_t state = 0; state < states; ++state) {
      if (((state >> j) & 1) != 0) continue;
      const bool low = functionValue(net, node, state);
      const bool high = functionValue(net, node, state | (1u << j));
      if (low != high) signs[j] |= high ? exporting::kActivates : exporting::kInhibits;
    }
  return signs;
}

// Model nodes read any node; appended node a reads model nodes and the
// appended nodes after it, so that appended nodes never loop.
results::AndNotNetwork randomNetwork(testing_support::SeededRandom& random) {
  const std::size_t initial = random.between(1, 5);
  const std::size_t appended = random.between(0, 6);
  const std::size_t total = initial + appended;
  std::vector<std::string> rows;
  for (std::size_t node = 0; node < total; ++node) {
    std::string row;
    const std::size_t literals = random.between(0, 3);
    for (std::size_t k = 0; k < literals; ++k) {
      std::size_t read = random.below(total);
      if (node >= initial && read >= initial && read <= node) read = random.below(initial);
      row += (random.chance(50) ? "~" : "") + std::to_string(read + 1) + " ";
    }
    if (random.chance(40)) row += "*";
    rows.push_back(row);
  }
  results::AndNotNetwork net = gatekit_testing::network(initial, rows);
  net.appendedOrder.assign(net.appendedOrder.rbegin(), net.appendedOrder.rend());
  return net;
}

TEST(InteractionSigns, AreTheFunctionsOnRandomNetworks) {
  testing_support::SeededRandom random(18);
  std::size_t dual = 0, dropped = 0;  // that the cases reach both kinds of answer
  for (int round = 0; round < 1000; ++round) {
    const results::AndNotNetwork net = randomNetwork(random);
    exporting::InteractionSigns signs(net);
    exporting::ModelFunctions functions(net);
    for (std::uint32_t node = 0; node < net.initialCount; ++node) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", node " << node);
      std::map<std::uint32_t, std::uint8_t> found;
      for (const exporting::Regulator& regulator : signs.of(node)) {
        EXPECT_NE(regulator.signs, 0);
        EXPECT_TRUE(found.emplace(regulator.node, regulator.signs).second);
        dual += regulator.signs == exporting::kDual ? 1 : 0;
      }
      EXPECT_EQ(found, bruteForceSigns(net, node));
      dropped += functions.inputsOf(node).size() - found.size();
    }
  }
  EXPECT_GT(dual, 0u);
  EXPECT_GT(dropped, 0u);
}

}  // namespace
