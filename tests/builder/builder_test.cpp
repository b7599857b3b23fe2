// The assembly passes, the report and the driver of the network builder,
// in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "builder/driver.h"
#include "builder/messages.h"
#include "builder/assembly.h"
#include "builder/report.h"
#include "splitting/or_only.h"
#include "runtime/large_stack.h"
#include "splitting/split.h"
#include "tests/support/trees.h"

using testing_support::evaluate;
using testing_support::FailingBuf;
using testing_support::Lists;
using testing_support::render;
using testing_support::shapeFault;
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
  const int status = runBuilder(in, out, err, log);
  return {status, out.str(), err.str(), log.str()};
}

}  // namespace

TEST(AssembleNetwork, TheWorkedNetwork) {
  Lists lists;
  const AssemblyResult result =
      assembleNetwork({"x2 | x3", "x1 & (x3 | x2)", "0", "x1 & x3"}, lists.Functions, lists.Names);
  EXPECT_EQ(result.nitial_n_nodes, 4);
  EXPECT_FALSE(result.firstStageFailed);
  EXPECT_EQ(result.Negatives, (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(lists.rendered(), (std::vector<std::string>{"(~x2 & s3)", "(~s1 & ~x5)", "0",
                                                        "(~s1 & ~s3)", "(s3 & ~x2)"}));
  EXPECT_EQ(lists.Names, (NameList{"s1", "x2", "s3", "x4", "x5"}));
  EXPECT_EQ(shapeFault(lists.Functions, lists.Names), "");
}

TEST(AssembleNetwork, ConstantRootsAndSelfReference) {
  const struct {
    const char* input;
    const char* after;
    bool inverted;
  } cases[] = {
      {"0", "0", true},         {"!0", "0", true},  {"1", "0", false}, {"!1", "0", false},
      {"a", "0", false},        {"x1 | x2", "(s1 & ~x2)", true},     {"x2", "x2", false},
      {"!x1", "~x1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Lists lists;
    const AssemblyResult result = assembleNetwork({c.input}, lists.Functions, lists.Names);
    EXPECT_EQ(render(lists.Functions[0]), c.after);
    EXPECT_EQ(result.Negatives[0], c.inverted);
  }
}

namespace {

// The assembly as passes over the whole network, step by step: splitting
// every entry until convertAndNot2 returns false, then inverting OR roots,
// then constant roots, then NegateVar on every root once per inverted node.
std::vector<bool> assembleStepByStep(FunctionList& Functions, NameList& Names) {
  for (std::size_t i = 0; i < Functions.size(); ++i)
    while (convertAndNot2(Functions[i], true, Functions, Names)) {
    }
  std::vector<bool> Negatives(Names.size(), false);
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    if (Functions[i]->kind != OR) continue;
    EXPECT_TRUE(CheckORonly(Functions[i]));
    NegateAllVar(Functions[i]);
    Negatives[i] = true;
  }
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    bNode* root = Functions[i];
    if (root->kind != VAR || root->name.size() != 1) continue;
    root->nega = false;
    if (root->name == "0")
      Negatives[i] = true;
    else
      root->name = "0";
  }
  for (std::size_t i = 0; i < Negatives.size(); ++i) {
    if (!Negatives[i]) continue;
    Names[i][0] = 's';
    for (bNode* root : Functions) NegateVar(root, static_cast<std::int32_t>(i + 1));
  }
  return Negatives;
}

// Literals read nodes of the network and beyond it, under names that pack
// as numbers and names that do not; groups are sometimes negated.
std::string randomNetworkFunction(std::mt19937& rng, int depth, int nodes) {
  std::uniform_int_distribution<int> pick(0, 99);
  if (depth <= 0 || pick(rng) < 20) {
    const int k = 1 + pick(rng) % (nodes + 6);
    static const char* const prefixes[] = {"x", "x", "x", "x", "x", "x", "y0", "x0", "s", "name_"};
    return (pick(rng) < 30 ? "!" : "") + std::string(prefixes[pick(rng) % 10]) + std::to_string(k);
  }
  if (pick(rng) < 8) return "!(" + randomNetworkFunction(rng, depth - 1, nodes) + ")";
  const char* op = pick(rng) < 50 ? " & " : " | ";
  return "(" + randomNetworkFunction(rng, depth - 1, nodes) + op +
         randomNetworkFunction(rng, depth - 1, nodes) + ")";
}

}  // namespace

// Function by function as lines are read, with created nodes numbered at the
// end: node for node the same network, names, flags and edge count as the
// passes over the whole network on the imported bNode trees.
TEST(AssembleNetwork, EqualsThePassesOverTheWholeNetwork) {
  std::mt19937 rng(3);
  for (int round = 0; round < 600; ++round) {
    Lists expected, actual;
    const int n = 1 + static_cast<int>(rng() % 7);
    std::vector<std::string> lines;
    std::string text;
    for (int k = 1; k <= n; ++k) {
      const std::string f = rng() % 12 == 0 ? std::string(rng() % 2 ? "!0" : "1")
                                            : randomNetworkFunction(rng, 6, n);
      text += f + "\n";
      lines.push_back(f);
      appendEntry(expected.Functions, expected.Names, pushedTree(f), "x" + std::to_string(k));
    }
    SCOPED_TRACE(text);
    const std::vector<bool> Negatives = assembleStepByStep(expected.Functions, expected.Names);
    const AssemblyResult result = assembleNetwork(lines, actual.Functions, actual.Names);
    EXPECT_EQ(actual.rendered(), expected.rendered());
    EXPECT_EQ(actual.Names, expected.Names);
    EXPECT_EQ(result.Negatives, Negatives);
    EXPECT_EQ(result.nitial_n_nodes, n);
    std::int64_t edges = 0;
    for (const bNode* root : expected.Functions) edges += CountEdges(root);
    EXPECT_EQ(result.NumEdges, edges);
    EXPECT_EQ(shapeFault(actual.Functions, actual.Names), "");
  }
}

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
      {"0", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    bNode* root = tree(c.function);
    std::ostringstream out;
    PrintEdges(out, root, 3);
    EXPECT_EQ(CountEdges(root), c.count);
    EXPECT_EQ(out.str(), c.lines);
    delete root;
  }
  EXPECT_EQ(CountEdges(nullptr), 0);
}

