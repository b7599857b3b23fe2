// The network builder in-process: its driver beside the reference builder on
// the same input, the edge rules of the report, the stops, and the output
// network's function.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "builder/assembly.h"
#include "builder/driver.h"
#include "builder/report.h"
#include "runtime/large_stack.h"
#include "runtime/text_sink.h"
#include "tests/reference/builder.h"
#include "tests/support/expressions.h"
#include "tests/support/lines.h"
#include "tests/support/trees.h"
#include "tree/names.h"

using testing_support::evaluate;
using testing_support::FailingBuf;
using testing_support::importedLine;
using testing_support::pushedTree;
using testing_support::tree;

namespace {

struct BuilderRun {
  int status;
  std::string out, err, log;
};

BuilderRun runOn(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err, log;
  const int status = gatewright::runBuilder(in, out, err, log);
  return {status, out.str(), err.str(), log.str()};
}

BuilderRun runReferenceOn(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err, log;
  const int status = runReferenceBuilder(in, out, err, log);
  return {status, out.str(), err.str(), log.str()};
}

// The report's lines from the edge count on: the edge lines, then the
// sections, with `inverted` listed.
std::string reportTail(const std::string& edges, const std::string& initial, const std::string& inverted) {
  return edges + "\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n" + initial + "\n\nINVERTED_NODES_BN\n" +
         inverted;
}

}  // namespace

// Whole runs on small networks: the worked network, constant roots (a
// complemented constant is the plain one; any other one-character name is
// the constant 1), a node that reads itself, buffers.
TEST(Driver, WritesTheReportAndTheTreeLog) {
  const struct {
    const char* input;
    std::string out;
    const char* log;
  } cases[] = {
      {"x2 | x3\nx1 & (x3 | x2)\n0\nx1 & x3\n",
       "5\n8" + reportTail("\n2 1 -1\n3 1 1\n1 2 -1\n5 2 -1\n1 4 -1\n3 4 -1\n3 5 1\n2 5 -1", "4", "1\n3\n"),
       "(~x2 & s3)\n(~s1 & ~x5)\n0\n(~s1 & ~s3)\n(s3 & ~x2)\n"},
      {"0\n", "1\n0" + reportTail("", "1", "1\n"), "0\n"},
      {"!0\n", "1\n0" + reportTail("", "1", "1\n"), "0\n"},
      {"1\n", "1\n0" + reportTail("", "1", ""), "0\n"},
      {"!1\n", "1\n0" + reportTail("", "1", ""), "0\n"},
      {"a\n", "1\n0" + reportTail("", "1", ""), "0\n"},
      {"x1 | x2\n", "1\n2" + reportTail("\n1 1 1\n2 1 -1", "1", "1\n"), "(s1 & ~x2)\n"},
      {"x2\n!x1\n", "2\n2" + reportTail("\n2 1 1\n1 2 -1", "2", ""), "x2\n~x1\n"},
      {"", "0\n0" + reportTail("", "0", ""), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const BuilderRun run = runOn(c.input);
    EXPECT_EQ(run.status, gatewright::kStatusOk);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.log, c.log);
    EXPECT_EQ(run.err, "");
  }
}

// The network of the splitting step's worked example, chains and
// alternations of ORs and ANDs, and generated networks whose literals read
// nodes of the network and beyond it, under names that pack as numbers and
// names that do not, with negated groups, whole-function constants and lines
// the parser rejects: every byte of the report, the tree log and the
// messages, and the status, as the reference builder gives them running each
// pass over the whole network.
TEST(Driver, WritesWhatTheReferenceBuilderWrites) {
  std::vector<std::string> inputs = {
      "(x2 & x3) | (x3 & !x4)\nx1 & ((x3 | x4) | !x2)\nx2 & ((x1 & x4) | x3)\n(x1 | x2) | x3\n",
      "((((x1 & x2) | x3) | x4) | x5) | x6\nx1 | (x2 | (x3 | (x4 | (x5 & x6))))\n",
      "x1 & (x2 | (x3 & (x4 | (x5 & (x6 | x7)))))\n((x1 | x2) & x3) | ((x4 | x5) & x6)\n",
      "((x1 | (x2 & x3)) | ((x4 & x5) | x6)) & (x7 | x8)\n",
  };
  testing_support::SeededRandom random(3);
  testing_support::ExpressionShape shape;
  shape.groupNotPercent = 8;
  for (int round = 0; round < 600; ++round) {
    const std::size_t n = random.between(1, 7);
    shape.names = testing_support::networkNames(n);
    std::string input;
    for (std::size_t k = 1; k <= n; ++k) {
      std::string f = random.chance(8) ? std::string(random.chance(50) ? "!0" : "1")
                                       : testing_support::randomExpression(random, shape);
      if (random.chance(3)) f.erase(random.below(f.size()), 1);
      input += f + "\n";
    }
    inputs.push_back(input);
  }
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const BuilderRun run = runOn(input);
    const BuilderRun expected = runReferenceOn(input);
    ASSERT_EQ(run.out, expected.out);
    ASSERT_EQ(run.log, expected.log);
    ASSERT_EQ(run.err, expected.err);
    ASSERT_EQ(run.status, expected.status);
  }
}

