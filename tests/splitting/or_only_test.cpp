// OR-only detection, De Morgan inversion of OR-only trees, and the renaming
// of the literals that read an inverted node.
#include <gtest/gtest.h>

#include "splitting/or_only.h"
#include "tests/support/trees.h"

using testing_support::render;
using testing_support::tree;

TEST(CheckORonly, TrueOnlyWhenEveryOperatorIsAnOr) {
  const struct {
    const char* input;
    bool expected;
  } cases[] = {
      {"x3", true},          {"!x3", true},           {"x1 | !x2", true},
      {"(x1 | x2) | x3", true}, {"x1 & x2", false},   {"x1 | (x2 & x3)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    bNode* root = tree(c.input);
    EXPECT_EQ(CheckORonly(root), c.expected);
    delete root;
  }
  EXPECT_FALSE(CheckORonly(nullptr));
}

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
  }
  EXPECT_FALSE(NegateAllVar(nullptr));
}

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
    for (int i = 0; i < c.times; ++i) NegateVar(root, c.index);
    EXPECT_EQ(render(root), c.after);
    delete root;
  }
  NegateVar(nullptr, 1);
}
