// Tests of the readers of Gatewright's report and tree log and of the name
// map: the network they build from a real run, and every inconsistency that
// must be turned away, with its exact message and place.
#include <gtest/gtest.h>

#include <sstream>

#include "gatekit/gatewright_output.h"
#include "gatekit/name_map.h"

namespace {

// Gatewright's output for the network x2 | x3, x1 & (x3 | x2), 0, x1 & x3.
const char* const kReport =
    "5\n8\n2 1 -1\n3 1 1\n1 2 -1\n5 2 -1\n1 4 -1\n3 4 -1\n3 5 1\n2 5 -1\n\n"
    "ZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n4\n\nINVERTED_NODES_BN\n1\n3\n";
// Line k holds the function of node k, and literals on the inverted nodes 1 and 3 are spelled s<k>
// instead of x<k>. Here s1 stands for !x1, so x2 | x3 becomes (~x2 & s3). Node 5 is appended to
// hold !(x3 | x2) as (s3 & ~x2), which lets node 2, x1 & (x3 | x2), be written (~s1 & ~x5). A ~ in
// the log goes with sign -1 on the matching edge line.
const char* const kLog = "(~x2 & s3)\n(~s1 & ~x5)\n0\n(~s1 & ~s3)\n(s3 & ~x2)\n";

// "ok" or "report:LINE: message" / "log:LINE:COLUMN: message".
std::string readBoth(const std::string& reportText, const std::string& logText,
                     AndNotNetwork* network = nullptr) {
  std::istringstream reportIn(reportText), logIn(logText);
  GatewrightReport report;
  ReadFailure failure;
  // The report has to be read first, because the log is checked against its node count, edge lines
  // and inverted nodes. A broken report therefore hides whatever is wrong in the log.
  if (!readGatewrightReport(reportIn, report, failure)) return locate("report", failure);
  AndNotNetwork local;
  // A test that only wants the message passes no network, and the result then goes into the local
  // one.
  if (!readTreeLog(logIn, report, network ? *network : local, failure))
    return locate("log", failure);
  return "ok";
}

// Writes one line per node, with numbers shifted from the 0-based storage to the 1-based ones of
// the report. A '*' marks an inverted node, and literals keep their stored order, so the expected
// text also pins that order. A literal on an inverted node refers to its s form: "1*: ~2 3" is s1
// = ~x2 & s3.
std::string render(const AndNotNetwork& network) {
  std::string text;
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    text += std::to_string(node + 1) + (network.inverted[node] ? "*:" : ":");
    for (auto l = network.literalsBegin(node); l != network.literalsEnd(node); ++l)
      text += std::string(" ") + (l->complemented ? "~" : "") + std::to_string(l->node + 1);
    text += "\n";
  }
  return text;
}

TEST(GatewrightOutput, ReadsReportAndLogOfARun) {
  AndNotNetwork network;
  // ASSERT rather than EXPECT, so that a failed read ends the test before the network is
  // inspected.
  ASSERT_EQ(readBoth(kReport, kLog, &network), "ok");
  EXPECT_EQ(network.initialCount, 4u);
  EXPECT_EQ(render(network), "1*: ~2 3\n2: ~1 ~5\n3*:\n4: ~1 ~3\n5: 3 ~2\n");
  // Entries are 0-based, unlike the rendered text: 4 is node 5, the one node beyond the initial
  // four.
  EXPECT_EQ(network.appendedOrder, std::vector<std::uint32_t>{4});
}

TEST(GatewrightOutput, OrdersAppendedNodesAfterWhatTheyRead) {
  // Appended node 2 reads appended node 3, which reads appended node 4.
  const std::string report =
      "4\n3\n2 1 1\n3 2 -1\n4 3 1\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n1\n\n"
      "INVERTED_NODES_BN\n";
  AndNotNetwork network;
  ASSERT_EQ(readBoth(report, "x2\n~x3\nx4\n0\n", &network), "ok");
  // Nodes 4, 3, 2 as 0-based indices, the reverse of their numbering, so plain ascending order
  // would fail here.
  EXPECT_EQ(network.appendedOrder, (std::vector<std::uint32_t>{3, 2, 1}));
}