// The edges of one function, counted and written from its packed tree,
// beside the bNode statement.
TEST(Report, EdgeLinesFollowTheLiteralsAndConstantsHaveNone) {
  const struct {
    const char* function;
    std::int32_t count;
    const char* lines;
  } cases[] = {
      {"x2", 1, "\n2 3 1"},
      {"!x2", 1, "\n2 3 -1"},
      {"s12 & (!x4 & x1)", 3, "\n12 3 1\n4 3 -1\n1 3 1"},
      {"x1 & 0", 1, "\n1 3 1"},  // a constant below the root is no edge
      {"y05 | x2147483648", 2, "\n5 3 1\n0 3 1"},
      {"0", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    bNode* root = tree(c.function);
    std::ostringstream expected;
    PrintEdges(expected, root, 3);
    EXPECT_EQ(CountEdges(root), c.count);
    EXPECT_EQ(expected.str(), c.lines);
    delete root;

    const testing_support::ImportedLine imported = importedLine(c.function);
    filters::PackedTrees store;
    store.add(imported.line, imported.line.Functions[0], 'x', 0);
    EXPECT_EQ(gatewright::CountEdges(store, 0), c.count);
    std::ostringstream out;
    {
      runtime::TextSink sink(out);
      gatewright::PrintEdges(sink, store, 0, 3,
                             [](const filters::PackedTrees::Reader&, filters::PackedNode& literal) {
                               return literal.numbered ? static_cast<std::int32_t>(literal.number)
                                                       : filters::nodeNumberOf(literal.name);
                             });
    }
    EXPECT_EQ(out.str(), c.lines);
  }
  EXPECT_EQ(CountEdges(nullptr), 0);
}

// The stops a run can reach from its input and streams, each with its exact
// message and status, and what was written before it.
TEST(Driver, StopsWithTheirMessagesAndStatuses) {
  std::string chain = "x1";
  for (int i = 0; i < 1002; ++i) chain += " & x1";
  const std::string report = "1\n2" + reportTail("\n1 1 1\n2 1 -1", "1", "1\n");
  FailingBuf failing;
  const struct {
    const char* name;
    std::string input;
    bool failingIn, failingOut, failingLog;
    int status;
    std::string out, err, log;
  } cases[] = {
      // a NOT over a name needs no step; over a chain of 1003 literals 1002
      {"NOT over a name", "x1\n!(" + std::string(1002, 'x') + ")\n", false, false, false,
       gatewright::kStatusOk, "2\n2" + reportTail("\n1 1 1\n0 2 -1", "2", ""), "",
       "x1\n~" + std::string(1002, 'x') + "\n"},
      {"NOT steps", "x1\n!(" + chain + ")\nx2\n", false, false, false, gatewright::kStatusNotProblems, "",
       " problems with NOT operators \n", ""},
      {"read", "", true, false, false, gatewright::kStatusIoError, "",
       "Error reading standard input: input/output error\n", ""},
      {"report", "x1 | x2\n", false, true, false, gatewright::kStatusIoError, "",
       "Error writing standard output: input/output error\n", ""},
      {"tree log", "x1 | x2\n", false, false, true, gatewright::kStatusIoError, report,
       "Error writing output file Gatewright.log: input/output error\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream text(c.input);
    std::ostringstream out, err, log;
    std::istream failingIn(&failing);
    std::ostream failingOut(&failing);
    const int status = gatewright::runBuilder(c.failingIn ? failingIn : text, c.failingOut ? failingOut : out,
                                              err, c.failingLog ? failingOut : log);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(log.str(), c.log);
  }
}

TEST(NetworkAssemblyDeathTest, CompletesEachNodeOnceInNodeOrder) {
  const std::unique_ptr<filters::ParserTree> expr = testing_support::parse("x1 & (x2 | x3)");
  const auto assembled = [&](gatewright::NetworkAssembly& network) {
    network.importFunction(expr.get());
    network.addImported();
    network.finish();
  };
  std::ostringstream err, out;
  runtime::TextSink edges(out);
  EXPECT_DEATH(
      {
        gatewright::NetworkAssembly network(err);
        assembled(network);
        network.completeNode(0, edges);
        network.completeNode(0, edges);
      },
      "i == completed_");
  EXPECT_DEATH(
      {
        gatewright::NetworkAssembly network(err);
        assembled(network);
        network.completeNode(1, edges);
      },
      "i == completed_");
  EXPECT_DEATH(
      {
        gatewright::NetworkAssembly network(err);
        assembled(network);
        network.writeTree(edges, 0);
      },
      "i < completed_");
}

// Lines far deeper than the default stack allows (the parser alone needs
// about 240 bytes per nested AND): import, splitting, packing and writing
// cope on the programs' large stack. x1 & (x2 | (x3 & ... x_d)) with d odd
// gives d - 1 nodes of two edges each.
TEST(Driver, DeepLinesRunOnTheLargeStack) {
  const int depth = 200001;
  const std::string line = testing_support::nestedAndOrLine(depth);
  BuilderRun run;
  const int status = runtime::runOnLargeStack("test", [&] {
    run = runOn(line);
    return run.status;
  });
  ASSERT_EQ(status, gatewright::kStatusOk);
  const std::string counts = std::to_string(depth - 1) + "\n" + std::to_string(2 * (depth - 1)) + "\n";
  EXPECT_EQ(run.out.compare(0, counts.size(), counts), 0);
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), depth - 1);
  EXPECT_EQ(run.log.compare(0, 11, "(x1 & ~x3)\n"), 0);
}

