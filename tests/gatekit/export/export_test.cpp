// Tests of the export writers beyond the golden files: the generated names
// never collide with model names, the AIG is structurally hashed the way
// logic tools rebuild it, and the binary AIGER encodes the same graph as the
// ASCII one (decoded here from the bytes).
#include <gtest/gtest.h>

#include <sstream>

#include "export/aiger.h"
#include "export/network_writers.h"
#include "network_rows.h"

namespace {

using gatekit_testing::network;

TEST(ExportNames, GeneratedNamesAvoidModelNames) {
  struct Case {
    std::vector<std::string> modelNames;
    std::vector<std::string> expected;
  };
  // Node 1 is inverted, node 2 is not, node 3 is appended and node 4 an
  // inverted appended node.
  const Case cases[] = {
      {{"A", "B"}, {"not_A", "B", "aux_3", "not_aux_4"}},
      {{"A", "not_A"}, {"not__A", "not_A", "aux__3", "not__aux__4"}},
      {{"A", "aux_3"}, {"not__A", "aux_3", "aux__3", "not__aux__4"}},
      // "not_" + "aux_4" would equal the name of the inverted appended node 4.
      {{"aux_4", "B"}, {"not__aux_4", "B", "aux__3", "not__aux__4"}},
  };
  const results::AndNotNetwork net = network(2, {"2 *", "1", "1", "2 *"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelNames[0] + " " + c.modelNames[1]);
    model::NameMap map{c.modelNames, {false, false}};
    EXPECT_EQ(exporting::exportNames(map, net).names, c.expected);
  }
}

std::string aag(const results::AndNotNetwork& net) {
  std::ostringstream out;
  exporting::writeAag(out, exporting::buildAig(net), std::vector<std::string>(net.initialCount, "n"));
  const std::string text = out.str();
  return text.substr(0, text.find("l0"));
}

TEST(Aiger, HashesGatesLikeLogicTools) {
  struct Case {
    std::size_t initial;
    std::vector<std::string> rows;
    const char* expected;
  };
  const Case cases[] = {
      // Two nodes over the same literals share one gate; the empty AND is true.
      {3, {"2 ~3", "~3 2", ""}, "aag 4 0 3 0 1\n2 8\n4 8\n6 1\n8 7 4\n"},
      // A literal and its complement give false; an inverted node's latch
      // takes the complement of its function.
      {2, {"1 ~1", "1 2 *"}, "aag 3 0 2 0 1\n2 0\n4 7\n6 5 2\n"},
      // An inverted latch is read complemented (its latch holds the model value).
      {2, {"~2", "1 *"}, "aag 2 0 2 0 0\n2 4\n4 3\n"},
      // Appended node 3 (a gate) folds away in its only reader: no gate is kept.
      {2, {"3 ~3", "1", "1 2"}, "aag 2 0 2 0 0\n2 0\n4 2\n"},
      // Four literals: a balanced tree of three gates.
      {4, {"1 2 3 4", "1", "2", "3"}, "aag 7 0 4 0 3\n2 14\n4 2\n6 4\n8 6\n10 4 2\n12 8 6\n14 12 10\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(aag(network(c.initial, c.rows)), c.expected);
  }
}

// Decodes binary AIGER into the ASCII form: header, latch lines, AND lines.
std::string decodeAig(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  std::uint32_t m = 0, i = 0, l = 0, o = 0, a = 0;
  in >> magic >> m >> i >> l >> o >> a;
  in.get();
  std::ostringstream text;
  text << "aag " << m << ' ' << i << ' ' << l << ' ' << o << ' ' << a << '\n';
  for (std::uint32_t k = 0; k < l; ++k) {
    std::string next;
    std::getline(in, next);
    text << 2 * (i + k + 1) << ' ' << next << '\n';
  }
  auto varint = [&in]() {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
      const int byte = in.get();
      value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) return value;
    }
  };
  for (std::uint32_t g = 0; g < a; ++g) {
    const std::uint32_t lhs = 2 * (i + l + g + 1);
    const std::uint32_t rhs0 = lhs - varint();
    const std::uint32_t rhs1 = rhs0 - varint();
    text << lhs << ' ' << rhs0 << ' ' << rhs1 << '\n';
  }
  std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.str() + rest;
}

TEST(Aiger, BinaryEncodesTheAsciiGraph) {
  // 300 latches, so that deltas need more than one byte: node k reads nodes
  // k+1 and 1 (and an appended node 301 reads 2 and 300).
  std::vector<std::string> rows;
  for (std::size_t k = 1; k <= 300; ++k)
    rows.push_back(std::to_string(k % 300 + 1) + " ~1" + (k == 7 ? " 301" : ""));
  rows.push_back("2 ~300");
  const results::AndNotNetwork net = network(300, rows);
  const exporting::Aig aig = exporting::buildAig(net);
  const std::vector<std::string> names(300, "v");
  std::ostringstream ascii, binary;
  exporting::writeAag(ascii, aig, names);
  exporting::writeAig(binary, aig, names);
  EXPECT_EQ(decodeAig(binary.str()), ascii.str());
  EXPECT_GT(aig.andCount(), 290u);
}

}  // namespace
