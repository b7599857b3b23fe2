// The infix writer, settoVAR and deletion of bNode trees.
#include <gtest/gtest.h>

#include <sstream>

#include "runtime/large_stack.h"
#include "tests/support/trees.h"

using testing_support::render;
using testing_support::tree;

TEST(PrintTree, WritesEveryOperatorInOnePairOfParentheses) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"x4", "x4"},
      {"!x4", "~x4"},
      {"x1 & !x2", "(x1 & ~x2)"},
      {"(x1 & x2) | !x3", "((x1 & x2) | ~x3)"},
      {"0", "0"},
      {"!0", "~0"},
      {"a & b & c", "(a & (b & c))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    bNode* root = tree(c.input);
    EXPECT_EQ(render(root), c.expected);
    delete root;
  }
}

TEST(PrintTree, NullTreeAndMissingChildWriteNothingForTheMissingPart) {
  EXPECT_EQ(render(nullptr), "");
  bNode* node = new bNode(OR, nullptr, new bNode("x2", false));
  EXPECT_EQ(render(node), "( | x2)");
  delete node;
}

TEST(SettoVAR, TurnsAnOperatorIntoALiteralWithoutFreeingItsChildren) {
  bNode* root = tree("x1 & (x2 | x3)");
  bNode* orNode = root->right;
  bNode* moved = new bNode(orNode->kind, orNode->left, orNode->right);
  settoVAR(orNode, "x5", true);
  EXPECT_EQ(render(root), "(x1 & ~x5)");
  EXPECT_EQ(render(moved), "(x2 | x3)");
  EXPECT_EQ(orNode->left, nullptr);
  EXPECT_EQ(orNode->right, nullptr);
  EXPECT_EQ(orNode->kind, VAR);
  delete root;   // frees x1 and the literal x5 only
  delete moved;  // frees the moved subtree, once
}

// A chain far deeper than any real function, built with the constructors:
// writing and deletion must cope on the programs' large stack (deletion on
// any stack). Tested depth: 2,000,000.
TEST(DeepTree, PrintsAndDeletesAChainOfTwoMillionNodes) {
  const int depth = 2000000;
  bNode* root = new bNode("x1", false);
  for (int i = 0; i < depth; ++i) root = new bNode(i % 2 ? AND : OR, new bNode("x2", true), root);
  const int status = runOnLargeStack("test", [&] {
    std::ostringstream out;
    printTree(out, root);
    return static_cast<int>(out.str().size() % 1000);
  });
  EXPECT_EQ(status, static_cast<int>((depth * (2 + 3 + 3) + 2) % 1000));
  delete root;
}
