// Tests of the model form beyond the golden files of the cell network: how
// each kind of literal reads at model level (an inverted node, a literal of
// an inverted node, constants, appended nodes inlined complemented or not,
// appended nodes of one literal or none), as .bnet and SIF text, and a chain
// of appended nodes 10^5 deep, written without recursion.
#include <gtest/gtest.h>

#include <sstream>

#include "export/model_writers.h"
#include "network_rows.h"

namespace {

using gatekit_testing::network;

const char* const kBnetHead =
    "# Model written by Gatekit export from its AND-NOT network: every function is\n"
    "# the model's, with the network's intermediate nodes inlined.\n"
    "targets, factors\n";

NameMap namesAbc(std::size_t count) {
  NameMap map;
  for (std::size_t node = 0; node < count; ++node) {
    map.names.push_back(std::string(1, static_cast<char>('A' + node)));
    map.freeInput.push_back(false);
  }
  return map;
}

TEST(ModelForm, WritesTheModelsFunctions) {
  struct Case {
    std::size_t initial;
    std::vector<std::string> rows;
    const char* bnet;  // after the head
    const char* sif;
  };
  const Case cases[] = {
      // An inverted node is !(...) even around one literal; a literal of an
      // inverted node reads its complement.
      {2, {"~2 *", "1"}, "A, !(!B)\nB, !A\n", "B\tactivates\tA\nA\tinhibits\tB\n"},
      // Nodes without literals: 1, and 0 when inverted.
      {2, {"", "*"}, "A, 1\nB, 0\n", ""},
      // A complemented appended node is !(...), an uncomplemented one (...);
      // signs count every NOT, and a source read both ways has both lines.
      {2, {"~3 2", "4 1", "1 ~2", "1 ~1"}, "A, !(A & !B) & B\nB, (A & !A) & A\n",
       "A\tinhibits\tA\nB\tactivates\tA\nA\tactivates\tB\nA\tinhibits\tB\n"},
      // Appended nodes of one literal are that literal, however many there are
      // in a row; an AND that stands alone needs no parentheses.
      {2, {"~3", "~5", "~4", "2 ~1", "~1 *"}, "A, B & !A\nB, A\n",
       "B\tactivates\tA\nA\tinhibits\tA\nA\tactivates\tB\n"},
      // An inlined appended node without literals is the constant it holds.
      {1, {"~2 1", ""}, "A, 0 & A\n", "A\tactivates\tA\n"},
      // An inverted appended node reads as its stored AND, like the others.
      {1, {"~2 *", "1 1 *"}, "A, !(!(!A & !A))\n", "A\tinhibits\tA\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bnet);
    const AndNotNetwork net = network(c.initial, c.rows);
    const NameMap map = namesAbc(c.initial);
    std::ostringstream bnet, sif;
    writeBnetModel(bnet, net, map);
    writeSifModel(sif, net, map);
    EXPECT_EQ(bnet.str(), kBnetHead + std::string(c.bnet));
    EXPECT_EQ(sif.str(), c.sif);
  }
}

// Appended node k reads model node A and appended node k + 1, complemented:
// A's function nests 10^5 deep.
TEST(ModelForm, InlinesAChainFarDeeperThanRealNetworks) {
  const std::size_t depth = 100000;
  std::vector<std::string> rows{"~2"};
  std::string expected = "A, ";
  for (std::size_t k = 2; k <= depth; ++k) {
    rows.push_back("1 ~" + std::to_string(k + 1));
    expected += "!(A & ";
  }
  rows.push_back("1 1");
  expected += "!(A & A)";
  for (std::size_t k = 2; k <= depth; ++k) expected += ')';
  const AndNotNetwork net = network(1, rows);
  std::ostringstream bnet;
  writeBnetModel(bnet, net, namesAbc(1));
  EXPECT_TRUE(bnet.str() == kBnetHead + expected + "\n") << bnet.str().substr(0, 200);
}

}  // namespace
