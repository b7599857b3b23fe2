// Tests of the model readers and of the writer of Gatewright's input: what
// each format accepts (node numbering, free inputs, folding, negations pushed
// down), every located error word for word, folding that keeps the function
// exactly (checked by truth tables), and nesting far deeper than real models.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <system_error>

#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "simulation.h"
#include "tests/support/random.h"

namespace {

// Gatewright's input for `text`, or "error " + "LINE:COLUMN: message".
std::string imported(model::ModelFormat format, const std::string& text) {
  std::istringstream in(text);
  model::BooleanModel model;
  reading::ReadFailure failure;
  if (!model::readModel(in, format, model, failure)) return "error " + reading::locate(failure).substr(1);
  std::ostringstream out;
  model::writeGatewrightInput(out, model);
  return out.str();
}

struct Case {
  model::ModelFormat format;
  const char* text;
  const char* expected;
};

TEST(ModelReader, AcceptsEachFormat) {
  const Case cases[] = {
      // Header, comments, a free input numbered after the targets, folding.
      {model::ModelFormat::Bnet, "targets, factors\n# note\nB, A & !C\nC, B | 1 & A  # end\n",
       "x3 & !x2\nx1 | x3\nx3\n"},
      // Whole-function constants, written as 0 and 1, in both spellings.
      {model::ModelFormat::Bnet, "A, 0\nB, !1 | (A & 0)\nC, true & !false\nD, !(A | 1)\nE, A | !A\n",
       "0\n0\n1\n0\nx1 | !x1\n"},
      // Negations go down to the variables; operators below the top are parenthesised.
      {model::ModelFormat::Bnet, "A, !(B & !(C | A))\nB, !!B\nC, !(A | B & C)\n",
       "!x2 | (x3 | x1)\nx2\n!x1 & (!x2 | !x3)\n"},
      // Precedence: ! over & over |.
      {model::ModelFormat::Bnet, "A, !A & B | C & !B\n", "(!x1 & x2) | (x3 & !x2)\nx2\nx3\n"},
      // CR LF, blank lines, blanks around tokens, no header.
      {model::ModelFormat::Bnet, "A ,B\r\n\r\n  B,\tA  \r\n", "x2\nx1\n"},
      {model::ModelFormat::BoolNet, "targets, factors\nA, !B\nB, A | B\n", "!x2\nx1 | x2\n"},
      // Initial values skipped, a rank prefix, upper-case words, names are case-sensitive.
      {model::ModelFormat::BooleanNet,
       "A = True\nB = C = False\n1: A* = B and not C\nB *= A OR (NOT B AND c)\n# x\nc* = TRUE\n",
       "x2 & !x4\nx1 | (!x2 & x3)\n1\nx4\n"},
      {model::ModelFormat::BooleanNet, "A* = not (A or False)\n", "!x1\n"},
      // An empty model is no error.
      {model::ModelFormat::Bnet, "# nothing\n", ""},
      // A byte-order mark before the first line is skipped.
      {model::ModelFormat::BoolNet, "\xEF\xBB\xBFtargets, factors\r\nA, !A\r\n", "!x1\n"},
      {model::ModelFormat::BooleanNet,
       "\xEF\xBB\xBF"
       "A* = A\n",
       "x1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(imported(c.format, c.text), c.expected);
  }
}

TEST(ModelReader, ReportsLocatedErrors) {
  const Case cases[] = {
      {model::ModelFormat::Bnet, "A, B &\n",
       "error 1:7: expected a name, a constant, '!' or '(' but found the end of the line"},
      {model::ModelFormat::Bnet, "A, B\nB, (A | (B)\n", "error 2:4: '(' is never closed"},
      {model::ModelFormat::Bnet, "A, B)\n", "error 1:5: ')' has no matching '('"},
      {model::ModelFormat::Bnet, "A, B C\n",
       "error 1:6: expected '&', '|', ')' or the end of the rule but found the name 'C'"},
      {model::ModelFormat::Bnet, "A, B\n\nA, C\n", "error 3:1: 'A' is already defined in line 1"},
      {model::ModelFormat::Bnet, "A,\n", "error 1:3: the function of 'A' is empty"},
      {model::ModelFormat::Bnet, "A, # later\n", "error 1:4: the function of 'A' is empty"},
      {model::ModelFormat::Bnet, "A, ()\n",
       "error 1:5: expected a name, a constant, '!' or '(' but found ')'"},
      {model::ModelFormat::Bnet, "A B\n",
       "error 1:3: expected ',' after the target name but found the name 'B'"},
      // A first rule line in another format gets a hint; later lines do not.
      {model::ModelFormat::Bnet, "# rules\nA* = B and not C\n",
       "error 2:2: expected ',' after the target name but found '*'; the line looks like BooleanNet "
       "(--format booleannet, or convert's --from booleannet)"},
      {model::ModelFormat::BoolNet, "1: A *= B\n",
       "error 1:1: a BoolNet file starts with the header 'targets, factors'; the line looks like "
       "BooleanNet (--format booleannet, or convert's --from booleannet)"},
      {model::ModelFormat::Bnet, "<?xml version=\"1.0\"?>\n",
       "error 1:1: unexpected character '<'; the line looks like XML (SBML-qual: --format sbml, or "
       "convert's --from sbml)"},
      {model::ModelFormat::Bnet, "A, B\nB* = A\n",
       "error 2:2: expected ',' after the target name but found '*'"},
      {model::ModelFormat::Bnet, "A, B + C\n", "error 1:6: unexpected character '+'"},
      {model::ModelFormat::Bnet, "A, 2B\n", "error 1:4: a name must start with a letter or '_': '2B'"},
      {model::ModelFormat::Bnet, "1, A\n", "error 1:1: expected a target name but found '1'"},
      {model::ModelFormat::Bnet, "targets, factors, x\n",
       "error 1:19: expected the header 'targets, factors' but found the name 'x'"},
      {model::ModelFormat::BoolNet, "A, B\n",
       "error 1:1: a BoolNet file starts with the header 'targets, factors'"},
      {model::ModelFormat::BoolNet, "", "error 1: a BoolNet file starts with the header 'targets, factors'"},
      {model::ModelFormat::BoolNet, "targets, factors, probabilities\n",
       "error 1:19: probabilistic BoolNet networks (a 'probabilities' column) are not supported"},
      {model::ModelFormat::BoolNet, "targets, factors\nA, B[-1]\n",
       "error 2:5: time delays such as 'A[-2]' are not supported"},
      {model::ModelFormat::BoolNet, "targets, factors\nA, sumgt(B, C, 1)\n",
       "error 2:4: predicates such as 'sumgt(...)' are not supported"},
      {model::ModelFormat::BooleanNet, "A* = B & C\n",
       "error 1:8: BooleanNet writes 'and', 'or', 'not' where this file has '&'"},
      {model::ModelFormat::BooleanNet, "A = maybe\n",
       "error 1:5: expected 'True', 'False' or 'Random' as an initial value but found the name "
       "'maybe'"},
      {model::ModelFormat::BooleanNet, "A B\n",
       "error 1:3: expected '*=' (a rule) or '=' (an initial value) after the name but found the "
       "name 'B'"},
      {model::ModelFormat::BooleanNet, "A* = not\n",
       "error 1:9: expected a name, a constant, 'not' or '(' but found the end of the line"},
      {model::ModelFormat::BooleanNet, "A* = B\nA *= C\n", "error 2:1: 'A' is already defined in line 1"},
      {model::ModelFormat::BooleanNet, "and* = B\n", "error 1:1: expected a target name but found 'and'"},
      // '-' and '.' in a name: the message says what a name may hold.
      {model::ModelFormat::Bnet, "A, IL-6 & B\n",
       "error 1:4: 'IL-6' is not a name: names hold only letters, digits and '_' and start with a "
       "letter or '_' (such as 'IL_6')"},
      {model::ModelFormat::Bnet, "p53.a, B\n",
       "error 1:1: 'p53.a' is not a name: names hold only letters, digits and '_' and start with a "
       "letter or '_' (such as 'p53_a')"},
      {model::ModelFormat::BooleanNet, "A* = not IL-1.b\n",
       "error 1:10: 'IL-1.b' is not a name: names hold only letters, digits and '_' and start with a "
       "letter or '_' (such as 'IL_1_b')"},
      {model::ModelFormat::Bnet, "A, B - C\n", "error 1:6: unexpected character '-'"},
      // Bytes outside printable ASCII are shown escaped, never raw; a
      // byte-order mark is only skipped at the start of the file.
      {model::ModelFormat::Bnet, "A, B\x01\n", "error 1:5: unexpected character '\\x01'"},
      {model::ModelFormat::Bnet, "A, B\r\r\n", "error 1:5: unexpected character '\\r'"},
      {model::ModelFormat::Bnet,
       "A, B\nB, \xEF\xBB\xBF"
       "A\n",
       "error 2:4: unexpected character '\\xEF'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(imported(c.format, c.text), c.expected);
  }
}

// A random expression over a, b, c and the constants, written out as text
// together with its truth table (bit k: a = k&1, b = k&2, c = k&4).
struct RandomExpression {
  testing_support::SeededRandom random;
  std::string text;

  std::uint8_t build(int depth) {
    const std::size_t pick = depth == 0 ? random.below(5) : random.below(8);
    switch (pick) {
      case 0:
        text += "a";
        return 0xAA;
      case 1:
        text += "b";
        return 0xCC;
      case 2:
        text += "c";
        return 0xF0;
      case 3:
        text += "0";
        return 0x00;
      case 4:
        text += "1";
        return 0xFF;
      case 5: {
        text += "!";
        const std::uint8_t inner = build(depth - 1);
        return static_cast<std::uint8_t>(~inner);
      }
      default: {
        text += "(";
        const std::uint8_t left = build(depth - 1);
        text += pick == 6 ? " & " : " | ";
        const std::uint8_t right = build(depth - 1);
        text += ")";
        return static_cast<std::uint8_t>(pick == 6 ? (left & right) : (left | right));
      }
    }
  }
};

TEST(ModelReader, FoldingKeepsTheFunctionAndLeavesNoInnerConstant) {
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    RandomExpression random{testing_support::SeededRandom(seed), "F, "};
    const std::uint8_t expected = random.build(5);
    random.text += "\nX, a & b & c\n";  // fixes the node numbers of a, b, c
    SCOPED_TRACE(random.text);
    std::istringstream in(random.text);
    model::BooleanModel model;
    reading::ReadFailure failure;
    ASSERT_TRUE(model::readModel(in, model::ModelFormat::Bnet, model, failure)) << failure.message;
    // Node order: F, X, then the inputs in order of first use in F's line.
    gatekit_testing::State state(model.nodeCount(), 0);
    for (std::size_t node = 2; node < model.nodeCount(); ++node) {
      const std::uint64_t column = model.names[node] == "a" ? 0xAA : model.names[node] == "b" ? 0xCC : 0xF0;
      state[node] = column;
    }
    const auto next = gatekit_testing::nextState(model, state);
    EXPECT_EQ(next[0] & 0xFF, expected);
    // No constant below the top, and Gatewright's line reads no 0 or 1 as a name.
    std::ostringstream out;
    model::writeGatewrightInput(out, model);
    const std::string line = out.str().substr(0, out.str().find('\n'));
    if (line != "0" && line != "1") {
      EXPECT_EQ(line.find_first_of("01"), std::string::npos) << line;
    }
    EXPECT_EQ(line.find("!("), std::string::npos) << line;
  }
}

TEST(ModelReader, ReadsNestingFarDeeperThanRealModels) {
  // Real models nest about ten thousand deep; a quarter of a million levels
  // must cost neither recursion in the reader nor in the writer.
  const std::size_t depth = 250000;
  std::string text = "A, ";
  for (std::size_t i = 0; i < depth; ++i) text += i % 2 == 0 ? "!(B & " : "(C | ";
  text += "A";
  text += std::string(depth, ')');
  text += "\n";
  std::istringstream in(text);
  model::BooleanModel model;
  reading::ReadFailure failure;
  ASSERT_TRUE(model::readModel(in, model::ModelFormat::Bnet, model, failure)) << failure.message;
  std::ostringstream out;
  model::writeGatewrightInput(out, model);
  const std::string line = out.str().substr(0, out.str().find('\n'));
  EXPECT_EQ(line.compare(0, 12, "!x2 | (!x3 &"), 0) << line.substr(0, 40);
  EXPECT_EQ(line.find("!("), std::string::npos);
}

}  // namespace

namespace {

// Gives `text`, then fails the next read as `failure` says: exhausted memory,
// or a read error of the file.
class FailingBuf : public std::streambuf {
 public:
  FailingBuf(std::string text, bool outOfMemory) : text_(std::move(text)), outOfMemory_(outOfMemory) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override {
    if (outOfMemory_) throw std::bad_alloc();
    throw std::system_error(EIO, std::generic_category());
  }

