// Tests of the reader of Gatewright's report: every fault, read with both
// strictnesses side by side, with the exact message each caller has always
// written (export: strict, check: lenient), and the faults that only the
// strict reading turns away.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "results/report.h"

namespace {

// Gatewright's report for the network x2 | x3, x1 & (x3 | x2), 0, x1 & x3.
const char* const kReport =
    "5\n8\n2 1 -1\n3 1 1\n1 2 -1\n5 2 -1\n1 4 -1\n3 4 -1\n3 5 1\n2 5 -1\n\n"
    "ZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n4\n\nINVERTED_NODES_BN\n1\n3\n";

// "ok", or the located failure.
std::string read(const std::string& text, results::Strictness strictness) {
  results::GatewrightReport report;
  reading::ReadFailure failure;
  // The file name travels inside the TextFile, so failure.file needs no value here and the located
  // messages still begin with "report:".
  if (!results::readGatewrightReport(reading::TextFile{"report", text}, strictness, report, failure))
    return reading::locate(failure);
  return "ok";
}

// Takes the text by value, so the caller's copy stays intact for the next case. Only the first
// occurrence changes, and from must occur in the text: otherwise find gives npos and replace
// throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// `text` with CR LF line ends.
std::string withCrLf(const std::string& text) {
  std::string crlf;
  // Both branches build a std::string because the two operands of the conditional need a common
  // type.
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

TEST(Report, ReadsTheSectionsOfARun) {
  // Strictness and line ends are crossed, since a well-formed report must give the same result in
  // all four readings.
  const std::pair<results::Strictness, std::string> readings[] = {
      {results::Strictness::Strict, kReport},
      {results::Strictness::Lenient, kReport},
      {results::Strictness::Strict, withCrLf(kReport)},
      {results::Strictness::Lenient, withCrLf(kReport)}};
  for (const auto& [strictness, text] : readings) {
    SCOPED_TRACE(text);
    results::GatewrightReport report;
    reading::ReadFailure failure;
    ASSERT_TRUE(results::readGatewrightReport(reading::TextFile{"report", text}, strictness, report, failure))
        << reading::locate(failure);
    EXPECT_EQ(report.nodeCount, 5u);
    EXPECT_EQ(report.initialCount, 4u);
    // Entry i stands for node i + 1, so the listed nodes 1 and 3 set entries 0 and 2. The vector
    // covers all 5 nodes, not just the 4 initial ones.
    EXPECT_EQ(report.inverted, (std::vector<bool>{true, false, true, false, false}));
    std::string edges;
    // Edges keep the order and the 1-based node numbers of the report. The sign -1 becomes
    // inhibits, so the line "2 1 -1" is rendered as "2>1-" and "3 1 1" as "3>1+".
    for (const results::ReportEdge& edge : report.edges)
      edges +=
          std::to_string(edge.source) + ">" + std::to_string(edge.target) + (edge.inhibits ? "- " : "+ ");
    EXPECT_EQ(edges, "2>1- 3>1+ 1>2- 5>2- 1>4- 3>4- 3>5+ 2>5- ");
  }
}

TEST(Report, RejectsFaultsAsEachCallerWordsThem) {
  struct Case {
    std::string text;
    const char* strict;
    const char* lenient;
  };
  const std::string r = kReport;
  const Case cases[] = {
      {"", "report:1: expected the number of nodes, but the file ends", "report: ends before the node count"},
      {replaced(r, "5\n8\n", "x\n8\n"), "report:1: expected the number of nodes",
       "report:1: expected the node count, found 'x'"},
      {replaced(r, "5\n8\n", "5\n-1\n"), "report:2: expected the number of edges",
       "report:2: expected the edge count, found '-1'"},
      {replaced(r, "5\n8\n", "5\n9\n"), "report:2: the report announces 9 edges but holds 8 edge lines",
       "report:11: expected an edge line 'source target sign', found ''"},
      {replaced(r, "5\n8\n", "5\n7\n"), "report:2: the report announces 7 edges but holds 8 edge lines",
       "report:10: expected '', found '2 5 -1'"},
      {replaced(r, "3 5 1\n", "3 5 +1\n"),
       "report:9: expected an edge line 'source target sign' but found '3 5 +1'",
       "report:9: expected an edge line 'source target sign', found '3 5 +1'"},
      {r.substr(0, r.find("\nZERO")), "report:11: expected an empty line, but the file ends",
       "report:10: ends before ''"},
      {replaced(r, "ZERO_NODES", "ZERO NODES"), "report:12: expected the line 'ZERO_NODES'",
       "report:12: expected 'ZERO_NODES', found 'ZERO NODES'"},
      {r.substr(0, r.find("4\n\nINV")), "report:15: expected the initial number of nodes, but the file ends",
       "report:14: ends before the initial node count"},
      {replaced(r, "_BN\n4\n", "_BN\n6\n"), "report:15: the initial node count 6 exceeds the node count 5",
       "report: the initial node count is larger than the node count"},
      {r.substr(0, r.find("INVERTED")), "report:17: expected the line 'INVERTED_NODES_BN', but the file ends",
       "report:16: ends before 'INVERTED_NODES_BN'"},
      {replaced(r, "1\n3\n", "3\n1\n"), "report:19: inverted nodes are not increasing",
       "report:19: the inverted nodes are not increasing"},
      {replaced(r, "1\n3\n", "1\n7\n"), "report:19: node 7 is outside the network's nodes 1..5",
       "report:19: inverted node 7 is not a node of the report"},
      {r + "\n", "report:20: unexpected text after the inverted nodes",
       "report:20: expected an inverted node, found ''"},
      // A byte outside printable ASCII is shown escaped; a CR alone ends no line.
      {replaced(r, "ZERO_NODES", std::string("ZERO_NODES\x7F\0", 12)),
       "report:12: expected the line 'ZERO_NODES'",
       "report:12: expected 'ZERO_NODES', found 'ZERO_NODES\\x7F\\x00'"},
      {replaced(r, "5\n8\n", "5\r8\n"), "report:1: expected the number of nodes",
       "report:1: expected the node count, found '5\\r8'"},
      // Faults that only one reading sees.
      {replaced(r, "3 5 1\n", "6 5 1\n"), "report:9: node 6 is outside the network's nodes 1..5", "ok"},
      {replaced(r, "3 5 1\n", "-3 5 1\n"),
       "report:9: expected an edge line 'source target sign' but found '-3 5 1'", "ok"},
      {replaced(r, "5 2 -1\n1 4 -1\n", "1 4 -1\n5 2 -1\n"),
       "report:7: edge lines are not ordered by target node", "ok"},
      {r.substr(0, r.size() - 1), "ok", "report:19: the last line has no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both checks are EXPECT, so a wrong strict message does not hide the lenient one. The
    // std::string on the left makes this a comparison of contents, not of pointers.
    EXPECT_EQ(read(c.text, results::Strictness::Strict), c.strict);
    EXPECT_EQ(read(c.text, results::Strictness::Lenient), c.lenient);
  }
}

}  // namespace