namespace {

// Reads the tree log back: line k is node k's final function.
std::vector<bNode*> readLog(const std::string& log) {
  std::vector<bNode*> roots;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) roots.push_back(tree(line));
  return roots;
}

std::vector<int> invertedNodes(const std::string& report) {
  std::vector<int> nodes;
  const std::string heading = "INVERTED_NODES_BN\n";
  std::istringstream in(report.substr(report.find(heading) + heading.size()));
  for (int k; in >> k;) nodes.push_back(k);
  return nodes;
}

}  // namespace

// Every original node's final function, with appended nodes expanded and
// s-literals read as the inverted values, computes the input function,
// complemented for an inverted node: over every assignment of five nodes.
TEST(Driver, TheOutputNetworkComputesTheInputNetwork) {
  testing_support::SeededRandom random(11);
  const int n = 5;
  testing_support::ExpressionShape shape;
  shape.depth = 5;
  shape.groupNotPercent = 10;
  for (int k = 1; k <= n; ++k) shape.names.push_back("x" + std::to_string(k));
  for (int round = 0; round < 300; ++round) {
    std::string input;
    std::vector<bNode*> functions;
    for (int k = 0; k < n; ++k) {
      const std::string f = random.chance(10) ? std::string(random.chance(50) ? "0" : "1")
                                              : testing_support::randomExpression(random, shape);
      input += f + "\n";
      functions.push_back(pushedTree(f));
    }
    SCOPED_TRACE(input);
    const BuilderRun run = runOn(input);
    ASSERT_EQ(run.status, 0);
    std::vector<bNode*> final = readLog(run.log);
    std::vector<bool> inverted(final.size() + 1);
    for (int k : invertedNodes(run.out)) inverted[k] = true;
    for (int assignment = 0; assignment < (1 << n); ++assignment) {
      auto inputValue = [&](int k) { return ((assignment >> (k - 1)) & 1) != 0; };
      // Stored value of node k: the inverted value for an inverted original.
      std::function<bool(int)> stored = [&](int k) -> bool {
        if (k <= n) return inputValue(k) != inverted[k];
        return evaluate(final[k - 1],
                        [&](const std::string& name) { return stored(filters::nodeNumberOf(name)); });
      };
      auto read = [&](const std::string& name) {
        return name.size() > 1 && stored(filters::nodeNumberOf(name));
      };
      for (int k = 1; k <= n; ++k) {
        const bool expected = functions[k - 1]->kind == filters::VAR && functions[k - 1]->name.size() == 1
                                  ? functions[k - 1]->name == "1"
                                  : evaluate(functions[k - 1], [&](const std::string& name) {
                                      return inputValue(filters::nodeNumberOf(name));
                                    });
        // A node without inputs (the root 0) is an AND of no literals: true.
        const bool constant = final[k - 1]->kind == filters::VAR && final[k - 1]->name == "0";
        const bool value = constant || evaluate(final[k - 1], read);
        ASSERT_EQ(value != inverted[k], expected) << "node " << k;
      }
    }
    for (bNode* root : final) delete root;
    for (bNode* root : functions) delete root;
  }
}
