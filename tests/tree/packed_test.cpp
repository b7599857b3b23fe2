// Packed trees: every tree comes back as it went in, printed or rebuilt, at
// any depth and across blocks; numbered literals can be rewritten in place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/trees.h"
#include "tree/packed.h"
#include "runtime/text_sink.h"

using testing_support::render;
using testing_support::tree;

namespace {

const auto kAsStored = [](PackedNode&) {};

std::string printed(const PackedTrees& store, std::size_t i) {
  std::ostringstream out;
  {
    TextSink sink(out);
    store.print(sink, i, kAsStored);
  }
  return out.str();
}

}  // namespace

// Names that pack as a letter and a number, and names that must stay text
// because writing the number back would not give them again.
TEST(PackedTrees, PrintsAndRebuildsEveryNameAsItWas) {
  const std::string longName(200, 'v');  // its length takes two extra bytes
  const std::vector<bNode*> trees = {
      tree("x1 & !x2"),
      tree("(x12 | !s7) & (y2147483647 | x2147483648)"),
      tree("x0 & x05 & x & 0 & !1"),
      tree("x12a | abcdefghijklmno | abcdefghijklmn"),
      tree(longName + " & !" + longName),
      new bNode("\x01" "9", true),
      new bNode(OR, nullptr, new bNode("x2", false)),
      nullptr,
  };
  PackedTrees store;
  for (std::size_t i = 0; i < trees.size(); ++i) EXPECT_EQ(store.add(trees[i]), i);
  ASSERT_EQ(store.size(), trees.size());
  for (std::size_t i = 0; i < trees.size(); ++i) {
    SCOPED_TRACE(render(trees[i]));
    EXPECT_EQ(printed(store, i), render(trees[i]));
    bNode* again = store.unpack(i, kAsStored);
    EXPECT_EQ(render(again), render(trees[i]));
    delete again;
    delete trees[i];
  }
}

TEST(PackedTrees, ReadsNumberedLiteralsAndRewritesThemInPlace) {
  bNode* root = tree("x7 & (!x123 | y05)");
  PackedTrees store;
  store.add(root);
  delete root;
  PackedTrees::Reader reader = store.read(0);
  PackedNode node;
  std::vector<std::string> seen;
  while (reader.next(node)) {
    if (node.kind != VAR) {
      seen.push_back(node.kind == AND ? "&" : "|");
    } else if (node.numbered) {
      seen.push_back(std::string(node.nega ? "~" : "") + node.letter + std::to_string(node.number));
      node.nega = !node.nega;
      node.letter = 's';
      node.number += 1000;
      store.rewrite(reader, node);
    } else {
      seen.push_back("text " + std::string(node.name));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"&", "x7", "|", "~x123", "text y05"}));
  EXPECT_EQ(printed(store, 0), "(~s1007 & (s1123 | y05))");
}

// Trees of every size side by side, one larger than a block, one with a
// name larger than a block, and a chain a million deep: the blocks never
// move, and nothing recurses.
TEST(PackedTrees, KeepsLargeAndDeepTreesAcrossBlocks) {
  PackedTrees store;
  std::vector<std::string> expected;
  auto keep = [&](bNode* root) {
    store.add(root);
    expected.push_back(render(root));
    delete root;
  };
  for (int i = 1; i <= 3000; ++i) keep(tree("x" + std::to_string(i) + " | !x" + std::to_string(i + 1)));
  // (~x1000000 & (x999999 & ... (~x2 & x1)...)), built and written out
  // without recursion.
  const int depth = 1000000;
  bNode* chain = new bNode("x1", false);
  std::string text;
  for (int i = 2; i <= depth; ++i) chain = new bNode(AND, new bNode("x" + std::to_string(i), i % 2 == 0), chain);
  for (int i = depth; i >= 2; --i) text += std::string("(") + (i % 2 == 0 ? "~" : "") + "x" + std::to_string(i) + " & ";
  text += "x1" + std::string(depth - 1, ')');
  store.add(chain);
  expected.push_back(text);
  delete chain;
  keep(new bNode(std::string(5 << 20, 'n'), true));
  for (int i = 1; i <= 3000; ++i) keep(tree("a" + std::to_string(i)));
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(printed(store, i), expected[i]) << i;
}
