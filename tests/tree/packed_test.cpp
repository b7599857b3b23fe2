// Packed trees: every tree of the line form comes back as it went in, at any
// depth and across blocks, literals of entries under their packed names;
// numbered literals can be rewritten in place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/text_sink.h"
#include "tests/support/lines.h"
#include "tree/packed.h"

using testing_support::importedLine;
using testing_support::render;

namespace {

const auto kAsStored = [](filters::PackedNode&) {};

std::string printed(const filters::PackedTrees& store, std::size_t i) {
  std::ostringstream out;
  {
    runtime::TextSink sink(out);
    store.print(sink, i, kAsStored);
  }
  return out.str();
}

}  // namespace

// Names that pack as a letter and a number, and names that must stay text
// because writing the number back would not give them again.
TEST(PackedTrees, PrintsEveryNameAsItWas) {
  const std::string longName(200, 'v');  // its length takes two extra bytes
  const std::vector<std::string> inputs = {
      "x1 & !x2",
      "(x12 | !s7) & (y2147483647 | x2147483648)",
      "x0 & x05 & x & 0 & !1",
      "x12a | abcdefghijklmno | abcdefghijklmn",
      longName + " & !" + longName,
  };
  filters::PackedTrees store;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i]);
    const testing_support::ImportedLine imported = importedLine(inputs[i]);
    EXPECT_EQ(store.add(imported.line, imported.line.Functions[0], 'N', 0), i);
    EXPECT_EQ(printed(store, i), render(imported.line, imported.line.Functions[0], 'N'));
  }
  // A name the parser never makes packs as text all the same.
  const std::string odd =
      "\x01"
      "9";
  filters::LineTrees line;
  appendEntry(line, filters::addLiteral(line, odd, true));
  EXPECT_EQ(printed(store, store.add(line, line.Functions[0], 'N', 0)), "~" + odd);
  EXPECT_EQ(store.size(), inputs.size() + 1);
}

// A literal that reads entry k packs as the given letter and k + shift.
TEST(PackedTrees, NamesTheLiteralsOfEntriesWithTheirShift) {
  testing_support::ImportedLine imported = importedLine("x1 & (x2 | (x3 & x4))");
  filters::LineTrees& line = imported.line;
  const std::size_t orIndex = line.nodes[line.Functions[0]].right;
  filters::moveToEntry(line, line.nodes[orIndex].right, filters::AND, false);  // entry 2: (x3 & x4)
  filters::moveToEntry(line, orIndex, filters::AND, true);                     // entry 3: (x2 & <entry 2>)
  filters::PackedTrees store;
  store.add(line, line.Functions[0], 'y', 10);
  store.add(line, line.Functions[2], 'y', -1);
  EXPECT_EQ(printed(store, 0), "(x1 & ~y13)");
  EXPECT_EQ(printed(store, 1), "(x2 & y1)");
}

TEST(PackedTrees, ReadsNumberedLiteralsAndRewritesThemInPlace) {
  const testing_support::ImportedLine imported = importedLine("x7 & (!x123 | y05)");
  filters::PackedTrees store;
  store.add(imported.line, imported.line.Functions[0], 'N', 0);
  filters::PackedTrees::Reader reader = store.read(0);
  filters::PackedNode node;
  std::vector<std::string> seen;
  while (reader.next(node)) {
    if (node.kind != filters::VAR) {
      seen.push_back(node.kind == filters::AND ? "&" : "|");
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
  filters::PackedTrees store;
  std::vector<std::string> expected;
  auto keep = [&](const std::string& infix) {
    const testing_support::ImportedLine imported = importedLine(infix);
    store.add(imported.line, imported.line.Functions[0], 'N', 0);
    expected.push_back(render(imported.line, imported.line.Functions[0], 'N'));
  };
  for (int i = 1; i <= 3000; ++i) keep("x" + std::to_string(i) + " | !x" + std::to_string(i + 1));
  // (~x1000000 & (x999999 & ... (~x2 & x1)...)), built and written out
  // without recursion.
  const int depth = 1000000;
  std::vector<std::string> names;
  for (int i = 0; i <= depth; ++i) names.push_back("x" + std::to_string(i));
  filters::LineTrees chain;
  std::size_t top = filters::addLiteral(chain, names[1], false);
  for (int i = 2; i <= depth; ++i)
    top = filters::addOperator(chain, filters::AND, filters::addLiteral(chain, names[i], i % 2 == 0), top);
  std::string text;
  for (int i = depth; i >= 2; --i)
    text += std::string("(") + (i % 2 == 0 ? "~" : "") + "x" + std::to_string(i) + " & ";
  text += "x1" + std::string(depth - 1, ')');
  store.add(chain, top, 'N', 0);
  expected.push_back(text);
  const std::string huge(5 << 20, 'n');
  filters::LineTrees one;
  store.add(one, filters::addLiteral(one, huge, true), 'N', 0);
  expected.push_back("~" + huge);
  for (int i = 1; i <= 3000; ++i) keep("a" + std::to_string(i));
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(printed(store, i), expected[i]) << i;
}
