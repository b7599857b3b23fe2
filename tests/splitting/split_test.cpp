// The network builder's splitting step, one call at a time: the line form's
// step beside its bNode statement on the same cases, and the two held
// together call by call on generated functions, with the line form's
// invariants checked after every call.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "splitting/split.h"
#include "tests/reference/splitting.h"
#include "tests/support/expressions.h"
#include "tests/support/lines.h"
#include "tests/support/trees.h"

using testing_support::importedLine;
using testing_support::lineFault;
using testing_support::Lists;
using testing_support::render;
using testing_support::renderedShifted;
using testing_support::shapeFault;
using testing_support::splitFault;

namespace {

// Four nodes x1..x4 whose first root is `infix`.
void fourNodes(Lists& lists, const std::string& infix) {
  lists.add(infix, "x1");
  for (const char* name : {"x2", "x3", "x4"}) lists.add(name, name);
}

}  // namespace

// Each call's result, then the root and the appended nodes, in a network of
// four nodes: the line form numbers the entries split off the root from 2,
// which the network will number from 5.
TEST(ConvertAndNot2, OneCallOnTheRootOfNodeOne) {
  const struct {
    const char* root;
    std::vector<bool> results;
    std::vector<std::string> after;  // the root, then the appended nodes
  } cases[] = {
      {"x1", {false}, {"x1"}},
      {"x1 & x2", {false}, {"(x1 & x2)"}},
      {"(x1 & x2) & !x3", {false}, {"((x1 & x2) & ~x3)"}},
      {"(x1 | x2) | x3", {false}, {"((x1 | x2) | x3)"}},
      {"(x1 & x2) | (x3 & x4)", {true, false}, {"(x5 | x6)", "(x1 & x2)", "(x3 & x4)"}},
      {"x1 | (x2 & x3)", {true, false}, {"(x1 | x5)", "(x2 & x3)"}},
      {"(x1 | x2) | (x3 & x4)", {true, false}, {"(x5 | x6)", "(x1 | x2)", "(x3 & x4)"}},
      {"x1 & (x2 | !x3)", {false}, {"(x1 & ~x5)", "(~x2 & x3)"}},
      {"(x1 | x2) & (x3 | x4)", {false}, {"(~x5 & ~x6)", "(~x1 & ~x2)", "(~x3 & ~x4)"}},
      {"x1 & (x2 | (x3 & x4))", {true, false}, {"(x1 & ~x6)", "(x3 & x4)", "(~x2 & ~x5)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    Lists lists;
    fourNodes(lists, c.root);
    testing_support::ImportedLine imported = importedLine(c.root);
    filters::LineTrees& line = imported.line;
    std::size_t failures = 0;
    for (bool expected : c.results) {
      EXPECT_EQ(convertAndNot2(lists.Functions[0], true, lists.Functions, lists.Names), expected);
      EXPECT_EQ(splitting::convertAndNot2(line, line.Functions[0], true, failures), expected);
      EXPECT_EQ(lineFault(line), "");
    }
    std::vector<std::string> after = {render(lists.Functions[0])};
    for (std::size_t i = 4; i < lists.Functions.size(); ++i) {
      after.push_back(render(lists.Functions[i]));
      EXPECT_EQ(lists.Names[i], "x" + std::to_string(i + 1));
    }
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(renderedShifted(line, 'x', 3), c.after);
    EXPECT_EQ(shapeFault(lists.Functions, lists.Names), "");
    EXPECT_EQ(failures, 0u);
  }
  FunctionList none;
  NameList noNames;
  EXPECT_FALSE(convertAndNot2(nullptr, true, none, noNames));
  filters::LineTrees empty;
  std::size_t failures = 0;
  EXPECT_FALSE(splitting::convertAndNot2(empty, filters::kNoTree, true, failures));
}

TEST(ConvertAndNot2, TheWorkedNetworkEndsWithNineNodes) {
  Lists lists;
  lists.add("(x2 & x3) | (x3 & !x4)", "x1");
  lists.add("x1 & ((x3 | x4) | !x2)", "x2");
  lists.add("x2 & ((x1 & x4) | x3)", "x3");
  lists.add("(x1 | x2) | x3", "x4");
  for (std::size_t i = 0; i < lists.Functions.size(); ++i)
    while (convertAndNot2(lists.Functions[i], true, lists.Functions, lists.Names)) {
    }
  EXPECT_EQ(lists.rendered(), (std::vector<std::string>{"(x5 | x6)", "(x1 & ~x7)", "(x2 & ~x9)",
                                                        "((x1 | x2) | x3)", "(x2 & x3)", "(x3 & ~x4)",
                                                        "((~x3 & ~x4) & x2)", "(x1 & x4)", "(~x8 & ~x3)"}));
  EXPECT_EQ(lists.Names, (NameList{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9"}));
}

// Left-deep and right-deep OR chains over ANDs, alternations and random
// functions, each as one line: every entry in turn, the appended ones
// included, called until the step returns false, as the network builder
// does. The line form gives the same result from every call and the same
// trees, holds its invariants after every call, and leaves each entry a
// literal, an OR-only tree or an AND tree of literals.
TEST(ConvertAndNot2, LineFormFollowsTheBNodeStepOnGeneratedFunctions) {
  std::vector<std::string> functions = {
      "((((x1 & x2) | x3) | x4) | x5) | x6",
      "x1 | (x2 | (x3 | (x4 | (x5 & x6))))",
      "x1 & (x2 | (x3 & (x4 | (x5 & (x6 | x7)))))",
      "((x1 | x2) & x3) | ((x4 | x5) & x6)",
      "((x1 | (x2 & x3)) | ((x4 & x5) | x6)) & (x7 | x8)",
  };
  testing_support::SeededRandom random(7);
  testing_support::ExpressionShape shape;
  shape.names = {"x1", "x2", "x3", "x4", "x5"};
  shape.literalPercent = 25;
  for (int n = 0; n < 1500; ++n) functions.push_back(testing_support::randomExpression(random, shape));
  filters::LineTrees line;  // one line form for every function, as in the program
  for (const std::string& function : functions) {
    SCOPED_TRACE(function);
    Lists lists;
    lists.add(function, "x1");
    const std::unique_ptr<filters::ParserTree> expr = testing_support::parse(function);
    CloneTree(expr.get(), line, std::cerr);
    std::size_t failures = 0;
    for (std::size_t i = 0; i < lists.Functions.size(); ++i) {
      ASSERT_LT(i, line.Functions.size());
      bool again;
      do {
        again = convertAndNot2(lists.Functions[i], true, lists.Functions, lists.Names);
        ASSERT_EQ(splitting::convertAndNot2(line, line.Functions[i], true, failures), again);
        ASSERT_EQ(lineFault(line), "");
      } while (again);
      EXPECT_EQ(splitFault(line, line.Functions[i], true), "");
    }
    ASSERT_EQ(renderedShifted(line, 'x', 0), lists.rendered());
    EXPECT_EQ(failures, 0u);
  }
}
