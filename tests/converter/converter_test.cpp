// The pairwise conversion step on the line form beside its bNode statement,
// and the converter's driver beside the reference driver, in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "converter/convert.h"
#include "converter/driver.h"
#include "runtime/large_stack.h"
#include "tests/reference/converter.h"
#include "tests/support/expressions.h"
#include "tests/support/lines.h"
#include "tests/support/trees.h"
#include "tree/names.h"

using testing_support::evaluate;
using testing_support::FailingBuf;
using testing_support::importedLine;
using testing_support::lineFault;
using testing_support::Lists;
using testing_support::rendered;
using testing_support::shapeFault;
using testing_support::splitFault;
using testing_support::tree;

// Each case in both forms, with the invariants checked after every call.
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
      {"(a | b) & (c | (d & e))", {true, false}, {"(~N2 & ~N4)", "(~a & ~b)", "(d & e)", "(~c & ~N3)"}},
      {"a | (b & c)", {true, false}, {"~N3", "(b & c)", "(~a & ~N2)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    Lists lists;
    lists.add(c.root, "F1");
    testing_support::ImportedLine imported = importedLine(c.root);
    filters::LineTrees& line = imported.line;
    for (bool expected : c.results) {
      EXPECT_EQ(convertAndNot(lists.Functions[0], lists.Functions, lists.Names), expected);
      EXPECT_EQ(gatescribe::convertAndNot(line, line.Functions[0]), expected);
      EXPECT_EQ(lineFault(line), "");
    }
    EXPECT_EQ(lists.rendered(), c.entries);
    EXPECT_EQ(rendered(line, 'N'), c.entries);
    for (std::size_t i = 1; i < lists.Names.size(); ++i)
      EXPECT_EQ(lists.Names[i], "N" + std::to_string(i + 1));
    EXPECT_EQ(shapeFault(lists.Functions, lists.Names), "");
  }
  FunctionList none;
  NameList noNames;
  EXPECT_FALSE(convertAndNot(nullptr, none, noNames));
  filters::LineTrees empty;
  CloneTree(nullptr, empty, std::cerr);
  EXPECT_FALSE(gatescribe::convertAndNot(empty, empty.Functions[0]));
  EXPECT_EQ(rendered(empty, 'N'), std::vector<std::string>{""});
}

namespace {

// p: OR nodes; q: operator nodes whose parent is an OR.
void countOrs(const bNode* n, bool parentIsOr, int& p, int& q) {
  if (n->kind == filters::VAR) return;
  if (n->kind == filters::OR) ++p;
  if (parentIsOr) ++q;
  countOrs(n->left, n->kind == filters::OR, p, q);
  countOrs(n->right, n->kind == filters::OR, p, q);
}

}  // namespace

// On generated trees, every entry converted in turn as the driver does: the
// line form gives the same result from every call as the bNode step, holds
// its invariants after every call and leaves every entry a literal or an AND
// of literals; the line ends with 1 + p + q entries, and F1 with every Nk
// expanded computes the input over every assignment (on every fourth tree).
// One line form serves every line, as in the driver.
TEST(ConvertAndNot, LineFormFollowsTheBNodeStepOnGeneratedTrees) {
  testing_support::SeededRandom random(11);
  testing_support::ExpressionShape shape;
  shape.names = {"a", "b", "c", "d", "e"};
  shape.depth = 7;
  filters::LineTrees line;
  for (int round = 0; round < 2000; ++round) {
    const std::string text = testing_support::randomExpression(random, shape);
    SCOPED_TRACE(text);
    Lists lists;
    lists.add(text, "F1");
    const std::unique_ptr<filters::ParserTree> expr = testing_support::parse(text);
    CloneTree(expr.get(), line, std::cerr);
    for (std::size_t i = 0; i < lists.Functions.size(); ++i) {
      ASSERT_LT(i, line.Functions.size());
      bool again;
      do {
        again = convertAndNot(lists.Functions[i], lists.Functions, lists.Names);
        ASSERT_EQ(gatescribe::convertAndNot(line, line.Functions[i]), again);
        ASSERT_EQ(lineFault(line), "");
      } while (again);
      EXPECT_EQ(splitFault(line, line.Functions[i], false), "");
    }
    ASSERT_EQ(rendered(line, 'N'), lists.rendered());

    bNode* original = tree(text);
    int p = 0, q = 0;
    countOrs(original, false, p, q);
    EXPECT_EQ(lists.Functions.size(), static_cast<std::size_t>(1 + p + q));
    // Every fourth tree, which keeps the sanitizer build's run short.
    for (int assignment = 0; assignment < (round % 4 == 0 ? 32 : 0); ++assignment) {
      std::function<bool(const std::string&)> value = [&](const std::string& name) -> bool {
        if (name[0] == 'N') return evaluate(lists.Functions[filters::nodeNumberOf(name) - 1], value);
        return ((assignment >> (name[0] - 'a')) & 1) != 0;
      };
      ASSERT_EQ(evaluate(lists.Functions[0], value), evaluate(original, value));
    }
    delete original;
  }
}

