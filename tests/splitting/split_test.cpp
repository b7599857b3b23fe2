// The splitting step, one call at a time, and the whole splitting pass, which
// must give exactly what repeating the step on every entry gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "splitting/split.h"
#include "tests/support/trees.h"

using testing_support::Lists;
using testing_support::render;
using testing_support::shapeFault;

namespace {

// Four nodes x1..x4 whose first root is `infix`.
void fourNodes(Lists& lists, const std::string& infix) {
  lists.add(infix, "x1");
  for (const char* name : {"x2", "x3", "x4"}) lists.add(name, name);
}

// The pass as the step's caller runs it: every entry in turn, again and
// again until the step returns false.
void stepByStep(FunctionList& Functions, NameList& Names) {
  for (std::size_t i = 0; i < Functions.size(); ++i)
    while (convertAndNot2(Functions[i], true, Functions, Names)) {
    }
}

}  // namespace

TEST(ConvertAndNot2, OneCallOnTheRootOfNodeOne) {
  // Each call's result, then the root and the appended entries.
  const struct {
    const char* root;
    std::vector<bool> results;
    const char* after;
    std::vector<std::string> appended;
  } cases[] = {
      {"x1", {false}, "x1", {}},
      {"x1 & x2", {false}, "(x1 & x2)", {}},
      {"(x1 & x2) & !x3", {false}, "((x1 & x2) & ~x3)", {}},
      {"(x1 | x2) | x3", {false}, "((x1 | x2) | x3)", {}},
      {"(x1 & x2) | (x3 & x4)", {true, false}, "(x5 | x6)", {"(x1 & x2)", "(x3 & x4)"}},
      {"x1 | (x2 & x3)", {true, false}, "(x1 | x5)", {"(x2 & x3)"}},
      {"(x1 | x2) | (x3 & x4)", {true, false}, "(x5 | x6)", {"(x1 | x2)", "(x3 & x4)"}},
      {"x1 & (x2 | !x3)", {false}, "(x1 & ~x5)", {"(~x2 & x3)"}},
      {"(x1 | x2) & (x3 | x4)", {false}, "(~x5 & ~x6)", {"(~x1 & ~x2)", "(~x3 & ~x4)"}},
      {"x1 & (x2 | (x3 & x4))", {true, false}, "(x1 & ~x6)", {"(x3 & x4)", "(~x2 & ~x5)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    Lists lists;
    fourNodes(lists, c.root);
    for (bool expected : c.results)
      EXPECT_EQ(convertAndNot2(lists.Functions[0], true, lists.Functions, lists.Names), expected);
    EXPECT_EQ(render(lists.Functions[0]), c.after);
    std::vector<std::string> appended;
    for (std::size_t i = 4; i < lists.Functions.size(); ++i) {
      appended.push_back(render(lists.Functions[i]));
      EXPECT_EQ(lists.Names[i], "x" + std::to_string(i + 1));
    }
    EXPECT_EQ(appended, c.appended);
    EXPECT_EQ(shapeFault(lists.Functions, lists.Names), "");
  }
  FunctionList none;
  NameList noNames;
  EXPECT_FALSE(convertAndNot2(nullptr, true, none, noNames));
}

TEST(SplitNetwork, TheWorkedNetworkEndsWithNineNodes) {
  const std::vector<std::string> expected = {
      "(x5 | x6)", "(x1 & ~x7)", "(x2 & ~x9)", "((x1 | x2) | x3)", "(x2 & x3)",
      "(x3 & ~x4)", "((~x3 & ~x4) & x2)", "(x1 & x4)", "(~x8 & ~x3)"};
  for (bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "splitNetwork" : "step by step");
    Lists lists;
    lists.add("(x2 & x3) | (x3 & !x4)", "x1");
    lists.add("x1 & ((x3 | x4) | !x2)", "x2");
    lists.add("x2 & ((x1 & x4) | x3)", "x3");
    lists.add("(x1 | x2) | x3", "x4");
    if (whole)
      splitNetwork(lists.Functions, lists.Names);
    else
      stepByStep(lists.Functions, lists.Names);
    EXPECT_EQ(lists.rendered(), expected);
    EXPECT_EQ(lists.Names, (NameList{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9"}));
  }
}

namespace {

std::string randomFunction(std::mt19937& rng, int depth, int nodes) {
  std::uniform_int_distribution<int> pick(0, 99);
  if (depth <= 0 || pick(rng) < 25)
    return (pick(rng) < 30 ? "!x" : "x") + std::to_string(1 + pick(rng) % nodes);
  const char* op = pick(rng) < 50 ? " & " : " | ";
  return "(" + randomFunction(rng, depth - 1, nodes) + op + randomFunction(rng, depth - 1, nodes) + ")";
}

}  // namespace

// Left-deep and right-deep OR chains over ANDs, alternations and random
// mixtures: the whole pass, with its memo of OR-only regions, appends the same
// nodes in the same order as the step repeated by its caller.
TEST(SplitNetwork, GivesExactlyWhatTheStepRepeatedGives) {
  std::vector<std::vector<std::string>> networks = {
      {"((((x1 & x2) | x3) | x4) | x5) | x6", "x1 | (x2 | (x3 | (x4 | (x5 & x6))))"},
      {"x1 & (x2 | (x3 & (x4 | (x5 & (x6 | x7)))))", "((x1 | x2) & x3) | ((x4 | x5) & x6)"},
      {"((x1 | (x2 & x3)) | ((x4 & x5) | x6)) & (x7 | x8)"},
  };
  std::mt19937 rng(7);
  for (int n = 0; n < 300; ++n) {
    std::vector<std::string> network;
    for (int k = 0; k < 5; ++k) network.push_back(randomFunction(rng, 6, 5));
    networks.push_back(network);
  }
  for (const auto& network : networks) {
    Lists expected;
    Lists actual;
    for (std::size_t k = 0; k < network.size(); ++k) {
      expected.add(network[k], "x" + std::to_string(k + 1));
      actual.add(network[k], "x" + std::to_string(k + 1));
    }
    SCOPED_TRACE(network[0]);
    stepByStep(expected.Functions, expected.Names);
    splitNetwork(actual.Functions, actual.Names);
    EXPECT_EQ(actual.rendered(), expected.rendered());
    EXPECT_EQ(actual.Names, expected.Names);
    EXPECT_EQ(shapeFault(actual.Functions, actual.Names), "");
  }
}
