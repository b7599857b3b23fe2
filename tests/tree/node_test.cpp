// The line form's operations and its infix writer, each beside its bNode
// statement: printTree, settoVAR and the move of an operator into an entry,
// and trees far deeper than any real line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/large_stack.h"
#include "runtime/text_sink.h"
#include "tests/support/lines.h"
#include "tests/support/trees.h"
#include "tree/infix.h"

using testing_support::importedLine;
using testing_support::lineFault;
using testing_support::render;
using testing_support::rendered;
using testing_support::tree;

TEST(PrintTree, WritesEveryOperatorInOnePairOfParentheses) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      {"x4", "x4"}, {"!x4", "~x4"}, {"x1 & !x2", "(x1 & ~x2)"},     {"(x1 & x2) | !x3", "((x1 & x2) | ~x3)"},
      {"0", "0"},   {"!0", "~0"},   {"a & b & c", "(a & (b & c))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    bNode* root = tree(c.input);
    EXPECT_EQ(render(root), c.expected);
    delete root;
    const testing_support::ImportedLine imported = importedLine(c.input);
    EXPECT_EQ(render(imported.line, imported.line.Functions[0], 'N'), c.expected);
  }
}

TEST(PrintTree, NullTreeAndMissingChildWriteNothingForTheMissingPart) {
  EXPECT_EQ(render(nullptr), "");
  bNode* node = new bNode(filters::OR, nullptr, new bNode("x2", false));
  EXPECT_EQ(render(node), "( | x2)");
  delete node;
  filters::LineTrees empty;
  EXPECT_EQ(render(empty, filters::kNoTree, 'N'), "");
}

// Both forms move the OR below the AND into a new entry and leave its
// literal in its place; the moved operands belong to the new entry alone.
TEST(SettoVAR, TurnsAnOperatorIntoALiteralWithoutFreeingItsChildren) {
  bNode* root = tree("x1 & (x2 | x3)");
  bNode* orNode = root->right;
  bNode* moved = new bNode(orNode->kind, orNode->left, orNode->right);
  settoVAR(orNode, "x5", true);
  EXPECT_EQ(render(root), "(x1 & ~x5)");
  EXPECT_EQ(render(moved), "(x2 | x3)");
  EXPECT_EQ(orNode->left, nullptr);
  EXPECT_EQ(orNode->right, nullptr);
  EXPECT_EQ(orNode->kind, filters::VAR);
  delete root;   // frees x1 and the literal x5 only
  delete moved;  // frees the moved subtree, once

  testing_support::ImportedLine imported = importedLine("x1 & (x2 | x3)");
  filters::LineTrees& line = imported.line;
  const std::size_t orIndex = line.nodes[line.Functions[0]].right;
  EXPECT_EQ(filters::moveToEntry(line, orIndex, filters::OR, true), 2u);
  EXPECT_EQ(rendered(line, 'x'), (std::vector<std::string>{"(x1 & ~x2)", "(x2 | x3)"}));
  EXPECT_EQ(lineFault(line), "");
}

// Chains far deeper than any real function, built with the constructors:
// writing (on the programs' large stack) and deletion, and the invariant
// checker, which walks without recursion. Tested depth: 2,000,000.
TEST(DeepTree, PrintsAndDeletesAChainOfTwoMillionNodes) {
  const int depth = 2000000;
  const int expectedSize = (depth * (2 + 3 + 3) + 2) % 1000;
  bNode* root = new bNode("x1", false);
  for (int i = 0; i < depth; ++i)
    root = new bNode(i % 2 ? filters::AND : filters::OR, new bNode("x2", true), root);
  const std::string x1 = "x1";
  const std::string x2 = "x2";
  filters::LineTrees line;
  std::size_t top = filters::addLiteral(line, x1, false);
  for (int i = 0; i < depth; ++i)
    top = filters::addOperator(line, i % 2 ? filters::AND : filters::OR, filters::addLiteral(line, x2, true),
                               top);
  appendEntry(line, top);
  const int status = runtime::runOnLargeStack("test", [&] {
    std::ostringstream bNodeText;
    printTree(bNodeText, root);
    const std::string lineText = render(line, top, 'N');
    if (lineText != bNodeText.str()) return -1;
    return static_cast<int>(lineText.size() % 1000);
  });
  EXPECT_EQ(status, expectedSize);
  EXPECT_EQ(lineFault(line), "");
  delete root;
}