namespace {

struct ConverterRun {
  int status;
  std::string out, err;
};

ConverterRun convert(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = gatescribe::runConverter(in, out, err, false);
  return {status, out.str(), err.str()};
}

ConverterRun convertByReference(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = runReferenceConverter(in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

TEST(ConverterDriver, StatusesTellRejectedLinesAndTheStopAtABadNot) {
  const struct {
    const char* input;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"p | q", gatescribe::kStatusOk, "F1 : ~N2\nN2 : (~p & ~q)\n", ""},
      {"a\nb &\nc\n", gatescribe::kStatusLinesRejected, "F1 : a\nF1 : c\n", "Column 4: error #2\n"},
      {"a | b\n!(a & (b | c))\nd\n", gatescribe::kStatusNotOverVariable,
       "F1 : ~N2\nN2 : (~a & ~b)\nThere is not variable after NOT \n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const ConverterRun run = convert(c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(ConverterDriver, ReadAndWriteErrorsEndWithTheirStatus) {
  FailingBuf failing;
  std::istream badIn(&failing);
  std::ostringstream out, err;
  EXPECT_EQ(gatescribe::runConverter(badIn, out, err, false), gatescribe::kStatusIoError);
  EXPECT_EQ(err.str(), "Error reading standard input: input/output error\n");
  std::istringstream in("a | b\n");
  std::ostream badOut(&failing);
  std::ostringstream err2;
  EXPECT_EQ(gatescribe::runConverter(in, badOut, err2, false), gatescribe::kStatusIoError);
  EXPECT_EQ(err2.str(), "Error writing standard output: input/output error\n");
}

// Generated inputs of several lines, some rejected by the parser, some with
// a NOT over a group that stops the run: every byte and the status as the
// reference driver gives them.
TEST(ConverterDriver, WritesWhatTheReferenceDriverWrites) {
  testing_support::SeededRandom random(29);
  testing_support::ExpressionShape shape;
  shape.names = {"a", "b", "c", "N2", "N3", "x10"};
  for (int round = 0; round < 400; ++round) {
    std::string input;
    const std::size_t lines = random.between(1, 6);
    for (std::size_t k = 0; k < lines; ++k) {
      shape.groupNotPercent = random.chance(10) ? 5 : 0;
      std::string line = testing_support::randomExpression(random, shape);
      if (random.chance(10)) line.erase(random.below(line.size()), 1);  // often a syntax error
      input += line + (k + 1 < lines || random.chance(50) ? "\n" : "");
    }
    SCOPED_TRACE(input);
    const ConverterRun run = convert(input);
    const ConverterRun expected = convertByReference(input);
    ASSERT_EQ(run.out, expected.out);
    ASSERT_EQ(run.err, expected.err);
    ASSERT_EQ(run.status, expected.status);
  }
}

// A line far deeper than the default stack allows: import, conversion and
// writing cope on the programs' large stack. x1 & (x2 | (x3 & ... x_d)) with
// d odd gives d - 1 entries, the first of them F1 : (x1 & ~N3).
TEST(ConverterDriver, DeepLinesRunOnTheLargeStack) {
  const int depth = 200001;
  const std::string line = testing_support::nestedAndOrLine(depth);
  ConverterRun run;
  const int status = runtime::runOnLargeStack("test", [&] {
    run = convert(line);
    return run.status;
  });
  ASSERT_EQ(status, gatescribe::kStatusOk);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), depth - 1);
  EXPECT_EQ(run.out.compare(0, 19, "F1 : (x1 & ~N3)\nN2 "), 0);
}
