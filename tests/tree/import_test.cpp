// The import from the parser tree: NOTtest's one-step push-down and CloneTree
// as stated on bNode trees, and the programs' imports into the line form,
// CloneTree and CloneTreePushingNOTs, held against them.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tests/reference/import.h"
#include "tests/support/expressions.h"
#include "tests/support/lines.h"
#include "tests/support/trees.h"

using testing_support::lineFault;
using testing_support::parse;
using testing_support::render;

namespace {

std::string renderParser(const filters::ParserTree* e) {
  if (e == nullptr) return "null";
  switch (e->getType()) {
    case filters::ParserTree::VALUE:
      return e->getValue();
    case filters::ParserTree::NOT:
      return "!" + renderParser(e->getRight());
    case filters::ParserTree::AND:
      return "(" + renderParser(e->getLeft()) + " & " + renderParser(e->getRight()) + ")";
    case filters::ParserTree::OR:
      return "(" + renderParser(e->getLeft()) + " | " + renderParser(e->getRight()) + ")";
  }
  return "?";
}

// Entry 1 of a line form, rendered.
std::string renderEntry(const filters::LineTrees& line) { return render(line, line.Functions[0], 'N'); }

}  // namespace

TEST(NOTtest, MakesOneStepPerCallOutermostFirstRightBeforeLeft) {
  // The parser tree after each call that returns false; the call after the
  // last state returns true and changes nothing.
  const struct {
    const char* input;
    std::vector<std::string> states;
  } cases[] = {
      {"a", {}},
      {"!a", {}},
      {"a & (b | c)", {}},
      {"!(!a)", {"a"}},
      {"!(!(!a))", {"!a"}},
      {"!(a & b)", {"(!a | !b)"}},
      {"!(!a) & !(!b)", {"(!!a & b)", "(a & b)"}},
      {"!(a & !b)", {"(!a | !!b)", "(!a | b)"}},
      {"!(!(a | b))", {"(a | b)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::unique_ptr<filters::ParserTree> expr = parse(c.input);
    for (const std::string& state : c.states) {
      EXPECT_FALSE(NOTtest(expr.get()));
      EXPECT_EQ(renderParser(expr.get()), state);
    }
    const std::string before = renderParser(expr.get());
    EXPECT_TRUE(NOTtest(expr.get()));
    EXPECT_EQ(renderParser(expr.get()), before);
  }
  EXPECT_TRUE(NOTtest(nullptr));
}

// Both imports give the same tree and leave the parser tree as it was.
TEST(CloneTree, CopiesNamesAndTurnsNotOverAVariableIntoAComplementedLiteral) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"a", "a"},           {"!a", "~a"},   {"a | (b & !c)", "(a | (b & ~c))"},
      {"0 & 1", "(0 & 1)"}, {"!!x1", "x1"},  // the parser itself collapses !!
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::unique_ptr<filters::ParserTree> expr = parse(c.input);
    const std::string before = renderParser(expr.get());
    bNode* root = CloneTree(expr.get());
    EXPECT_EQ(render(root), c.expected);
    delete root;
    filters::LineTrees line;
    CloneTree(expr.get(), line, std::cerr);
    EXPECT_EQ(renderEntry(line), c.expected);
    EXPECT_EQ(lineFault(line), "");
    EXPECT_EQ(renderParser(expr.get()), before);
  }
  EXPECT_EQ(CloneTree(nullptr), nullptr);
  filters::LineTrees line;
  CloneTree(nullptr, line, std::cerr);
  EXPECT_EQ(line.Functions, std::vector<std::size_t>{filters::kNoTree});
}

TEST(CloneTree, RejectsANotOverAnythingButAVariable) {
  for (const char* input : {"!(a | b)", "!(!a)", "a & (b | !(c & d))"}) {
    SCOPED_TRACE(input);
    std::unique_ptr<filters::ParserTree> expr = parse(input);
    EXPECT_THROW(delete CloneTree(expr.get()), filters::NotOverVariable);
    filters::LineTrees line;
    EXPECT_THROW(CloneTree(expr.get(), line, std::cerr), filters::NotOverVariable);
  }
}

TEST(CloneTreeDeathTest, StopsOnShapesTheParserNeverBuilds) {
  // The parser's own constructor refuses these shapes, so they are made by
  // taking a child away afterwards.
  std::unique_ptr<filters::ParserTree> operand(new filters::ParserTree("a"));
  std::unique_ptr<filters::ParserTree> lonely(
      new filters::ParserTree(filters::ParserTree::NOT, nullptr, operand.get()));
  lonely->setRight(nullptr);
  std::unique_ptr<filters::ParserTree> halfAnd(
      new filters::ParserTree(filters::ParserTree::AND, new filters::ParserTree("a"), operand.get()));
  halfAnd->setRight(nullptr);
  filters::LineTrees line;
  EXPECT_DEATH(CloneTree(lonely.get()), "A lonely NOT operation ");
  EXPECT_DEATH(CloneTree(lonely.get(), line, std::cerr), "A lonely NOT operation ");
  EXPECT_DEATH(filters::CloneTreePushingNOTs(lonely.get(), line, std::cerr), "A lonely NOT operation ");
  EXPECT_DEATH(CloneTree(halfAnd.get()), "expr->getLeft\\(\\)!=__null");
  EXPECT_DEATH(CloneTree(halfAnd.get(), line, std::cerr), "expr->getRight\\(\\) != nullptr");
}

// On generated expressions with negations over variables, groups and
// negations: the same tree as NOTtest until done, then CloneTree, and the
// same number of steps; the line form holds its invariants.
TEST(CloneTreePushingNOTs, EqualsNOTtestUntilDoneThenCloneTreeWithTheSameStepCount) {
  testing_support::SeededRandom random(20261222);
  testing_support::ExpressionShape shape;
  shape.names = {"a", "b", "c", "d"};
  shape.literalPercent = 30;
  shape.groupNotPercent = 25;
  filters::LineTrees line;  // one line form for every expression, as in the program
  for (int round = 0; round < 2000; ++round) {
    const std::string text = testing_support::randomExpression(random, shape);
    SCOPED_TRACE(text);
    std::unique_ptr<filters::ParserTree> stepped = parse(text);
    std::uint64_t steps = 0;
    while (!NOTtest(stepped.get())) ++steps;
    bNode* expected = CloneTree(stepped.get());
    const std::unique_ptr<filters::ParserTree> untouched = parse(text);
    EXPECT_EQ(filters::CloneTreePushingNOTs(untouched.get(), line, std::cerr), steps);
    EXPECT_EQ(renderEntry(line), render(expected));
    EXPECT_EQ(lineFault(line), "");
    delete expected;
  }
}
