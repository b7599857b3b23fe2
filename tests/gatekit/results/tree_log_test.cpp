// Tests of the reader of Gatewright's tree log against its report: the
// network it builds from a real run, the order of the appended nodes, and
// every fault, read with both strictnesses side by side, with the exact
// message and place each caller has always written (export: strict, check:
// lenient; a lenient mismatch with the edges is a fault of the report).
#include <gtest/gtest.h>

#include <string>

#include "results/report.h"
#include "results/tree_log.h"

namespace {

// Gatewright's output for the network x2 | x3, x1 & (x3 | x2), 0, x1 & x3.
const char* const kReport =
    "5\n8\n2 1 -1\n3 1 1\n1 2 -1\n5 2 -1\n1 4 -1\n3 4 -1\n3 5 1\n2 5 -1\n\n"
    "ZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n4\n\nINVERTED_NODES_BN\n1\n3\n";
const char* const kLog = "(~x2 & s3)\n(~s1 & ~x5)\n0\n(~s1 & ~s3)\n(s3 & ~x2)\n";

// Checks with EXPECT because an ASSERT needs a function that returns void. A report that fails to
// read therefore marks the test as failed, but the caller still goes on with what was filled in.
results::GatewrightReport reportOf(const std::string& text) {
  results::GatewrightReport report;
  reading::ReadFailure failure;
  EXPECT_TRUE(results::readGatewrightReport(reading::TextFile{"report", text}, results::Strictness::Lenient,
                                            report, failure))
      << reading::locate(failure);
  return report;
}

// "ok", or the located failure.
std::string readLog(const std::string& reportText, const std::string& logText,
                    results::Strictness strictness) {
  // The report is read leniently for both strictnesses, so the strictness under test applies to
  // the log alone.
  const results::GatewrightReport report = reportOf(reportText);
  reading::ReadFailure failure;
  // The strict reading goes through readAndNotNetwork, which takes no strictness and also orders
  // the appended nodes. That is why a loop among them is a fault here but passes in the lenient
  // branch below.
  if (strictness == results::Strictness::Strict) {
    results::AndNotNetwork network;
    return results::readAndNotNetwork(reading::TextFile{"log", logText}, report, network, failure)
               ? "ok"
               : reading::locate(failure);
  }
  results::TreeLog treeLog;
  return results::readTreeLog(reading::TextFile{"log", logText}, report, strictness, treeLog, failure)
             ? "ok"
             : reading::locate(failure);
}

// Writes one line per node, with "*" after the number of an inverted node and "~" before a
// complemented literal. Node indices are 0-based in the network and printed as 1-based, to match
// the numbers in the log.
std::string render(const results::AndNotNetwork& network) {
  std::string text;
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    text += std::to_string(node + 1) + (network.inverted[node] ? "*:" : ":");
    // An empty range is valid: node 3 has no literals and is rendered as "3*:".
    for (auto l = network.literalsBegin(node); l != network.literalsEnd(node); ++l)
      text += std::string(" ") + (l->complemented ? "~" : "") + std::to_string(l->node + 1);
    text += "\n";
  }
  return text;
}

TEST(TreeLog, ReadsTheNetworkOfARun) {
  results::AndNotNetwork network;
  reading::ReadFailure failure;
  ASSERT_TRUE(results::readAndNotNetwork(reading::TextFile{"log", kLog}, reportOf(kReport), network, failure))
      << reading::locate(failure);
  EXPECT_EQ(network.initialCount, 4u);
  // Literals keep the order of the log, so node 5 reads "3 ~2" and not the sorted "~2 3".
  EXPECT_EQ(render(network), "1*: ~2 3\n2: ~1 ~5\n3*:\n4: ~1 ~3\n5: 3 ~2\n");
  // Nodes beyond the initial count of 4 are the appended ones. That leaves node 5, which is index
  // 4.
  EXPECT_EQ(network.appendedOrder, std::vector<std::uint32_t>{4});
  results::TreeLog treeLog;
  ASSERT_TRUE(results::readTreeLog(reading::TextFile{"log", kLog}, reportOf(kReport),
                                   results::Strictness::Lenient, treeLog, failure))
      << reading::locate(failure);
  // The flag follows the 0 written in the log, so node 3 is marked constant although it is also
  // inverted.
  EXPECT_EQ(treeLog.constant, (std::vector<bool>{false, false, true, false, false}));
}

// Both files get CR LF here, because the log is checked against the report and a stray CR in
// either would spoil the match. The rendered network has to equal the one read with plain LF.
TEST(TreeLog, ReadsCrLfLineEndsAsLineEnds) {
  std::string report, log;
  for (const char c : std::string(kReport)) report += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const char c : std::string(kLog)) log += c == '\n' ? std::string("\r\n") : std::string(1, c);
  results::AndNotNetwork network;
  reading::ReadFailure failure;
  ASSERT_TRUE(results::readAndNotNetwork(reading::TextFile{"log", log}, reportOf(report), network, failure))
      << reading::locate(failure);
  EXPECT_EQ(render(network), "1*: ~2 3\n2: ~1 ~5\n3*:\n4: ~1 ~3\n5: 3 ~2\n");
  EXPECT_EQ(readLog(report, log, results::Strictness::Lenient), "ok");
}

