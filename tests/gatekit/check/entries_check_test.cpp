// Tests of `Gatekit check --entries INPUT OUTPUT`: faults planted into the
// converter's entries are caught with the input line named; malformed blocks,
// a missing or misplaced stop and loops among entries are refused; random
// expressions, parser rejections and the converter's stop are proven.
#include <gtest/gtest.h>

#include <map>

#include "check_support.h"

using namespace check_testing;

namespace {

// Line 2 is rejected by the parser; the output is
//   F1 : ~N3 / N2 : (b & c) / N3 : (~a & ~N2) / F1 : ~N2 / N2 : (~p & ~q)
const char* const kInput = "a | (b & c)\na & (b\np | q\n";

TEST(CheckEntries, ProvesTheConvertersOutput) {
  const std::string output = convert(kInput);
  ASSERT_EQ(output, "F1 : ~N3\nN2 : (b & c)\nN3 : (~a & ~N2)\nF1 : ~N2\nN2 : (~p & ~q)\n");
  const CheckResult result = checkEntriesTexts(kInput, output);
  EXPECT_EQ(result.outcome, check::CheckOutcome::Proven) << result.out << result.refusal;
  EXPECT_EQ(result.out, "proven: 2 lines, 5 entries\n");
}

TEST(CheckEntries, CatchesPlantedFaultsWithTheLineNamed) {
  struct Fault {
    const char* name;
    std::size_t line;
    const char* text;
    const char* heading;
  };
  const Fault faults[] = {
      {"literal complemented", 2, "N2 : (b & ~c)", "input line 1 differs"},
      {"literal dropped", 3, "N3 : ~a", "input line 1 differs"},
      {"complement of F1 dropped", 4, "F1 : N2", "input line 3 differs"},
      {"entry read in place of another", 3, "N3 : (~a & ~N3x)", "input line 1 differs"},
  };
  const std::string output = convert(kInput);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    const CheckResult result = checkEntriesTexts(kInput, replaceLine(output, fault.line, fault.text));
    EXPECT_EQ(result.outcome, check::CheckOutcome::Different) << result.refusal;
    // Exactly one heading: the block without the fault must still hold.
    EXPECT_EQ(differenceHeadings(result.out), std::vector<std::string>{fault.heading}) << result.out;
  }
}

TEST(CheckEntries, ShowsTheLineItsEntriesAndACounterexample) {
  const CheckResult result = checkEntriesTexts(kInput, replaceLine(convert(kInput), 2, "N2 : (b & ~c)"));
  const std::vector<std::string> lines = outputLines(result.out);
  ASSERT_EQ(lines.size(), 8u) << result.out;
  EXPECT_EQ(lines[0], "input line 1 differs");
  EXPECT_EQ(lines[1], "  input:          a | (b & c)");
  EXPECT_EQ(lines[2], "  F1 : ~N3");
  EXPECT_EQ(lines[3], "  N2 : (b & ~c)");
  EXPECT_EQ(lines[4], "  N3 : (~a & ~N2)");
  // the assignment is the solver's choice: it must be a real counterexample
  std::map<std::string, bool> v = assignment(lines[5], "  counterexample:");
  const std::map<std::string, bool> entries = assignment(lines[6], "  entries:");
  ASSERT_EQ(v.size(), 3u) << lines[5];
  // Evaluated in the order of reading, N2 before N3 before F1, as valueOf needs a value for each
  // name it meets.
  v["N2"] = valueOf("(b & ~c)", v);
  v["N3"] = valueOf("(~a & ~N2)", v);
  v["F1"] = valueOf("~N3", v);
  EXPECT_EQ(entries, (std::map<std::string, bool>{{"F1", v["F1"]}, {"N2", v["N2"]}, {"N3", v["N3"]}}));
  const bool input = valueOf("a | (b & c)", v);
  // For example, a=0, b=1, c=1 gives 1 for the input, while N2 = 0, N3 = 1 and so F1 = 0.
  EXPECT_NE(input, v["F1"]);
  EXPECT_EQ(lines[7],
            std::string("  the input gives ") + (input ? "1" : "0") + ", F1 " + (v["F1"] ? "1" : "0"));
}

