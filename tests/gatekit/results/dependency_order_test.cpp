// Tests of the one ordering of nodes that read each other: every node comes
// after what it reads, nodes are met in node order and reads in line order,
// and a loop is given as the path from the node met again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/dependency_order.h"

namespace {

// The nodes' reads: "1 2" reads nodes 1 and 2.
results::Dependencies graph(const std::vector<std::vector<std::uint32_t>>& reads) {
  results::Dependencies dependencies;
  for (const auto& node : reads) {
    for (const std::uint32_t read : node) dependencies.add(read);
    dependencies.closeNode();
  }
  return dependencies;
}

TEST(DependencyOrder, OrdersEveryNodeAfterWhatItReadsOrGivesTheLoop) {
  struct Case {
    std::vector<std::vector<std::uint32_t>> reads;
    std::vector<std::uint32_t> order;  // when there is no loop
    std::vector<std::uint32_t> loop;   // when there is one
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{{}, {}, {}}, {0, 1, 2}, {}},
      {{{2, 1}, {2}, {}}, {2, 1, 0}, {}},
      {{{1}, {1}}, {}, {1}},
      // 0 reads 1, 1 reads 2, 2 reads 1: the loop starts at 1
      {{{1}, {2}, {3, 1}, {}}, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.reads));
    std::vector<std::uint32_t> order, loop;
    const bool ordered = results::orderDependencies(graph(c.reads), order, loop);
    EXPECT_EQ(ordered, c.loop.empty());
    if (ordered) {
      EXPECT_EQ(order, c.order);
    }
    EXPECT_EQ(loop, c.loop);
  }
}

TEST(DependencyOrder, FollowsChainsFarDeeperThanRealNetworks) {
  // node i reads node i + 1: a chain of a million nodes, without recursion
  const std::uint32_t count = 1000000;
  results::Dependencies chain;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i + 1 < count) chain.add(i + 1);
    chain.closeNode();
  }
  std::vector<std::uint32_t> order, loop;
  ASSERT_TRUE(results::orderDependencies(chain, order, loop));
  ASSERT_EQ(order.size(), count);
  EXPECT_EQ(order.front(), count - 1);
  EXPECT_EQ(order.back(), 0u);
}

}  // namespace
