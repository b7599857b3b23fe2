// The entries check walks the input and the converter's output side by side:
// every line the parser accepts owns the block of entries that starts with
// "F1 : "; a line with a NOT over an operator owns the stop message, which
// must end the output. Each block's entries are read, ordered so that every
// entry comes after those it reads, and encoded into one shared AND graph
// with the line's expression; free variables are shared by name across
// lines, which constrains nothing since every entry is a function of them.
// The whole entry list is read before any verdict is written.
#include "check/check.h"

#include <boolstuff/BoolExprParser.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "check/cnf.h"
#include "check/encode.h"
#include "check/messages.h"
#include "results/entry_list.h"
#include "results/infix.h"

namespace check {

namespace {

struct EntriesCheck {
  explicit EntriesCheck(std::ostream& outStream) : out(outStream) {}

  std::ostream& out;

  Cnf cnf;
  std::vector<results::InfixLine> lines;  // the current block's entries, read
  std::vector<int> entryLiteral;          // by entry number
  std::vector<int> scratch;
  std::size_t entryCount = 0;

  int freeInput(const std::string& name) { return cnf.variableNamed(name); }

  void showDifference(const results::EntryBlock& block, const std::string& inputText, int inputLiteral);
};

void EntriesCheck::showDifference(const results::EntryBlock& block, const std::string& inputText,
                                  int inputLiteral) {
  boolstuff::BoolExprParser parser;
  std::vector<std::string> names;
  const std::unique_ptr<filters::ParserTree> expr(parser.parse(inputText));
  collectNames(expr.get(), names);
  for (const results::InfixLine& line : lines)
    for (const results::InfixTerm& term : line.terms)
      if (term.kind == results::InfixTermKind::Literal && results::entryNumberOf(term.name, entryCount) == 0)
        names.emplace_back(term.name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  out << msg::lineDiffers(block.inputLine);
  out << msg::kInputLabel << inputText << '\n';
  for (std::size_t k = 1; k <= entryCount; ++k)
    out << "  " << results::entryName(k) << results::kEntrySeparator << block.entries[k - 1] << '\n';
  out << msg::kCounterexampleLabel;
  for (const std::string& name : names) out << ' ' << name << '=' << cnf.value(freeInput(name));
  if (names.empty()) out << msg::kNoVariables;
  out << '\n';
  out << msg::kEntriesLabel;
  for (std::size_t k = 1; k <= entryCount; ++k)
    out << ' ' << results::entryName(k) << '=' << cnf.value(entryLiteral[k]);
  out << '\n';
  out << msg::entriesVerdict(cnf.value(inputLiteral), cnf.value(entryLiteral[1]));
}

}  // namespace

CheckOutcome checkEntries(const reading::TextFile& input, const reading::TextFile& output, std::ostream& out,
                          reading::ReadFailure& refusal) {
  results::EntryListReader entries(output);
  if (!entries.checkEnding(refusal)) return CheckOutcome::Refused;
  // The verdict waits here until the whole entry list has been read: a fault
  // further on refuses the list, differences found before it included.
  std::ostringstream verdict;
  EntriesCheck check(verdict);
  boolstuff::BoolExprParser parser;
  std::size_t proven = 0, entryTotal = 0, shown = 0;
  bool stopped = false;
  bool truncated = false;  // lines left unproven after kMaxDifferences
  std::vector<std::uint32_t> order;
  results::EntryBlock block;
  reading::LineCursor inputLines(input.text);
  for (std::string_view line; !stopped && inputLines.next(line);) {
    // Past kMaxDifferences the lines are only read, not proven.
    truncated = truncated || shown == kMaxDifferences;
    const std::size_t inputLine = inputLines.number();
    const std::string text(line);
    std::unique_ptr<filters::ParserTree> expr;
    try {
      expr.reset(parser.parse(text));
    } catch (const boolstuff::BoolExprParser::Error&) {
      continue;
    }
    if (!expr) continue;
    if (hasNotOverOperator(expr.get())) {
      if (!entries.takeStop(inputLine, refusal)) return CheckOutcome::Refused;
      stopped = true;
      break;
    }
    if (!entries.takeBlock(inputLine, block, refusal)) return CheckOutcome::Refused;
    check.entryCount = block.entries.size();
    // a variable of the input that shares its name with an entry cannot be
    // told apart from that entry in the output; its entries are only read
    std::vector<std::string> names;
    collectNames(expr.get(), names);
    const auto clash = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return results::entryNumberOf(name, check.entryCount) != 0;
    });
    if (clash != names.end()) {
      if (!results::readEntryFunctions(output, block, check.lines, refusal)) return CheckOutcome::Refused;
      if (truncated) continue;
      verdict << msg::entryNameClash(inputLine, *clash);
      ++shown;
      continue;
    }
    if (!results::readEntries(output, block, check.lines, order, refusal)) return CheckOutcome::Refused;
    if (truncated) continue;

    const auto resolveInput = [&](const std::string& name) { return check.freeInput(name); };
    const int inputLiteral = encodeParserTree(check.cnf, expr.get(), resolveInput);
    check.entryLiteral.assign(check.entryCount + 1, Cnf::kFalse);
    const auto resolveEntry = [&](const results::InfixTerm& term) {
      const std::size_t k = results::entryNumberOf(term.name, check.entryCount);
      return k != 0 ? check.entryLiteral[k] : check.freeInput(std::string(term.name));
    };
    for (const std::uint32_t a : order)
      check.entryLiteral[a + 1] = encodeInfix(check.cnf, check.lines[a], resolveEntry, check.scratch);
    entryTotal += check.entryCount;
    ++proven;
    if (inputLiteral == check.entryLiteral[1]) continue;  // built alike: equal without search
    check.cnf.beginBatch();
    const int difference = check.cnf.miterOf(inputLiteral, check.entryLiteral[1]);
    if (!check.cnf.anyCanHold({difference})) continue;
    check.showDifference(block, text, inputLiteral);
    ++shown;
  }
  if (!entries.atEnd()) {
    refusal = entries.leftOver(stopped);
    return CheckOutcome::Refused;
  }
  if (shown > 0) {
    out << verdict.str();
    if (truncated) out << msg::kMoreDifferences;
    return CheckOutcome::Different;
  }
  out << msg::entriesProven(proven, entryTotal);
  return CheckOutcome::Proven;
}

}  // namespace check