TEST(CheckEntries, RefusesOutputThatDoesNotMatchTheInput) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
    const char* refusal;
  };
  const std::string output = convert(kInput);
  // Output that ends too soon is refused at the line after its last: the missing block at 4 after
  // three lines, the missing stop at 2 after one. Column 12 is likewise one past the 11 characters
  // of the malformed entry. The loop runs from N2 to N3 and back. The last case spells out its
  // output because replaceLine would add the line end.
  const Case cases[] = {
      {"entry misnamed", kInput, replaceLine(output, 3, "N4 : (~a & ~N2)"),
       "output.txt:3: expected entry 'N3 : ' of input line 1, found 'N4 : (~a & ~N2)'"},
      {"block missing", kInput, "F1 : ~N3\nN2 : (b & c)\nN3 : (~a & ~N2)\n",
       "output.txt:4: expected the entries of input line 3"},
      {"block too many", kInput, output + "F1 : a\n",
       "output.txt:6: an entry that no input line accounts for"},
      {"malformed entry", kInput, replaceLine(output, 2, "N2 : (b & c"),
       "output.txt:2: column 12: expected )"},
      {"entries in a loop", kInput, replaceLine(output, 2, "N2 : (b & N3)"),
       "output.txt:3: entry N3 reads itself through the entries of input line 1"},
      {"stop missing", "a\n!(a | b)\nc\n", "F1 : a\n",
       "output.txt:2: input line 2 has a NOT over an operator; expected the converter's stop "
       "'There is not variable after NOT '"},
      {"output after the stop", "a\n!(a | b)\nc\n", "F1 : a\nThere is not variable after NOT \nF1 : c\n",
       "output.txt:3: output after the converter's stop"},
      {"stop without a cause", "a\nb\n", "F1 : a\nThere is not variable after NOT \n",
       "output.txt:2: expected the entries of input line 2"},
      {"last line without a line end", "a\n", "F1 : a", "output.txt:1: the last line has no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckResult result = checkEntriesTexts(c.input, c.output);
    EXPECT_EQ(result.outcome, check::CheckOutcome::Refused) << result.out;
    EXPECT_EQ(result.refusal, c.refusal);
  }
}

// A variable named like one of its line's entries: N2 in the input and the
// converter's N2 are the same name in the output.
TEST(CheckEntries, ReportsAVariableNamedLikeAnEntry) {
  const char* const input = "N2 | a\nN2 & a\n";
  const std::string output = convert(input);
  ASSERT_EQ(output, "F1 : ~N2\nN2 : (~N2 & ~a)\nF1 : (N2 & a)\n");
  const CheckResult result = checkEntriesTexts(input, output);
  EXPECT_EQ(result.outcome, check::CheckOutcome::Different);
  EXPECT_EQ(
      result.out,
      "input line 1 reads N2, which is also the name of one of its entries, so the reference is not kept "
      "apart\n");
}

TEST(CheckEntries, ProvesRandomExpressionsRejectionsAndTheStop) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The lines after the rejected "a & (b" show that later blocks still pair with their input
    // lines; seed + 100 keeps their seeds apart from 1 to 20. The NOT over an operator then stops
    // the converter, so the last line must have no entries.
    const std::string input = randomExpressions(seed, 50, 6) + "a & (b\n\n" +
                              randomExpressions(seed + 100, 5, 3) + "!(a & b)\nnever read\n";
    const CheckResult result = checkEntriesTexts(input, convert(input));
    EXPECT_EQ(result.outcome, check::CheckOutcome::Proven) << input << result.out << result.refusal;
  }
}

}  // namespace
