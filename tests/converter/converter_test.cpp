// The pairwise conversion step, on bNode trees and in the driver's line form,
// and the converter's driver, in-process.
#include <gtest/gtest.h>

#include <boolstuff/BoolExprParser.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "converter/convert.h"
#include "converter/driver.h"
#include "converter/line.h"
#include "converter/messages.h"
#include "runtime/large_stack.h"
#include "tests/support/trees.h"
#include "runtime/text_sink.h"

using testing_support::evaluate;
using testing_support::FailingBuf;
using testing_support::Lists;
using testing_support::render;
using testing_support::shapeFault;
using testing_support::tree;

namespace {

std::unique_ptr<ParserTree> parseLine(const std::string& text) {
  boolstuff::BoolExprParser parser;
  return std::unique_ptr<ParserTree>(parser.parse(text));
}

// The entries of a line form, entry 1 first, as printEntry writes them.
std::vector<std::string> rendered(const LineEntries& line) {
  std::vector<std::string> out;
  for (std::size_t root : line.roots) {
    std::ostringstream text;
    {
      TextSink sink(text);
      printEntry(sink, line, root);
    }
    out.push_back(text.str());
  }
  return out;
}

}  // namespace

// Each case in both forms: bNode trees and the driver's line form.
TEST(ConvertAndNot, EachCallOnEntryOne) {
  const struct {
    const char* root;
    std::vector<bool> results;
    std::vector<std::string> entries;  // entry 1 first
  } cases[] = {
      {"a", {false}, {"a"}},
      {"!a", {false}, {"~a"}},
      {"a & (b & c)", {false}, {"(a & (b & c))"}},
      {"a | b", {false}, {"~N2", "(~a & ~b)"}},
      {"!a | b", {false}, {"~N2", "(a & ~b)"}},
      {"(a & b) | c", {true, false}, {"~N3", "(a & b)", "(~N2 & ~c)"}},
      {"(a & b) | (c | d)", {true, false}, {"~N4", "(a & b)", "(c | d)", "(~N2 & ~N3)"}},
      {"(a | b) & (c | d)", {false}, {"(~N2 & ~N3)", "(~a & ~b)", "(~c & ~d)"}},
      {"(a | b) & (c | (d & e))", {true, false},
       {"(~N2 & ~N4)", "(~a & ~b)", "(d & e)", "(~c & ~N3)"}},
      {"a | (b & c)", {true, false}, {"~N3", "(b & c)", "(~a & ~N2)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    Lists lists;
    lists.add(c.root, "F1");
    const std::unique_ptr<ParserTree> expr = parseLine(c.root);
    LineEntries line;
    importLine(expr.get(), line);
    for (bool expected : c.results) {
      EXPECT_EQ(convertAndNot(lists.Functions[0], lists.Functions, lists.Names), expected);
      EXPECT_EQ(convertAndNot(line, line.roots[0]), expected);
    }
    EXPECT_EQ(lists.rendered(), c.entries);
    EXPECT_EQ(rendered(line), c.entries);
    for (std::size_t i = 1; i < lists.Names.size(); ++i)
      EXPECT_EQ(lists.Names[i], "N" + std::to_string(i + 1));
    EXPECT_EQ(shapeFault(lists.Functions, lists.Names), "");
  }
  FunctionList none;
  NameList noNames;
  EXPECT_FALSE(convertAndNot(nullptr, none, noNames));
  LineEntries empty;
  importLine(nullptr, empty);
  EXPECT_FALSE(convertAndNot(empty, empty.roots[0]));
  EXPECT_EQ(rendered(empty), std::vector<std::string>{""});
}

namespace {

std::string randomExpression(std::mt19937& rng, int depth) {
  std::uniform_int_distribution<int> pick(0, 99);
  if (depth <= 0 || pick(rng) < 20)
    return (pick(rng) < 30 ? "!" : "") + std::string(1, static_cast<char>('a' + pick(rng) % 5));
  const char* op = pick(rng) < 50 ? " & " : " | ";
  return "(" + randomExpression(rng, depth - 1) + op + randomExpression(rng, depth - 1) + ")";
}

// p: OR nodes; q: operator nodes whose parent is an OR.
void countOrs(const bNode* n, bool parentIsOr, int& p, int& q) {
  if (n->kind == VAR) return;
  if (n->kind == OR) ++p;
  if (parentIsOr) ++q;
  countOrs(n->left, n->kind == OR, p, q);
  countOrs(n->right, n->kind == OR, p, q);
}

}  // namespace

// On generated trees: 1 + p + q entries, the node rules hold, and F1 with
// every Nk expanded computes the input over every assignment.
TEST(ConvertAndNot, EntryCountAndEquivalenceOnGeneratedTrees) {
  std::mt19937 rng(5);
  for (int round = 0; round < 500; ++round) {
    const std::string text = randomExpression(rng, 6);
    SCOPED_TRACE(text);
    bNode* original = tree(text);
    int p = 0, q = 0;
    countOrs(original, false, p, q);
    Lists lists;
    lists.add(text, "F1");
    for (std::size_t i = 0; i < lists.Functions.size(); ++i)
      while (convertAndNot(lists.Functions[i], lists.Functions, lists.Names)) {
      }
    EXPECT_EQ(lists.Functions.size(), static_cast<std::size_t>(1 + p + q));
    EXPECT_EQ(shapeFault(lists.Functions, lists.Names), "");
    for (int assignment = 0; assignment < 32; ++assignment) {
      std::function<bool(const std::string&)> value = [&](const std::string& name) -> bool {
        if (name[0] == 'N') return evaluate(lists.Functions[nodeNumberOf(name) - 1], value);
        return ((assignment >> (name[0] - 'a')) & 1) != 0;
      };
      ASSERT_EQ(evaluate(lists.Functions[0], value), evaluate(original, value));
    }
    delete original;
  }
}

// The line form against the bNode step on generated trees: the same result
// from every call, and so the same entries. One LineEntries serves every
// line, as in the driver.
TEST(ConvertAndNot, LineFormFollowsTheBNodeStepOnGeneratedTrees) {
  std::mt19937 rng(11);
  LineEntries line;
  for (int round = 0; round < 2000; ++round) {
    const std::string text = randomExpression(rng, 7);
    SCOPED_TRACE(text);
    Lists lists;
    lists.add(text, "F1");
    const std::unique_ptr<ParserTree> expr = parseLine(text);
    importLine(expr.get(), line);
    for (std::size_t i = 0; i < lists.Functions.size(); ++i) {
      ASSERT_LT(i, line.roots.size());
      bool again;
      do {
        again = convertAndNot(lists.Functions[i], lists.Functions, lists.Names);
        ASSERT_EQ(convertAndNot(line, line.roots[i]), again);
      } while (again);
    }
    ASSERT_EQ(rendered(line), lists.rendered());
  }
}

TEST(ImportLine, RejectsANotOverAnythingButAVariable) {
  LineEntries line;
  for (const char* input : {"!(a | b)", "!(!a)", "a & (b | !(c & d))"}) {
    SCOPED_TRACE(input);
    const std::unique_ptr<ParserTree> expr = parseLine(input);
    EXPECT_THROW(importLine(expr.get(), line), NotOverVariable);
  }
}

TEST(ImportLineDeathTest, StopsOnShapesTheParserNeverBuilds) {
  // As for CloneTree, the shapes are made by taking a child away afterwards.
  LineEntries line;
  std::unique_ptr<ParserTree> operand(new ParserTree("a"));
  std::unique_ptr<ParserTree> lonely(new ParserTree(ParserTree::NOT, nullptr, operand.get()));
  lonely->setRight(nullptr);
  EXPECT_DEATH(importLine(lonely.get(), line), "A lonely NOT operation ");
  std::unique_ptr<ParserTree> halfAnd(new ParserTree(ParserTree::AND, new ParserTree("a"), operand.get()));
  halfAnd->setRight(nullptr);
  EXPECT_DEATH(importLine(halfAnd.get(), line), "expr->getRight\\(\\) != nullptr");
}

namespace {

struct ConverterRun {
  int status;
  std::string out, err;
};

ConverterRun convert(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = runConverter(in, out, err, false);
  return {status, out.str(), err.str()};
}

}  // namespace

TEST(ConverterDriver, StatusesTellRejectedLinesAndTheStopAtABadNot) {
  ConverterRun run = convert("p | q");
  EXPECT_EQ(run.status, gatescribe::kStatusOk);
  EXPECT_EQ(run.out, "F1 : ~N2\nN2 : (~p & ~q)\n");
  run = convert("a\nb &\nc\n");
  EXPECT_EQ(run.status, gatescribe::kStatusLinesRejected);
  EXPECT_EQ(run.out, "F1 : a\nF1 : c\n");
  EXPECT_EQ(run.err, "Column 4: error #2\n");
  run = convert("a | b\n!(a & (b | c))\nd\n");
  EXPECT_EQ(run.status, gatescribe::kStatusNotOverVariable);
  EXPECT_EQ(run.out, "F1 : ~N2\nN2 : (~a & ~b)\nThere is not variable after NOT \n");
}

TEST(ConverterDriver, ReadAndWriteErrorsEndWithTheirStatus) {
  FailingBuf failing;
  std::istream badIn(&failing);
  std::ostringstream out, err;
  EXPECT_EQ(runConverter(badIn, out, err, false), gatescribe::kStatusIoError);
  EXPECT_EQ(err.str().rfind(gatescribe::kReadFailed, 0), 0u);
  std::istringstream in("a | b\n");
  std::ostream badOut(&failing);
  std::ostringstream err2;
  EXPECT_EQ(runConverter(in, badOut, err2, false), gatescribe::kStatusIoError);
  EXPECT_EQ(err2.str().rfind(gatescribe::kWriteFailed, 0), 0u);
}

// A line far deeper than the default stack allows: import, conversion and
// writing cope on the programs' large stack. x1 & (x2 | (x3 & ... x_d)) with
// d odd gives d - 1 entries, the first of them F1 : (x1 & ~N3).
TEST(ConverterDriver, DeepLinesRunOnTheLargeStack) {
  const int depth = 200001;
  const std::string line = testing_support::nestedAndOrLine(depth);
  ConverterRun run;
  const int status = runOnLargeStack("test", [&] {
    run = convert(line);
    return run.status;
  });
  ASSERT_EQ(status, gatescribe::kStatusOk);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), depth - 1);
  EXPECT_EQ(run.out.compare(0, 19, "F1 : (x1 & ~N3)\nN2 "), 0);
}
