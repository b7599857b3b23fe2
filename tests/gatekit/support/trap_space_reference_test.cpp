// The trap-space reference against hand-worked models and against every
// subspace tried (seeded random networks), so that the corpus comparison
// rests on a reference that is itself shown right.
#include <gtest/gtest.h>

#include <algorithm>

#include "models.h"
#include "trap_space_reference.h"
#include "trap_spaces.h"

namespace {

using namespace gatekit_testing;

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
    const model::BooleanModel model = modelFromText(c.bnet);
    TrapSpaceReference reference(model);
    EXPECT_EQ(reference.minimal(100), c.minimal);
    EXPECT_EQ(reference.maximal(100), c.maximal);
    EXPECT_EQ(everyTrapSpace(model).minimal, c.minimal);
    EXPECT_EQ(everyTrapSpace(model).maximal, c.maximal);
  }
}

// A random network of at most 9 nodes: some only read (free inputs), some
// constant, the rest random expressions over any nodes, themselves included,
// with negations over groups, so a node often reads a variable with both signs.
std::string randomModel(testing_support::SeededRandom& random) {
  const std::size_t defined = random.between(1, 7);
  const std::size_t nodes = defined + random.between(0, 2);
  return randomTargets(random, defined, nodes, 8, {35, 35, 25});
}

TEST(TrapSpaceReference, RandomNetworksAgainstEverySubspace) {
  testing_support::SeededRandom random(0x7a9);
  for (int round = 0; round < 200; ++round) {
    const std::string text = randomModel(random);
    SCOPED_TRACE(text);
    const model::BooleanModel model = modelFromText(text);
    const TrapSpaces expected = everyTrapSpace(model);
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
      const bool trap = std::binary_search(expected.all.begin(), expected.all.end(), space);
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
