// OR-only detection, De Morgan inversion of OR-only trees, and the renaming
// of the literals that read an inverted node: the line form's operations
// beside their bNode statement, on the same cases.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runtime/text_sink.h"
#include "splitting/or_only.h"
#include "tests/reference/splitting.h"
#include "tests/support/lines.h"
#include "tests/support/trees.h"
#include "tree/infix.h"
#include "tree/names.h"
#include "tree/packed.h"

using testing_support::importedLine;
using testing_support::lineFault;
using testing_support::render;
using testing_support::tree;

// Each infix case is built twice, as a bNode tree by tree() and as a line form by importedLine(),
// and both implementations must meet the one expected value. Unqualified calls reach the bNode
// functions, calls through splitting:: the line-form ones. Inputs are built anew in each loop turn
// because NegateAllVar and NegateVar change what they are given in place. The last test goes one
// stage further and packs the line form, then renames a literal read back from the store.
TEST(CheckORonly, TrueOnlyWhenEveryOperatorIsAnOr) {
  const struct {
    const char* input;
    bool expected;
  } cases[] = {
      {"x3", true},       {"!x3", true},
      {"x1 | !x2", true}, {"(x1 | x2) | x3", true},
      {"x1 & x2", false}, {"x1 | (x2 & x3)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    bNode* root = tree(c.input);
    EXPECT_EQ(CheckORonly(root), c.expected);
    delete root;
    const testing_support::ImportedLine imported = importedLine(c.input);
    EXPECT_EQ(splitting::CheckORonly(imported.line, imported.line.Functions[0]), c.expected);
  }
  // An absent tree is not OR-only although a lone literal is; kNoTree stands for the null root in
  // the line form.
  EXPECT_FALSE(CheckORonly(nullptr));
  EXPECT_FALSE(splitting::CheckORonly(filters::LineTrees{}, filters::kNoTree));
}

// A false result does not mean an untouched tree. In x1 | (x2 & x3) the OR has already become an
// AND and x1 its complement when the inner AND is refused, so the outcome is no longer the inverse
// of the input.
TEST(NegateAllVar, RewritesOrOnlyTreesAndStopsAtEachAnd) {
  const struct {
    const char* input;
    bool result;
    const char* after;
  } cases[] = {
      {"(x1 | !x2) | x3", true, "((~x1 & x2) & ~x3)"},
      {"!x4", true, "x4"},
      {"x1 & x2", false, "(x1 & x2)"},
      {"x1 | (x2 & x3)", false, "(~x1 & (x2 & x3))"},
      // the right side is still processed after the left one failed
      {"(x1 & x2) | (x3 | x4)", false, "((x1 & x2) & (~x3 & ~x4))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    bNode* root = tree(c.input);
    EXPECT_EQ(NegateAllVar(root), c.result);
    EXPECT_EQ(render(root), c.after);
    delete root;
    testing_support::ImportedLine imported = importedLine(c.input);
    EXPECT_EQ(splitting::NegateAllVar(imported.line, imported.line.Functions[0]), c.result);
    EXPECT_EQ(render(imported.line, imported.line.Functions[0], 'x'), c.after);
    // Inversion turns ORs into ANDs, so stored orOnly flags must follow: the root of (x1 | !x2) |
    // x3 goes from true to false, and lineFault recomputes them all.
    EXPECT_EQ(lineFault(imported.line), "");
  }
  EXPECT_FALSE(NegateAllVar(nullptr));
  filters::LineTrees none;
  EXPECT_FALSE(splitting::NegateAllVar(none, filters::kNoTree));
}

// Matching goes by the whole node number, not the spelling: index 3 hits x3 and y03 but neither
// x13 nor ab. The value 4294967299 is 2^32 + 3, so cutting it to 32 bits would wrongly give 3.
TEST(NegateVar, ComplementsAndRenamesTheLiteralsOfOneNodeNumber) {
  const struct {
    const char* input;
    int index;
    int times;
    const char* after;
  } cases[] = {
      {"x3 & (!x13 | !x3)", 3, 1, "(~s3 & (~x13 | s3))"},
      {"x3", 3, 2, "s3"},
      {"y03", 3, 1, "~s3"},
      {"ab", 3, 1, "ab"},
      {"x12 & 1", 12, 1, "(~s12 & 1)"},
      {"x4294967299", 3, 1, "x4294967299"},  // too large for a node number: no alias of 3
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    bNode* root = tree(c.input);
    // A renamed literal must still match its number, so two calls take x3 to ~s3 and then to s3.
    for (int i = 0; i < c.times; ++i) NegateVar(root, c.index);
    EXPECT_EQ(render(root), c.after);
    delete root;
  }
  NegateVar(nullptr, 1);
}

// The network builder renames each packed literal once, for the one node it
// reads, and only when that node is inverted.
TEST(NegateVar, OnOnePackedLiteralActsOnlyForAnInvertedNode) {
  const struct {
    const char* literal;
    bool inverted;
    int times;
    const char* after;
  } cases[] = {
      {"x3", true, 1, "~s3"},  {"x3", true, 2, "s3"},  {"!x3", true, 1, "s3"},
      {"y03", true, 1, "~s3"}, {"x3", false, 1, "x3"}, {"!x12", false, 1, "~x12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    const testing_support::ImportedLine imported = importedLine(c.literal);
    filters::PackedTrees store;
    store.add(imported.line, imported.line.Functions[0], 'N', 0);
    filters::PackedTrees::Reader reader = store.read(0);
    filters::PackedNode literal;
    // The input is a single literal, so one read yields the whole tree; the lines below need it
    // filled.
    ASSERT_TRUE(reader.next(literal));
    const std::int32_t index =
        literal.numbered ? static_cast<std::int32_t>(literal.number) : filters::nodeNumberOf(literal.name);
    // With inverted false neither name nor complement changes; !x12 comes out as ~x12 only because
    // the printed form writes ~ for !.
    for (int i = 0; i < c.times; ++i) splitting::NegateVar(literal, index, c.inverted);
    std::ostringstream out;
    {
      runtime::TextSink sink(out);
      if (literal.numbered)
        filters::writeLiteral(sink, literal.nega, literal.letter, literal.number);
      else
        filters::writeLiteral(sink, literal.nega, literal.name);
    }
    EXPECT_EQ(out.str(), c.after);
  }
}
