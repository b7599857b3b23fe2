// The attractor search that the corpus tests compare dynamics with (the
// state-graph oracle of attractors.h beside it), on models whose attractors
// are known by hand.
#include <gtest/gtest.h>

#include "attractors.h"
#include "models.h"

namespace {

using gatekit_testing::Attractor;

std::vector<Attractor> attractorsOf(const char* bnet, bool synchronous) {
  const model::BooleanModel model = gatekit_testing::modelFromText(bnet);
  return synchronous ? gatekit_testing::synchronousAttractors(model)
                     : gatekit_testing::asynchronousAttractors(model);
}

TEST(Attractors, OfSmallModels) {
  struct Case {
    const char* bnet;
    std::vector<Attractor> synchronous;
    std::vector<Attractor> asynchronous;
  };
  const Case cases[] = {
      // An oscillator: one cycle either way.
      {"A, !A\n", {{0, 1}}, {{0, 1}}},
      // A toggle switch: two steady states; the synchronous update also
      // swaps 00 and 11 for ever, which one update at a time leaves.
      {"A, !B\nB, !A\n", {{0, 3}, {1}, {2}}, {{1}, {2}}},
      // A free input B (node 3, bit 2) decides: while it is 0, A is 0 and C
      // follows its own complement; while it is 1, A is 1 and C is 0.
      {"A, B\nC, !C & !B\n", {{0, 2}, {5}}, {{0, 2}, {5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bnet);
    EXPECT_EQ(attractorsOf(c.bnet, true), c.synchronous);
    EXPECT_EQ(attractorsOf(c.bnet, false), c.asynchronous);
  }
}

}  // namespace
