// Tests of the gates that the network-form exports write once: which
// appended nodes are one gate, which of them is written, how the network is
// renumbered, and the dependency order that the result keeps.
#include <gtest/gtest.h>

#include "export/shared_gates.h"
#include "network_rows.h"

namespace {

using gatekit_testing::network;
using gatekit_testing::rows;

// `order`, when given, replaces the network's appendedOrder (node numbers).
results::AndNotNetwork withOrder(results::AndNotNetwork net, const std::vector<std::uint32_t>& order) {
  if (!order.empty()) {
    net.appendedOrder.clear();
    for (const std::uint32_t node : order) net.appendedOrder.push_back(node - 1);
  }
  return net;
}

TEST(SharedGates, WritesEachGateOnce) {
  struct Case {
    std::size_t initial;
    std::vector<std::string> rows;
    std::vector<std::uint32_t> order;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The same set in another order and with a repeat is one gate; the
      // readers read the one written, and the nodes after it move up.
      {2, {"3 ~4", "5", "1 ~2", "~2 1 1", "~4"}, {}, {"3 ~3", "4", "1 ~2", "~3", "order: 3 4"}},
      // Gates that read one gate through different nodes become one too.
      {1, {"4 ~5", "1", "1", "2", "3"}, {}, {"3 ~3", "1", "2", "order: 2 3"}},
      // A literal's complement, or another literal, makes another gate.
      {1, {"2 3 4", "1", "~1", "1 1"}, {}, {"2 3 2", "1", "~1", "order: 2 3"}},
      // Model nodes are never merged, not even with a gate.
      {2, {"1", "1", "1", "3"}, {}, {"1", "1", "1", "3", "order: 3 4"}},
      // The lowest-numbered node is written, with its inversion, wherever the
      // dependency order meets it.
      {1, {"2 3", "~1 *", "~1"}, {3, 2}, {"2 2", "~1 *", "order: 2"}},
      // The result keeps the dependency order: node 2 reads the gate of 3 and 4.
      {1, {"2", "4", "~1", "~1"}, {3, 4, 2}, {"2", "3", "~1", "order: 3 2"}},
      // Nothing to merge: the network as it was.
      {1, {"2 ~3", "1", "~1"}, {}, {"2 ~3", "1", "~1", "order: 2 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.rows));
    results::AndNotNetwork shared;
    EXPECT_EQ(rows(exporting::shareGates(withOrder(network(c.initial, c.rows), c.order), shared)),
              c.expected);
  }
}

}  // namespace