TEST(TreeLog, OrdersAppendedNodesAfterWhatTheyRead) {
  // Appended node 2 reads appended node 3, which reads appended node 4.
  const std::string report =
      "4\n3\n2 1 1\n3 2 -1\n4 3 1\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n1\n\n"
      "INVERTED_NODES_BN\n";
  results::AndNotNetwork network;
  reading::ReadFailure failure;
  ASSERT_TRUE(results::readAndNotNetwork(reading::TextFile{"log", "x2\n~x3\nx4\n0\n"}, reportOf(report),
                                         network, failure))
      << reading::locate(failure);
  // These are 0-based indices, so the order is nodes 4, 3, 2, with what a node reads placed before
  // it. Node 1 reads node 2 but is an initial node, so it has no place in this order.
  EXPECT_EQ(network.appendedOrder, (std::vector<std::uint32_t>{3, 2, 1}));
  results::TreeLog treeLog;
  ASSERT_TRUE(results::readTreeLog(reading::TextFile{"log", "x2\n~x3\nx4\n0\n"}, reportOf(report),
                                   results::Strictness::Lenient, treeLog, failure));
  // Reads are counted from the first appended node, so 0, 1 and 2 stand for nodes 2, 3 and 4. Node
  // 2 reads position 1 and node 3 reads position 2; the read of initial node 1 is left out.
  EXPECT_EQ(treeLog.appendedReads.reads, (std::vector<std::uint32_t>{1, 2}));
  // The reads of position i run from begin[i] up to begin[i + 1], which takes one entry more than
  // there are appended nodes. The last two entries are equal because node 4 reads nothing.
  EXPECT_EQ(treeLog.appendedReads.begin, (std::vector<std::size_t>{0, 1, 2, 2}));
}

TEST(TreeLog, RejectsFaultsAsEachCallerWordsThem) {
  struct Case {
    std::string report;
    std::string log;
    const char* strict;
    const char* lenient;
  };
  const std::string r = kReport, l = kLog;
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const Case cases[] = {
      {r, replaced(l, "(s3 & ~x2)\n", ""), "log: the log has 4 lines but the report announces 5 nodes",
       "log: 4 lines, but the report counts 5 nodes"},
      {r, l + "0\n", "log: the log has 6 lines but the report announces 5 nodes",
       "log: 6 lines, but the report counts 5 nodes"},
      {r, replaced(l, "(~s1 & ~s3)", "(~s3 & ~s1)"),
       "log:4: the function of node 4 does not match the report's edge lines for that node",
       "report:7: the log gives the edge '3 4 -1' here (node 4, literal ~s3)"},
      {r, replaced(l, "(~s1 & ~s3)", "~s1"),
       "log:4: the function of node 4 does not match the report's edge lines for that node",
       "report:8: the log gives the edge '3 5 1' here (node 5, literal s3)"},
      {r, replaced(l, "(s3 & ~x2)", "(s3 & (~x2 & s1))"),
       "log:5: the function of node 5 does not match the report's edge lines for that node",
       "report: the log has more edges than the report lists: the next is '1 5 1' (node 5, literal s1)"},
      {r, replaced(l, "(s3 & ~x2)", "s3"),
       "log:5: the function of node 5 does not match the report's edge lines for that node",
       "report:10: an edge that the log does not have (it has 7)"},
      {r, replaced(l, "(~x2 & s3)", "(~x2 | s3)"), "log:1:6: the function is not an AND of literals",
       "log:1: an OR: the function is not an AND of literals"},
      {r, replaced(l, "(~x2 & s3)", "(~x9 & s3)"), "log:1:2: node 9 is outside the network's nodes 1..5",
       "report:3: the log gives the edge '9 1 -1' here (node 1, literal ~x9)"},
      {r, replaced(l, "(~x2 & s3)", "(~x2 & s3"),
       "log:1:10: expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 "
       "but found the end of the line",
       "log:1: column 10: expected )"},
      {r, replaced(l, "(~x2 & s3)", "(~x2 & 0)"),
       "log:1:8: expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 "
       "but found '0'",
       "report:4: the log gives the edge '1 2 -1' here (node 2, literal ~s1)"},
      {r, replaced(l, "0\n", "1\n"),
       "log:3:1: expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 "
       "but found '1'",
       "log:3: a node without inputs is written 0"},
      // A byte outside printable ASCII is shown escaped.
      {r, replaced(l, "0\n", "\xC3\xA9\n"),
       "log:3:1: expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 "
       "but found '\\xC3'",
       "log:3: column 1: expected a literal or ("},
      // Faults that only one reading sees: the letter of an inverted node,
      // and appended nodes in a loop (the lenient reading's caller orders them).
      {r, replaced(l, "(~x2 & s3)", "(~x2 & x3)"),
       "log:1:8: literal 'x3' does not fit the report, where the node is inverted", "ok"},
      {"2\n2\n2 1 1\n2 2 1\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n1\n\nINVERTED_NODES_BN\n",
       "x2\nx2\n", "log:2: appended node 2 depends on itself", "ok"},
  };
  // The reports in these cases all pass the lenient reading inside readLog, so a message that
  // starts with "report:" still comes from comparing the log with the edges.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    EXPECT_EQ(readLog(c.report, c.log, results::Strictness::Strict), c.strict);
    EXPECT_EQ(readLog(c.report, c.log, results::Strictness::Lenient), c.lenient);
  }
}

}  // namespace