TEST(Driver, StopsWithTheirMessagesAndStatuses) {
  BuilderRun run = runOn("x1\n!(" + std::string(1002, 'x') + ")\n");  // a plain variable: no step
  EXPECT_EQ(run.status, gatewright::kStatusOk);
  std::string chain = "x1";
  for (int i = 0; i < 1002; ++i) chain += " & x1";
  run = runOn("x1\n!(" + chain + ")\nx2\n");
  EXPECT_EQ(run.status, gatewright::kStatusNotProblems);
  EXPECT_EQ(run.err, " problems with NOT operators \n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.log, "");
}

TEST(Driver, AReadErrorIsNotTheEndOfInput) {
  FailingBuf failing;
  std::istream in(&failing);
  std::ostringstream out, err, log;
  EXPECT_EQ(runBuilder(in, out, err, log), gatewright::kStatusIoError);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str().rfind(gatewright::kReadFailed, 0), 0u);
}

TEST(Driver, AFailedWriteIsNotASuccess) {
  FailingBuf failing;
  std::istringstream in("x1 | x2\n");
  std::ostream out(&failing);
  std::ostringstream err, log;
  EXPECT_EQ(runBuilder(in, out, err, log), gatewright::kStatusIoError);
  EXPECT_EQ(err.str().rfind(gatewright::kWriteFailed, 0), 0u);
  std::istringstream in2("x1 | x2\n");
  std::ostringstream out2;
  std::ostream badLog(&failing);
  EXPECT_EQ(runBuilder(in2, out2, err, badLog), gatewright::kStatusIoError);
}

// Lines far deeper than the default stack allows (the parser alone needs
// about 240 bytes per nested AND): import, splitting, packing and writing
// cope on the programs' large stack. x1 & (x2 | (x3 & ... x_d)) with d odd
// gives d - 1 nodes of two edges each.
TEST(Driver, DeepLinesRunOnTheLargeStack) {
  const int depth = 200001;
  const std::string line = testing_support::nestedAndOrLine(depth);
  BuilderRun run;
  const int status = runOnLargeStack("test", [&] {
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

std::string randomFunction(std::mt19937& rng, int depth, int nodes) {
  std::uniform_int_distribution<int> pick(0, 99);
  if (depth <= 0 || pick(rng) < 20)
    return (pick(rng) < 30 ? "!x" : "x") + std::to_string(1 + pick(rng) % nodes);
  if (pick(rng) < 10) return "!(" + randomFunction(rng, depth - 1, nodes) + ")";
  const char* op = pick(rng) < 50 ? " & " : " | ";
  return "(" + randomFunction(rng, depth - 1, nodes) + op + randomFunction(rng, depth - 1, nodes) + ")";
}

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
  std::mt19937 rng(11);
  const int n = 5;
  for (int round = 0; round < 300; ++round) {
    std::string input;
    std::vector<bNode*> functions;
    for (int k = 0; k < n; ++k) {
      const std::string f = rng() % 10 == 0 ? std::string(rng() % 2 ? "0" : "1") : randomFunction(rng, 5, n);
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
        return evaluate(final[k - 1], [&](const std::string& name) { return stored(nodeNumberOf(name)); });
      };
      auto read = [&](const std::string& name) { return name.size() > 1 && stored(nodeNumberOf(name)); };
      for (int k = 1; k <= n; ++k) {
        const bool expected = functions[k - 1]->kind == VAR && functions[k - 1]->name.size() == 1
                                  ? functions[k - 1]->name == "1"
                                  : evaluate(functions[k - 1], [&](const std::string& name) {
                                      return inputValue(nodeNumberOf(name));
                                    });
        // A node without inputs (the root 0) is an AND of no literals: true.
        const bool constant = final[k - 1]->kind == VAR && final[k - 1]->name == "0";
        const bool value = constant || evaluate(final[k - 1], read);
        ASSERT_EQ(value != inverted[k], expected) << "node " << k;
      }
    }
    for (bNode* root : final) delete root;
    for (bNode* root : functions) delete root;
  }
}
