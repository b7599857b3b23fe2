// The trap-space reference against hand-worked models and against every
// subspace tried (seeded random networks), so that the corpus comparison
// rests on a reference that is itself shown right.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "model/model_reader.h"
#include "support/random.h"
#include "trapspaces_bdd_reference.h"

namespace {

using namespace trapspaces_testing;

model::BooleanModel modelOf(const std::string& bnet) {
  std::istringstream in(bnet);
  model::BooleanModel model;
  reading::ReadFailure failure;
  EXPECT_TRUE(model::readModel(in, model::ModelFormat::Bnet, model, failure)) << reading::locate(failure);
  return model;
}

// Small networks whose minimal trap spaces are worked out by hand.
TEST(TrapSpaceReference, HandWorkedModels) {
  const struct {
    const char* bnet;
    std::vector<Space> minimal;
    std::vector<Space> maximal;
  } cases[] = {
      {"x, !x\n", {"*"}, {}},
      {"x, x\n", {"0", "1"}, {"0", "1"}},
      {"a, b\nb, a\n", {"00", "11"}, {"00", "11"}},
      {"a, !b\nb, a\n", {"**"}, {}},  // a negative cycle: no steady state
      {"a, a & !(a & b)\nb, b\n", {"00", "01", "10"}, {"*0", "*1", "0*"}},
      // y stays 1 whatever x does: a three-valued evaluation of y's function
      // over x = * would miss "*1".
      {"x, !x\ny, y & (x | !x)\n", {"*0", "*1"}, {"*0", "*1"}},
      {"a, 1\nb, a & c\n", {"100", "111"}, {"**0", "**1", "1**"}},  // c is a free input
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bnet);
    const model::BooleanModel model = modelOf(c.bnet);
    TrapSpaceReference reference(model);
    EXPECT_EQ(reference.minimal(100), c.minimal);
    EXPECT_EQ(reference.maximal(100), c.maximal);
    EXPECT_EQ(bruteForce(model).minimal, c.minimal);
    EXPECT_EQ(bruteForce(model).maximal, c.maximal);
  }
}

// A random network of at most 9 nodes: some only read (free inputs), some
// constant, the rest random expressions over any nodes, themselves included,
// with negations over groups, so a node often reads a variable with both signs.
std::string randomExpression(testing_support::SeededRandom& random, std::size_t nodes, int depth) {
  if (depth == 0 || random.chance(35))
    return (random.chance(35) ? "!n" : "n") + std::to_string(random.below(nodes));
  const std::string left = randomExpression(random, nodes, depth - 1);
  const std::string right = randomExpression(random, nodes, depth - 1);
  return (random.chance(25) ? "!(" : "(") + left + (random.chance(50) ? " & " : " | ") + right + ")";
}

std::string randomModel(testing_support::SeededRandom& random) {
  const std::size_t defined = random.between(1, 7);
  const std::size_t nodes = defined + random.between(0, 2);
  std::string text;
  for (std::size_t i = 0; i < defined; ++i) {
    text += "n" + std::to_string(i) + ", ";
    text += random.chance(8) ? (random.chance(50) ? "1" : "0") : randomExpression(random, nodes, 3);
    text += "\n";
  }
  return text;
}

TEST(TrapSpaceReference, RandomNetworksAgainstEverySubspace) {
  testing_support::SeededRandom random(0x7a9);
  for (int round = 0; round < 200; ++round) {
    const std::string text = randomModel(random);
    SCOPED_TRACE(text);
    const model::BooleanModel model = modelOf(text);
    const BruteForce expected = bruteForce(model);
    TrapSpaceReference reference(model);
    ASSERT_EQ(reference.minimal(100000), expected.minimal);
    ASSERT_EQ(reference.maximal(100000), expected.maximal);

    // Every subspace: a trap space exactly when brute force says so, and one
    // with a smaller trap space inside exactly when it is not minimal.
    const std::size_t n = model.nodeCount();
    if (n > 6) continue;
    std::size_t spaces = 1;
    for (std::size_t k = 0; k < n; ++k) spaces *= 3;
    for (std::size_t index = 0; index < spaces; ++index) {
      Space space(n, '*');
      for (std::size_t k = 0, rest = index; k < n; ++k, rest /= 3) space[k] = "01*"[rest % 3];
      const bool trap = std::binary_search(expected.trapSpaces.begin(), expected.trapSpaces.end(), space);
      const bool minimal = std::binary_search(expected.minimal.begin(), expected.minimal.end(), space);
      const bool maximal = std::binary_search(expected.maximal.begin(), expected.maximal.end(), space);
      ASSERT_EQ(reference.isTrapSpace(space), trap) << space;
      if (trap) {
        ASSERT_EQ(reference.hasSmallerTrapSpace(space), !minimal) << space;
      }
      if (trap && index + 1 != spaces) {
        ASSERT_EQ(reference.hasLargerTrapSpace(space), !maximal) << space;
      }
    }
  }
}

}  // namespace
