// Tests of the model form beyond the golden files of the cell network: how
// each kind of literal reads at model level (an inverted node, a literal of
// an inverted node, constants, appended nodes inlined complemented or not,
// appended nodes of one literal or none, ORs and joined operators), as .bnet
// and SIF text with the function's own signs; the picture of the
// interactions with an edge of each sign, and the layout settings of large
// pictures; and a chain of appended nodes 10^5 deep, written without
// recursion.
#include <gtest/gtest.h>

#include <sstream>

#include "export/dot_layout.h"
#include "export/model_writers.h"
#include "network_rows.h"

namespace {

using gatekit_testing::network;

const char* const kBnetHead =
    "# Model written by Gatekit export from its AND-NOT network: every function is\n"
    "# the model's, with the network's intermediate nodes inlined.\n"
    "targets, factors\n";

model::NameMap namesAbc(std::size_t count) {
  model::NameMap map;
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
      // An inverted node of one literal is that literal complemented; a
      // literal of an inverted node reads its complement.
      {2, {"~2 *", "1"}, "A, B\nB, !A\n", "B\tactivates\tA\nA\tinhibits\tB\n"},
      // Nodes without literals: 1, and 0 when inverted.
      {2, {"", "*"}, "A, 1\nB, 0\n", ""},
      // A complemented AND is the OR of its complemented terms. The signs are
      // the function's: A is B whatever the text, and B is 0.
      {2, {"~3 2", "4 1", "1 ~2", "1 ~1"}, "A, (!A | B) & B\nB, A & !A & A\n", "B\tactivates\tA\n"},
      // An inverted AND of negated terms is the model's OR; a term that
      // always agrees with another is no regulator (B & !B | C is C).
      {3, {"~4 ~3 *", "", "", "2 ~2"}, "A, (B & !B) | C\nB, 1\nC, 1\n", "C\tactivates\tA\n"},
      // An OR in an OR and an AND in an AND join it.
      {3,
       {"4 ~3 *", "5 1", "", "~2 ~3", "2 3"},
       "A, B | C | C\nB, B & C & !A\nC, 1\n",
       "B\tactivates\tA\nC\tactivates\tA\nB\tactivates\tB\nC\tactivates\tB\nA\tinhibits\tB\n"},
      // A regulator whose effect depends on the state is dual: both lines.
      {3,
       {"~4 ~5 *", "", "", "2 ~3", "~2 3"},
       "A, (B & !C) | (!B & C)\nB, 1\nC, 1\n",
       "B\tactivates\tA\nB\tinhibits\tA\nC\tactivates\tA\nC\tinhibits\tA\n"},
      // Appended nodes of one literal are that literal, however many there are
      // in a row; an AND that stands alone needs no parentheses.
      {2,
       {"~3", "~5", "~4", "2 ~1", "~1 *"},
       "A, B & !A\nB, A\n",
       "B\tactivates\tA\nA\tinhibits\tA\nA\tactivates\tB\n"},
      // An inlined appended node without literals is the constant it holds.
      {1, {"~2 1", ""}, "A, 0 & A\n", ""},
      // An inverted appended node reads as its stored AND, like the others.
      {1, {"~2 *", "1 1 *"}, "A, !A & !A\n", "A\tinhibits\tA\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bnet);
    const results::AndNotNetwork net = network(c.initial, c.rows);
    const model::NameMap map = namesAbc(c.initial);
    std::ostringstream bnet, sif;
    exporting::writeBnetModel(bnet, net, map);
    exporting::writeSifModel(sif, net, map);
    EXPECT_EQ(bnet.str(), kBnetHead + std::string(c.bnet));
    EXPECT_EQ(sif.str(), c.sif);
  }
}

// The picture of the interactions: a model input, and edges of each sign.
TEST(ModelForm, DrawsTheInteractions) {
  const results::AndNotNetwork net = network(3, {"~4 ~5 *", "1", "2", "2 ~3", "~2 3"});
  model::NameMap map = namesAbc(3);
  map.freeInput[2] = true;
  std::ostringstream dot;
  exporting::writeDotModel(dot, net, map);
  EXPECT_EQ(dot.str(),
            "digraph model {\n"
            "  // the model's interactions: ellipse: model node; double ellipse: model input;\n"
            "  // green arrow: activates; red bar: inhibits; orange diamond: both (dual)\n"
            "  graph [nodesep=0.2, ranksep=0.35, outputorder=edgesfirst, pad=0.2];\n"
            "  node [fontname=\"Helvetica\", fontsize=11, margin=\"0.06,0.03\", height=0.3];\n"
            "  edge [arrowsize=0.7, penwidth=0.8];\n"
            "  \"A\" [shape=ellipse];\n"
            "  \"B\" [shape=ellipse];\n"
            "  \"C\" [shape=ellipse, peripheries=2];\n"
            "  \"B\" -> \"A\" [arrowhead=odiamond, color=darkorange2];\n"
            "  \"C\" -> \"A\" [arrowhead=odiamond, color=darkorange2];\n"
            "  \"A\" -> \"B\" [arrowhead=tee, color=firebrick];\n"
            "  \"B\" -> \"C\" [arrowhead=normal, color=forestgreen];\n"
            "}\n");
}

// Past kDotDetailedEdges edges, straight lines and a bounded layout search,
// nslimit being 3 * 10^5 iterations / edges / nodes, at least 0.001.
TEST(DotLayout, BoundsTheSearchOfLargePictures) {
  struct Case {
    std::size_t nodes, edges;
    const char* bound;  // what follows the graph's first attributes; "" for none
  };
  const Case cases[] = {
      {10, 400, ""},
      {1000, 2000, "nslimit=0.150"},
      {3, 401, "nslimit=249.376"},
      {100000, 100000, "nslimit=0.001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edges);
    const std::string expected =
        std::string("  graph [nodesep=0.2, ranksep=0.35, outputorder=edgesfirst, pad=0.2") +
        (*c.bound == 0
             ? ""
             : ",\n         splines=line, mclimit=0.1, remincross=false, searchsize=10, nslimit1=2,\n"
               "         " +
                   std::string(c.bound)) +
        "];\n"
        "  node [fontname=\"Helvetica\", fontsize=11, margin=\"0.06,0.03\", height=0.3];\n"
        "  edge [arrowsize=0.7, penwidth=0.8];\n";
    EXPECT_EQ(exporting::dotLayout(c.nodes, c.edges), expected);
  }
}

// Appended node k reads model node A and appended node k + 1, complemented:
// A's function nests 10^5 deep, alternating between OR and AND.
TEST(ModelForm, InlinesAChainFarDeeperThanRealNetworks) {
  const std::size_t depth = 100000;
  std::vector<std::string> rows{"~2"};
  std::string expected = "A, ";
  for (std::size_t k = 2; k <= depth; ++k) {
    rows.push_back("1 ~" + std::to_string(k + 1));
    expected += std::string(k > 2 ? "(" : "") + (k % 2 == 0 ? "!A | " : "A & ");
  }
  rows.push_back("1 1");
  expected += depth % 2 == 0 ? "(A & A)" : "(!A | !A)";
  expected += std::string(depth - 2, ')');
  const results::AndNotNetwork net = network(1, rows);
  std::ostringstream bnet;
  exporting::writeBnetModel(bnet, net, namesAbc(1));
  EXPECT_TRUE(bnet.str() == kBnetHead + expected + "\n") << bnet.str().substr(0, 200);
}

}  // namespace