 private:
  std::string text_;
  bool outOfMemory_;
};

}  // namespace

TEST(ModelReader, ExhaustedMemoryIsNoReadError) {
  // Memory that runs out while a reader takes its input goes on as
  // std::bad_alloc (status 6); a failed read is the file's read error.
  const std::pair<model::ModelFormat, const char*> inputs[] = {
      {model::ModelFormat::Bnet, "A, B\nB, A"},
      {model::ModelFormat::BooleanNet, "A* = B\nB* = A"},
      {model::ModelFormat::BoolNet, "targets, factors\nA, B"},
      {model::ModelFormat::Sbml, "<?xml version=\"1.0\"?><sbml"},
  };
  for (const auto& [format, text] : inputs) {
    SCOPED_TRACE(text);
    {
      FailingBuf buf(text, true);
      std::istream in(&buf);
      model::BooleanModel model;
      reading::ReadFailure failure;
      EXPECT_THROW(static_cast<void>(model::readModel(in, format, model, failure)), std::bad_alloc);
    }
    FailingBuf buf(text, false);
    std::istream in(&buf);
    model::BooleanModel model;
    reading::ReadFailure failure;
    EXPECT_FALSE(model::readModel(in, format, model, failure));
    EXPECT_EQ(failure.kind, reading::FailureKind::Unreadable);
    EXPECT_EQ(failure.message, "read error: the input could not be read to its end");
  }
  // And the name map, read the same way.
  FailingBuf buf("node\tname\tkind\n1\tA\tdefined\n", true);
  std::istream in(&buf);
  model::NameMap map;
  reading::ReadFailure failure;
  EXPECT_THROW(static_cast<void>(model::readNameMap(in, map, failure)), std::bad_alloc);
}
