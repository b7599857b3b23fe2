// The strongly connected components and the feedback loops of digraph/
// against plain references on seeded random graphs of up to 9 vertices:
// mutual reachability from the transitive closure, and every simple cycle
// listed by a depth-first search from its smallest vertex, with its signs.
// Then the loop limits, and deep graphs that a recursive search would not
// survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "digraph/components.h"
#include "digraph/loops.h"
#include "tests/gatekit/digraph/brute_force.h"
#include "tests/support/random.h"

namespace {

using digraph::Digraph;

using digraph_testing::allCycles;
using digraph_testing::closure;
using digraph_testing::CycleCount;
using digraph_testing::SignedGraph;

// Each ordered pair (self-loops included) an edge with probability
// `percent`, of a random sign, dual now and then.
SignedGraph randomGraph(std::size_t n, unsigned percent, testing_support::SeededRandom& random) {
  SignedGraph result;
  for (std::uint32_t v = 0; v < n; ++v) {
    std::vector<std::uint32_t> heads;
    for (std::uint32_t w = 0; w < n; ++w)
      if (random.chance(percent)) {
        heads.push_back(w);
        result.signs.push_back(random.chance(10)   ? digraph::kDualEdge
                               : random.chance(50) ? digraph::kNegativeEdge
                                                   : digraph::kPositiveEdge);
      }
    result.graph.addVertex(heads.begin(), heads.end());
  }
  return result;
}

TEST(Components, AreTheClassesOfMutualReachability) {
  testing_support::SeededRandom random(11);
  for (int trial = 0; trial < 600; ++trial) {
    const std::size_t n = random.between(1, 9);
    const SignedGraph g = randomGraph(n, static_cast<unsigned>(random.between(5, 40)), random);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const digraph::Components components = digraph::stronglyConnectedComponents(g.graph);
    const std::vector<bool> terminal = digraph::terminalComponents(g.graph, components);
    const auto reach = closure(g.graph);
    ASSERT_EQ(components.of.size(), n);
    for (std::uint32_t u = 0; u < n; ++u) {
      for (std::uint32_t v = 0; v < n; ++v)
        EXPECT_EQ(components.of[u] == components.of[v], u == v || (reach[u][v] && reach[v][u]))
            << u << ' ' << v;
      EXPECT_EQ(components.cyclic[components.of[u]], reach[u][u]) << u;
      bool leaves = false;
      for (std::uint32_t v = 0; v < n; ++v) leaves = leaves || (reach[u][v] && !reach[v][u]);
      EXPECT_EQ(terminal[components.of[u]], !leaves) << u;
      // An edge leads to the same component or to an earlier one.
      for (std::uint32_t k = g.graph.first[u]; k < g.graph.first[u + 1]; ++k)
        EXPECT_LE(components.of[g.graph.heads[k]], components.of[u]);
    }
    // The members: every vertex once, ascending within a component.
    for (std::uint32_t c = 0; c < components.count(); ++c) {
      ASSERT_GT(components.size(c), 0u);
      for (std::uint32_t k = components.first[c]; k < components.first[c + 1]; ++k) {
        EXPECT_EQ(components.of[components.members[k]], c);
        if (k > components.first[c]) {
          EXPECT_LT(components.members[k - 1], components.members[k]);
        }
      }
    }
    EXPECT_EQ(components.members.size(), n);
  }
}

TEST(Loops, AreEverySimpleCycleWithItsSigns) {
  testing_support::SeededRandom random(5);
  for (int trial = 0; trial < 600; ++trial) {
    const std::size_t n = random.between(1, 9);
    const SignedGraph g = randomGraph(n, static_cast<unsigned>(random.between(5, 50)), random);
    SCOPED_TRACE("trial " + std::to_string(trial));
    const digraph::Components components = digraph::stronglyConnectedComponents(g.graph);
    const CycleCount expected = allCycles(g);
    const digraph::LoopCount count = digraph::countLoops(g.graph, g.signs, components, {1u << 30, 1u << 30});
    ASSERT_TRUE(count.complete);
    EXPECT_EQ(count.loops, expected.all);
    EXPECT_EQ(count.positive, expected.positive);
    EXPECT_EQ(count.negative, expected.negative);
    EXPECT_EQ(count.positiveExists, expected.positive > 0 ? digraph::Existence::Yes : digraph::Existence::No);
    EXPECT_EQ(count.negativeExists, expected.negative > 0 ? digraph::Existence::Yes : digraph::Existence::No);

    // Stopped after a few loops: the counts are lower bounds, what is
    // decided is right, and a negative loop is always decided.
    const digraph::LoopCount capped = digraph::countLoops(g.graph, g.signs, components, {3, 1u << 30});
    std::uint64_t selfLoops = 0;
    for (std::uint32_t v = 0; v < n; ++v)
      for (std::uint32_t k = g.graph.first[v]; k < g.graph.first[v + 1]; ++k)
        selfLoops += g.graph.heads[k] == v;
    if (expected.all <= 3) continue;  // (at exactly 3 the search stops there too)
    EXPECT_EQ(capped.complete, expected.all == selfLoops);
    EXPECT_EQ(capped.stoppedAtLoops, !capped.complete);
    EXPECT_EQ(capped.loops, std::max<std::uint64_t>(3, selfLoops));  // every self-loop, whatever the limit
    EXPECT_LE(capped.positive, expected.positive);
    EXPECT_LE(capped.negative, expected.negative);
    EXPECT_EQ(capped.negativeExists, count.negativeExists);
    EXPECT_NE(capped.positiveExists,
              expected.positive > 0 ? digraph::Existence::No : digraph::Existence::Yes);
  }
}

// Vertices 0..n-1 in a ring, every vertex also to the one after next: the
// number of simple cycles grows as Fibonacci's numbers.
SignedGraph ringWithChords(std::uint32_t n, std::uint8_t sign) {
  SignedGraph g;
  for (std::uint32_t v = 0; v < n; ++v) {
    const std::uint32_t heads[] = {(v + 1) % n, (v + 2) % n};
    g.graph.addVertex(std::begin(heads), std::end(heads));
    g.signs.insert(g.signs.end(), {sign, sign});
  }
  return g;
}

TEST(Loops, StopAtTheirLimitsAndSayWhich) {
  const SignedGraph g = ringWithChords(40, digraph::kPositiveEdge);
  const digraph::Components components = digraph::stronglyConnectedComponents(g.graph);
  const digraph::LoopCount byLoops = digraph::countLoops(g.graph, g.signs, components, {100, 1u << 30});
  EXPECT_FALSE(byLoops.complete);
  EXPECT_TRUE(byLoops.stoppedAtLoops);
  EXPECT_EQ(byLoops.loops, 100u);
  EXPECT_EQ(byLoops.positive, 100u);
  // Balanced: every loop positive, decided without the enumeration.
  EXPECT_EQ(byLoops.positiveExists, digraph::Existence::Yes);
  EXPECT_EQ(byLoops.negativeExists, digraph::Existence::No);
  const digraph::LoopCount bySteps = digraph::countLoops(g.graph, g.signs, components, {1u << 30, 5000});
  EXPECT_FALSE(bySteps.complete);
  EXPECT_FALSE(bySteps.stoppedAtLoops);
  EXPECT_LT(bySteps.loops, 1u << 30);
}

TEST(Loops, UndecidedPositiveWhenTheSearchStopsFirst) {
  // A ring of odd length with every edge negative is one negative loop;
  // with chords (two negative edges for one) the component is unbalanced,
  // and loops of both signs exist. Stopped at one loop, the negative loop
  // is decided, the positive not, unless the first loop found was positive.
  const SignedGraph g = ringWithChords(9, digraph::kNegativeEdge);
  const digraph::Components components = digraph::stronglyConnectedComponents(g.graph);
  const CycleCount expected = allCycles(g);
  ASSERT_GT(expected.positive, 0u);
  const digraph::LoopCount count = digraph::countLoops(g.graph, g.signs, components, {1, 1u << 30});
  EXPECT_EQ(count.negativeExists, digraph::Existence::Yes);
  EXPECT_EQ(count.positiveExists, count.positive > 0 ? digraph::Existence::Yes : digraph::Existence::Unknown);
}

TEST(Searches, AreIterativeOnAMillionVertices) {
  // One ring of a million vertices: one component, one loop; and a path of
  // as many, a million components of one vertex, no loop.
  constexpr std::uint32_t n = 1000000;
  for (const bool ring : {true, false}) {
    SignedGraph g;
    for (std::uint32_t v = 0; v < n; ++v) {
      const std::uint32_t next = (v + 1) % n;
      g.graph.addVertex(&next, &next + (ring || v + 1 < n ? 1 : 0));
      if (ring || v + 1 < n) g.signs.push_back(digraph::kNegativeEdge);
    }
    const digraph::Components components = digraph::stronglyConnectedComponents(g.graph);
    EXPECT_EQ(components.count(), ring ? 1u : n);
    const digraph::LoopCount count = digraph::countLoops(g.graph, g.signs, components, {});
    EXPECT_TRUE(count.complete);
    EXPECT_EQ(count.loops, ring ? 1u : 0u);
    EXPECT_EQ(count.positive, ring ? 1u : 0u);  // a million negative edges: an even number
    EXPECT_EQ(count.negative, 0u);
  }
}

}  // namespace
