// Tests of `Gatekit check NETWORK REPORT LOG`: faults planted into a proven
// output are caught with the node named; inconsistent or malformed reports and
// logs are refused with a located message; the reading rules (constants,
// letters, free inputs, references beyond the network) hold on whole runs of
// the network builder, and random and deep networks are proven.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "check_support.h"
#include "runtime/large_stack.h"

using namespace check_testing;

namespace {

// Node 2 needs the appended node 6, nodes 1 and 3 are inverted, node 5 is the
// constant 1. Report and log:
//   6 / 8 / 2 1 -1 / 3 1 1 / 1 2 -1 / 6 2 -1 / 1 4 -1 / 3 4 -1 / 3 6 1 / 2 6 -1 / ... / 1 / 3
//   (~x2 & s3) / (~s1 & ~x6) / 0 / (~s1 & ~s3) / 0 / (s3 & ~x2)
const char* const kNetwork = "x2 | x3\nx1 & (x3 | x2)\n0\nx1 & x3\n1\n";

struct Base {
  std::string report;
  std::string log;
};

Base base() {
  const BuilderRun run = build(kNetwork);
  return {run.report, run.log};
}

TEST(CheckNetwork, ProvesTheBuildersOutput) {
  const Base b = base();
  EXPECT_EQ(b.log, "(~x2 & s3)\n(~s1 & ~x6)\n0\n(~s1 & ~s3)\n0\n(s3 & ~x2)\n");
  const CheckResult result = checkNetworkTexts(kNetwork, b.report, b.log);
  EXPECT_EQ(result.outcome, check::CheckOutcome::Proven) << result.out << result.refusal;
  EXPECT_EQ(result.out, "proven: 5 nodes equal their network functions (1 appended nodes expanded)\n");
  EXPECT_EQ(result.refusal, "");
}

struct PlantedFault {
  const char* name;
  std::vector<std::pair<std::size_t, const char*>> reportLines;  // replaced lines
  std::vector<std::pair<std::size_t, const char*>> logLines;
  std::vector<std::string> headings;
};

TEST(CheckNetwork, CatchesPlantedFaultsWithTheNodeNamed) {
  const PlantedFault faults[] = {
      {"edge sign flipped in report and log", {{3, "2 1 1"}}, {{1, "(x2 & s3)"}}, {"node 1 differs"}},
      // node 4 keeps ~s1 only: the report drops its edge 3 4 -1 and counts 7
      {"literal dropped", {{2, "7"}, {8, nullptr}}, {{4, "~s1"}}, {"node 4 differs"}},
      // node 2 listed instead of node 1: node 1 computes its complement
      // unlisted, node 2 its function listed, and node 4 reads s1 as x1
      {"inverted flag moved", {{18, "2"}}, {}, {"node 1 differs", "node 2 differs", "node 4 differs"}},
      // only node 2 reads the appended node
      {"appended node's function changed", {{10, "2 6 1"}}, {{6, "(s3 & x2)"}}, {"node 2 differs"}},
      // node 5, the constant 1, listed instead of node 3, the constant 0
      {"constant nodes swapped",
       {{19, "5"}},
       {},
       {"node 1 differs", "node 2 differs", "node 3 differs", "node 4 differs", "node 5 differs"}},
  };
  const Base b = base();
  for (const PlantedFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    std::string report = b.report, log = b.log;
    // replace from the bottom up, so that a removed line moves no later one
    for (auto at = fault.reportLines.rbegin(); at != fault.reportLines.rend(); ++at)
      report = at->second ? replaceLine(report, at->first, at->second) : removeLine(report, at->first);
    for (const auto& [number, line] : fault.logLines) log = replaceLine(log, number, line);
    const CheckResult result = checkNetworkTexts(kNetwork, report, log);
    EXPECT_EQ(result.outcome, check::CheckOutcome::Different) << result.refusal;
    EXPECT_EQ(differenceHeadings(result.out), fault.headings) << result.out;
    EXPECT_EQ(result.refusal, "");
  }
}

TEST(CheckNetwork, ShowsBothFunctionsAndACounterexample) {
  const Base b = base();
  const CheckResult result =
      checkNetworkTexts(kNetwork, replaceLine(b.report, 10, "2 6 1"), replaceLine(b.log, 6, "(s3 & x2)"));
  const std::vector<std::string> lines = outputLines(result.out);
  ASSERT_EQ(lines.size(), 7u) << result.out;
  EXPECT_EQ(lines[0], "node 2 differs");
  EXPECT_EQ(lines[1], "  network:        x1 & (x3 | x2)");
  EXPECT_EQ(lines[2], "  log:            (~s1 & ~x6)");
  EXPECT_EQ(lines[3], "  inverted:       no");
  // the assignment is the solver's choice: it must be a real counterexample
  std::map<std::string, bool> v = assignment(lines[4], "  counterexample:");
  const std::map<std::string, bool> appended = assignment(lines[5], "  appended nodes:");
  ASSERT_EQ(v.size(), 3u) << lines[4];
  ASSERT_EQ(appended.size(), 1u) << lines[5];
  v["s1"] = !v["x1"];  // node 1 is inverted
  v["s3"] = !v["x3"];
  v["x6"] = valueOf("(s3 & x2)", v);
  EXPECT_EQ(appended.at("x6"), v["x6"]);
  const bool network = valueOf("x1 & (x3 | x2)", v);
  const bool log = valueOf("(~s1 & ~x6)", v);
  EXPECT_NE(network, log);
  EXPECT_EQ(lines[6], std::string("  the network gives ") + (network ? "1" : "0") + ", the log " +
                          (log ? "1" : "0") + ", where it should give " + (network ? "1" : "0"));
}

TEST(CheckNetwork, RefusesAReportThatDisagreesWithTheLog) {
  struct Case {
    const char* name;
    std::size_t reportLine;  // 0: report unchanged
    const char* reportText;  // nullptr removes the line
    std::size_t logLine;     // 0: log unchanged
    const char* logText;
    const char* refusal;
  };
  const Case cases[] = {
      {"sign flipped in the report only", 3, "2 1 1", 0, nullptr,
       "report.txt:3: the log gives the edge '2 1 -1' here (node 1, literal ~x2)"},
      {"source changed", 4, "4 1 1", 0, nullptr,
       "report.txt:4: the log gives the edge '3 1 1' here (node 1, literal s3)"},
      {"literal dropped in the log only", 0, nullptr, 4, "~s1",
       "report.txt:8: the log gives the edge '3 6 1' here (node 6, literal s3)"},
      {"a literal more in the log", 0, nullptr, 6, "(s3 & (~x2 & x1))",
       "report.txt: the log has more edges than the report lists: the next is '1 6 1' (node 6, "
       "literal x1)"},
      {"edge count too large", 2, "9", 0, nullptr,
       "report.txt:11: expected an edge line 'source target sign', found ''"},
      {"node count too large", 1, "7", 0, nullptr, "Gatewright.log: 6 lines, but the report counts 7 nodes"},
      {"initial count too small", 15, "4", 0, nullptr,
       "network.txt: 5 functions, but the report's initial node count is 4"},
      {"inverted nodes out of order", 18, "3", 0, nullptr,
       "report.txt:19: the inverted nodes are not increasing"},
      {"inverted node beyond the nodes", 19, "7", 0, nullptr,
       "report.txt:19: inverted node 7 is not a node of the report"},
      {"section name", 12, "ZERO", 0, nullptr, "report.txt:12: expected 'ZERO_NODES', found 'ZERO'"},
      {"malformed log line", 0, nullptr, 1, "(~x2 & s3", "Gatewright.log:1: column 10: expected )"},
      {"an OR in the log", 0, nullptr, 1, "(~x2 | s3)",
       "Gatewright.log:1: an OR: the function is not an AND of literals"},
      {"constant written 1", 0, nullptr, 3, "1", "Gatewright.log:3: a node without inputs is written 0"},
      {"appended node reads itself", 10, "6 6 -1", 6, "(s3 & ~x6)",
       "Gatewright.log: the appended nodes read each other in a loop: node 6 -> node 6"},
  };
  const Base b = base();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string report = b.report, log = b.log;
    if (c.reportLine != 0)
      report =
          c.reportText ? replaceLine(report, c.reportLine, c.reportText) : removeLine(report, c.reportLine);
    if (c.logLine != 0) log = replaceLine(log, c.logLine, c.logText);
    const CheckResult result = checkNetworkTexts(kNetwork, report, log);
    EXPECT_EQ(result.outcome, check::CheckOutcome::Refused);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_EQ(result.out, "");
  }
}

