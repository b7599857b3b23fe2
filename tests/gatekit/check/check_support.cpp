// Test helpers of `Gatekit check`. The programs run in-process through their
// drivers, and the check reads the texts as the command hands them over, so
// a test needs no binaries and no files.
#include "check_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "builder/driver.h"
#include "converter/driver.h"
#include "tests/support/random.h"
#include "tests/support/trees.h"
#include "tree/node.h"

namespace check_testing {

namespace {

// The refusal is located only for a refused outcome. For any other it is the empty string, so a
// test can compare it with "" to show that nothing was refused.
CheckResult result(check::CheckOutcome outcome, const std::ostringstream& out,
                   const reading::ReadFailure& refusal) {
  return {outcome, out.str(),
          outcome == check::CheckOutcome::Refused ? reading::locate(refusal) : std::string()};
}

}  // namespace

CheckResult checkNetworkTexts(const std::string& network, const std::string& report, const std::string& log) {
  std::ostringstream out;
  reading::ReadFailure refusal;
  const check::CheckOutcome outcome =
      check::checkNetwork(reading::TextFile{"network.txt", network}, reading::TextFile{"report.txt", report},
                          reading::TextFile{"Gatewright.log", log}, out, refusal);
  return result(outcome, out, refusal);
}

CheckResult checkModelTexts(const std::string& model, model::ModelFormat format, const std::string& report,
                            const std::string& log, const char* map) {
  std::ostringstream out;
  reading::ReadFailure refusal;
  // A null `map` and an empty one differ: null passes no map file at all, while "" passes a map
  // without rows. The text falls back to "" because a std::string must not be built from a null
  // pointer.
  const reading::TextFile mapFile{"names.map", map != nullptr ? map : ""};
  const check::CheckOutcome outcome = check::checkModel(
      reading::TextFile{"model", model}, format, reading::TextFile{"report.txt", report},
      reading::TextFile{"Gatewright.log", log}, map != nullptr ? &mapFile : nullptr, out, refusal);
  return result(outcome, out, refusal);
}

CheckResult checkEntriesTexts(const std::string& input, const std::string& output) {
  std::ostringstream out;
  reading::ReadFailure refusal;
  const check::CheckOutcome outcome = check::checkEntries(
      reading::TextFile{"input.txt", input}, reading::TextFile{"output.txt", output}, out, refusal);
  return result(outcome, out, refusal);
}

BuilderRun build(const std::string& network) {
  std::istringstream in(network);
  std::ostringstream out, err, log;
  const int status = gatewright::runBuilder(in, out, err, log);
  // A status other than 0 or 2 fails the test but does not end it, since ASSERT cannot be used in
  // a function that returns a value. The caller still gets what was written.
  EXPECT_TRUE(status == 0 || status == 2) << "Gatewright status " << status << ": " << err.str();
  return {out.str(), log.str()};
}

std::string convert(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  // The status and the error text are dropped, so a test sees a rejected line or a stop only
  // through standard output.
  gatescribe::runConverter(in, out, err, false);
  return out.str();
}

namespace {

// Blank lines stay as empty strings, so positions match line numbers. A last line counts with or
// without its line end.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The last line gets a line end too, so an edited text ends in one even if the original did not.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

std::string replaceLine(const std::string& text, std::size_t number, const std::string& line) {
  std::vector<std::string> lines = splitLines(text);
  EXPECT_LE(number, lines.size());
  // EXPECT_LE does not return on failure, so the test is repeated here: a number past the end
  // leaves the lines unchanged.
  if (number <= lines.size()) lines[number - 1] = line;
  return joinLines(lines);
}

std::string removeLine(const std::string& text, std::size_t number) {
  std::vector<std::string> lines = splitLines(text);
  EXPECT_LE(number, lines.size());
  if (number <= lines.size()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(number - 1));
  return joinLines(lines);
}

std::string rightDeep(const std::string& log) {
  std::string rebuilt;
  for (const std::string& line : splitLines(log)) {
    std::vector<std::string> literals;
    std::string literal;
    // The added space closes the last literal of a line that ends in a name, such as a lone ~x3.
    for (const char c : line + " ") {
      // `~` is no separator, so it stays with its name. This relies on NOTs standing at names, not
      // before a parenthesis.
      if (c == '(' || c == ')' || c == '&' || c == ' ') {
        if (!literal.empty()) literals.push_back(literal);
        literal.clear();
      } else {
        literal += c;
      }
    }
    // ((a & b) & ~c) gives the literals a, b and ~c, which become (a & (b & ~c)): two openings,
    // the last literal, two closings. A blank line stays blank, and the test for empty below keeps
    // size() - 1 from wrapping around.
    for (std::size_t i = 0; i + 1 < literals.size(); ++i) rebuilt += "(" + literals[i] + " & ";
    if (!literals.empty()) rebuilt += literals.back();
    rebuilt += std::string(literals.empty() ? 0 : literals.size() - 1, ')') + "\n";
  }
  return rebuilt;
}

std::vector<std::string> outputLines(const std::string& text) { return splitLines(text); }

std::map<std::string, bool> assignment(const std::string& line, const std::string& prefix) {
  std::map<std::string, bool> values;
  EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
  // `min` keeps substr from throwing when the line is shorter than the prefix.
  std::istringstream in(line.substr(std::min(prefix.size(), line.size())));
  for (std::string pair; in >> pair;) {
    const std::size_t equals = pair.find('=');
    EXPECT_NE(equals, std::string::npos) << pair;
    if (equals != std::string::npos) values[pair.substr(0, equals)] = pair.substr(equals + 1) == "1";
  }
  return values;
}

bool valueOf(const std::string& infix, const std::map<std::string, bool>& values) {
  const std::unique_ptr<bNode> root(testing_support::tree(infix));
  return testing_support::evaluate(root.get(), [&](const std::string& name) {
    // A name without a value fails the test and counts as 0, so the evaluation can finish.
    const auto found = values.find(name);
    EXPECT_NE(found, values.end()) << name << " has no value";
    return found != values.end() && found->second;
  });
}

std::vector<std::string> differenceHeadings(const std::string& out) {
  std::vector<std::string> headings;
  for (const std::string& line : splitLines(out))
    if (line.size() > 8 && line.compare(line.size() - 8, 8, " differs") == 0) headings.push_back(line);
  return headings;
}

namespace {

// Recursive over `depth`, a handful of levels.
void randomTree(testing_support::SeededRandom& random, const std::vector<std::string>& names, unsigned depth,
                bool notsEverywhere, std::string& text) {
  // Two picks in eight end in a leaf early and depth 0 forces one, so a tree has at most 2^depth
  // leaves. Adding or moving a draw changes the text that a seed gives.
  const std::size_t pick = random.below(8);
  if (depth == 0 || pick < 2) {
    if (random.below(3) == 0) text += '!';
    text += names[random.below(names.size())];
    return;
  }
  const bool negated = notsEverywhere && pick == 2;
  if (negated) text += "!";
  text += '(';
  randomTree(random, names, depth - 1, notsEverywhere, text);
  text += random.below(2) == 0 ? " & " : " | ";
  randomTree(random, names, depth - 1, notsEverywhere, text);
  text += ')';
}

}  // namespace

std::string randomNetwork(std::uint32_t seed, std::size_t lines, unsigned depth) {
  testing_support::SeededRandom random(seed);
  std::vector<std::string> names;
  for (std::size_t k = 1; k <= lines; ++k) names.push_back("x" + std::to_string(k));
  names.push_back("a");
  names.push_back("y0");
  std::string text;
  for (std::size_t k = 0; k < lines; ++k) {
    randomTree(random, names, depth, true, text);
    text += '\n';
  }
  return text;
}

std::string randomExpressions(std::uint32_t seed, std::size_t lines, unsigned depth) {
  testing_support::SeededRandom random(seed);
  const std::vector<std::string> names{"a", "b", "c", "d", "e"};
  std::string text;
  for (std::size_t k = 0; k < lines; ++k) {
    // `false` keeps the NOTs at variables: one over an operator would stop the converter and leave
    // the later lines without entries.
    randomTree(random, names, depth, false, text);
    text += '\n';
  }
  return text;
}

}  // namespace check_testing
