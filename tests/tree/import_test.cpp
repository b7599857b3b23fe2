// NOTtest's one-step push-down, CloneTree, and the one-walk import that the
// network builder uses in their place.
#include <gtest/gtest.h>

#include <boolstuff/BoolExprParser.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/trees.h"
#include "tree/import.h"

using testing_support::render;

namespace {

std::string renderParser(const ParserTree* e) {
  if (e == nullptr) return "null";
  switch (e->getType()) {
    case ParserTree::VALUE:
      return e->getValue();
    case ParserTree::NOT:
      return "!" + renderParser(e->getRight());
    case ParserTree::AND:
      return "(" + renderParser(e->getLeft()) + " & " + renderParser(e->getRight()) + ")";
    case ParserTree::OR:
      return "(" + renderParser(e->getLeft()) + " | " + renderParser(e->getRight()) + ")";
  }
  return "?";
}

std::unique_ptr<ParserTree> parse(const std::string& text) {
  boolstuff::BoolExprParser parser;
  return std::unique_ptr<ParserTree>(parser.parse(text));
}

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
    std::unique_ptr<ParserTree> expr = parse(c.input);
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

TEST(CloneTree, CopiesNamesAndTurnsNotOverAVariableIntoAComplementedLiteral) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"a", "a"}, {"!a", "~a"}, {"a | (b & !c)", "(a | (b & ~c))"}, {"0 & 1", "(0 & 1)"},
      {"!!x1", "x1"},  // the parser itself collapses !!
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::unique_ptr<ParserTree> expr = parse(c.input);
    const std::string before = renderParser(expr.get());
    bNode* root = CloneTree(expr.get());
    EXPECT_EQ(render(root), c.expected);
    EXPECT_EQ(renderParser(expr.get()), before);
    delete root;
  }
  EXPECT_EQ(CloneTree(nullptr), nullptr);
}

TEST(CloneTree, RejectsANotOverAnythingButAVariable) {
  for (const char* input : {"!(a | b)", "!(!a)", "a & (b | !(c & d))"}) {
    SCOPED_TRACE(input);
    std::unique_ptr<ParserTree> expr = parse(input);
    EXPECT_THROW(delete CloneTree(expr.get()), NotOverVariable);
  }
}

TEST(CloneTreeDeathTest, StopsOnShapesTheParserNeverBuilds) {
  // The parser's own constructor refuses these shapes, so they are made by
  // taking a child away afterwards.
  std::unique_ptr<ParserTree> operand(new ParserTree("a"));
  std::unique_ptr<ParserTree> lonely(new ParserTree(ParserTree::NOT, nullptr, operand.get()));
  lonely->setRight(nullptr);
  EXPECT_DEATH(CloneTree(lonely.get()), "A lonely NOT operation ");
  std::unique_ptr<ParserTree> halfAnd(new ParserTree(ParserTree::AND, new ParserTree("a"), operand.get()));
  halfAnd->setRight(nullptr);
  EXPECT_DEATH(CloneTree(halfAnd.get()), "expr->getLeft\\(\\)!=__null");
}

namespace {

// A random expression with negations over variables, over parenthesised
// groups and over negations.
std::string randomExpression(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> pick(0, 9);
  const int choice = depth <= 0 ? 0 : pick(rng);
  if (choice < 3) return std::string(1, static_cast<char>('a' + pick(rng) % 4));
  if (choice < 5) return "!(" + randomExpression(rng, depth - 1) + ")";
  if (choice < 6) return "!" + std::string(1, static_cast<char>('a' + pick(rng) % 4));
  const char* op = choice < 8 ? " & " : " | ";
  return "(" + randomExpression(rng, depth - 1) + op + randomExpression(rng, depth - 1) + ")";
}

}  // namespace

TEST(CloneTreePushed, EqualsNOTtestUntilDoneThenCloneTreeWithTheSameStepCount) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 2000; ++round) {
    const std::string text = randomExpression(rng, 6);
    SCOPED_TRACE(text);
    std::unique_ptr<ParserTree> stepped = parse(text);
    std::uint64_t steps = 0;
    while (!NOTtest(stepped.get())) ++steps;
    bNode* expected = CloneTree(stepped.get());
    std::unique_ptr<ParserTree> untouched = parse(text);
    std::uint64_t counted = 0;
    bNode* actual = CloneTreePushed(untouched.get(), &counted);
    EXPECT_EQ(render(actual), render(expected));
    EXPECT_EQ(counted, steps);
    delete expected;
    delete actual;
  }
}