// Whole runs of the network builder that must be proven: each row pins one
// reading rule of the check.
TEST(CheckNetwork, ProvesTheReadingRulesOnBuilderRuns) {
  const char* const networks[] = {
      // constants, complemented ones too: a NOT over a one-character name is
      // ignored as the builder ignores it
      "0\n1\n!0\n!1\na\nx1 & x5\n",
      // a one-character name inside a function is a free input of its own
      "x1 & 0\nx2 | 1\n1 & x2 & 0\n",
      // the letter is not read: s2 names node 2, inverted or not
      "s2 & x1\nx1\nx1 | s2 | y3\n",
      // numbers naming no node (0, or beyond the nodes) are free inputs by name
      "x1 & y9\nx0 | a\nx7 | x1\nx4294967297 & x_2\n",
      // nodes that read themselves, directly and through appended nodes
      "x1 | x2\nx2 & (x1 | x2)\n",
      // NOTs over operators, pushed down by the builder
      "!(x1 & !(x2 | !x3))\n!!x1 | !(x2 & x3)\n!(x1 | (x2 & !x3))\n",
  };
  for (const char* network : networks) {
    SCOPED_TRACE(network);
    const BuilderRun run = build(network);
    const CheckResult result = checkNetworkTexts(network, run.report, run.log);
    EXPECT_EQ(result.outcome, check::CheckOutcome::Proven) << result.out << result.refusal;
  }
}