TEST(GatewrightOutput, RejectsInconsistentFiles) {
  struct Broken {
    std::string report;
    std::string log;
    const char* expected;
  };
  const std::string r = kReport;
  // Changes the first occurrence only, in a copy, so `from` must be long enough to hit the
  // intended place: "_BN\n4\n" rather than "4\n". If `from` is absent, find gives npos and replace
  // throws std::out_of_range.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  // Most rows spoil one spot of the valid pair, so the message can be traced to that change.
  // Swapping the literals of node 4 keeps the AND's value but is still refused, as literals must
  // follow the order of the edge lines. A wrong line count belongs to no single line, so its
  // message has no line number.
  const Broken cases[] = {
      {"", kLog, "report:1: expected the number of nodes, but the file ends"},
      {replaced(r, "5\n8\n", "5\n9\n"), kLog,
       "report:2: the report announces 9 edges but holds 8 edge lines"},
      {replaced(r, "3 5 1\n", "3 5 +1\n"), kLog,
       "report:9: expected an edge line 'source target sign' but found '3 5 +1'"},
      {replaced(r, "3 5 1\n", "6 5 1\n"), kLog,
       "report:9: node 6 is outside the network's nodes 1..5"},
      {replaced(r, "5 2 -1\n1 4 -1\n", "1 4 -1\n5 2 -1\n"), kLog,
       "report:7: edge lines are not ordered by target node"},
      {replaced(r, "ZERO_NODES", "ZERO NODES"), kLog, "report:12: expected the line 'ZERO_NODES'"},
      {replaced(r, "_BN\n4\n", "_BN\n6\n"), kLog,
       "report:15: the initial node count 6 exceeds the node count 5"},
      {replaced(r, "1\n3\n", "3\n1\n"), kLog, "report:19: inverted nodes are not increasing"},
      {r + "\n", kLog, "report:20: unexpected text after the inverted nodes"},
      {r.substr(0, r.find("INVERTED")), kLog,
       "report:17: expected the line 'INVERTED_NODES_BN', but the file ends"},
      {r, replaced(kLog, "(s3 & ~x2)\n", ""),
       "log: the log has 4 lines but the report announces 5 nodes"},
      {r, std::string(kLog) + "0\n", "log: the log has 6 lines but the report announces 5 nodes"},
      {r, replaced(kLog, "(~s1 & ~s3)", "(~s3 & ~s1)"),
       "log:4: the function of node 4 does not match the report's edge lines for that node"},
      {r, replaced(kLog, "(~s1 & ~s3)", "~s1"),
       "log:4: the function of node 4 does not match the report's edge lines for that node"},
      {r, replaced(kLog, "(~x2 & s3)", "(~x2 | s3)"), "log:1:6: the function is not an AND of literals"},
      {r, replaced(kLog, "(~x2 & s3)", "(~x2 & x3)"),
       "log:1:8: literal 'x3' does not fit the report, where the node is inverted"},
      {r, replaced(kLog, "(~x2 & s3)", "(~x9 & s3)"),
       "log:1:2: node 9 is outside the network's nodes 1..5"},
      {r, replaced(kLog, "(~x2 & s3)", "(~x2 & s3"),
       "log:1:10: expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 "
       "but found the end of the line"},
      {r, replaced(kLog, "(~x2 & s3)", "(~x2 & 0)"),
       "log:1:8: expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 "
       "but found '0'"},
      // Appended node 2 reads itself.
      {"2\n2\n2 1 1\n2 2 1\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n1\n\nINVERTED_NODES_BN\n",
       "x2\nx2\n", "log:2: appended node 2 depends on itself"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(readBoth(c.report, c.log), c.expected);
  }
}

TEST(NameMap, RejectsRowsThatDoNotFit) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "map:1: expected the header 'node<TAB>name<TAB>kind'"},
      {"node name kind\n", "map:1: expected the header 'node<TAB>name<TAB>kind'"},
      {"node\tname\tkind\n1\tA\n", "map:2: expected 'node<TAB>name<TAB>kind'"},
      {"node\tname\tkind\n1\tA\tdefined\n3\tB\tinput\n", "map:3: expected node number 2 but found '3'"},
      {"node\tname\tkind\n1\tA-B\tdefined\n",
       "map:2: 'A-B' is not a name (letters, digits and '_', not starting with a digit)"},
      {"node\tname\tkind\n1\tA\tdefined\n2\tA\tinput\n",
       "map:3: 'A' already names the node in line 2"},
      {"node\tname\tkind\n1\tA\tfree\n", "map:2: kind must be 'defined' or 'input', not 'free'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::istringstream in(c.first);
    NameMap map;
    ReadFailure failure;
    // A map accepted by mistake ends the test here, since there would be no failure to locate.
    ASSERT_FALSE(readNameMap(in, map, failure));
    EXPECT_EQ(locate("map", failure), c.second);
  }
}

}  // namespace