// A network that reads x3 while it has only two functions: the builder's
// appended node 3 takes that name over, so the output cannot keep them apart.
TEST(CheckNetwork, ReportsAReferenceBeyondTheNetworkThatAnAppendedNodeTakesOver) {
  const char* const network = "x1 & (x2 | x3)\nx2\n";
  const BuilderRun run = build(network);
  ASSERT_EQ(run.log, "(x1 & ~x3)\nx2\n(~x2 & ~x3)\n");
  const CheckResult result = checkNetworkTexts(network, run.report, run.log);
  EXPECT_EQ(result.outcome, check::CheckOutcome::Different);
  EXPECT_EQ(result.out,
            "node 1 reads x3, which names no node of the network's 2; in the log that number is an "
            "appended node, so the reference is not kept apart\n");
}

TEST(CheckNetwork, ProvesRandomNetworks) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string network = randomNetwork(seed, 30, 5);
    const BuilderRun run = build(network);
    const CheckResult result = checkNetworkTexts(network, run.report, run.log);
    EXPECT_EQ(result.outcome, check::CheckOutcome::Proven) << network << result.out << result.refusal;
  }
}

// The same logs rebuilt right-deep: hashing settles none of the nodes with
// three literals or more, the solver proves them, and still finds a planted
// fault among them.
TEST(CheckNetwork, ProvesWhatHashingCannotSettle) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string network = randomNetwork(seed, 30, 5);
    const BuilderRun run = build(network);
    const std::string log = rightDeep(run.log);
    ASSERT_NE(log, run.log);
    const CheckResult result = checkNetworkTexts(network, run.report, log);
    EXPECT_EQ(result.outcome, check::CheckOutcome::Proven) << network << log << result.out << result.refusal;
  }
  const char* const network = "x1 & x2 & !x3 & x4\nx1 | x2 | x3\nx1\nx2\n";
  const BuilderRun run = build(network);
  EXPECT_EQ(rightDeep(run.log), "(x1 & (~s2 & (~x3 & x4)))\n(~x1 & (s2 & ~x3))\nx1\n~s2\n");
  const std::string faulty = replaceLine(rightDeep(run.log), 1, "(x1 & (~s2 & (x3 & x4)))");
  const CheckResult result = checkNetworkTexts(network, replaceLine(run.report, 5, "3 1 1"), faulty);
  EXPECT_EQ(result.outcome, check::CheckOutcome::Different) << result.refusal;
  EXPECT_EQ(differenceHeadings(result.out), std::vector<std::string>{"node 1 differs"});
}

// 10^5 literals in one OR-only line and an alternation of ANDs and ORs 10^4
// deep, which the builder splits into 5 * 10^3 appended nodes. On the large
// stack, as Gatekit runs its commands: the parser and the encoding of input
// lines recurse over the height.
TEST(CheckNetwork, ProvesDeepLines) {
  std::string wide = "x2";
  for (int i = 0; i < 100000; ++i) wide += " | x" + std::to_string(i % 2 + 1);
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "x" + std::to_string(i % 2 + 1) + (i % 2 ? " | (" : " & (");
  deep += "x1" + std::string(10000, ')');
  const std::string network = wide + "\n" + deep + "\n";
  const int status = runtime::runOnLargeStack("check_tests", [&] {
    const BuilderRun run = build(network);
    const CheckResult result = checkNetworkTexts(network, run.report, run.log);
    EXPECT_EQ(result.out.substr(0, 7), "proven:") << result.refusal;
    return static_cast<int>(result.outcome);
  });
  EXPECT_EQ(status, static_cast<int>(check::CheckOutcome::Proven));
}

}  // namespace
