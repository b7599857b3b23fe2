// The entries check walks the input and the converter's output side by side:
// every line the parser accepts owns the block of entries that starts with
// "F1 : "; a line with a NOT over an operator owns the stop message, which
// must end the output. Each block's entries are read, ordered so that every
// entry comes after those it reads, and encoded into one shared solver with
// the line's expression; free variables are shared by name across lines,
// which constrains nothing since every entry is a function of them.
#include "gatekit/check_entries.h"

#include <boolstuff/BoolExprParser.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gatekit/check_cnf.h"
#include "gatekit/check_encode.h"
#include "gatekit/check_infix.h"
#include "gatekit/check_messages.h"
#include "gatekit/check_text.h"

using namespace gatecheck;

namespace {

constexpr std::string_view kSeparator = " : ";

std::string entryName(std::size_t k) { return (k == 1 ? "F" : "N") + std::to_string(k); }

// The entry number that `name` is in a block of `count` entries, 0 if none:
// F1, or N followed by 2..count written without leading zeros.
std::size_t entryNumberOf(std::string_view name, std::size_t count) {
  if (name == "F1") return 1;
  if (name.size() < 2 || name[0] != 'N' || name[1] == '0') return 0;
  std::uint64_t k = 0;
  if (!readUnsigned(name.substr(1), k) || k < 2 || k > count) return 0;
  return static_cast<std::size_t>(k);
}

// One input line that the converter accepted, with its block of entries.
struct Block {
  std::size_t inputLine;                 // 1-based line of INPUT
  std::size_t firstOutputLine;           // 1-based line of OUTPUT holding F1
  std::vector<std::string_view> entries; // the functions, entry k at k - 1
};

struct EntriesCheck {
  EntriesCheck(const TextFile& inputFile, const TextFile& outputFile, std::ostream& outStream, std::ostream& errStream)
      : input(inputFile), output(outputFile), out(outStream), err(errStream) {}

  const TextFile& input;
  const TextFile& output;
  std::ostream& out;
  std::ostream& err;

  Cnf cnf;
  std::vector<InfixLine> lines;  // the current block's entries, read
  std::vector<int> entryLiteral; // by entry number
  std::vector<int> scratch;
  std::size_t entryCount = 0;

  int freeInput(const std::string& name) { return cnf.variableNamed(name); }

  bool readBlock(const Block& block, std::vector<std::size_t>& order);
  void showDifference(const Block& block, const std::string& inputText, int inputLiteral);
};

// Reads the block's entries and orders them, each after those it reads; a
// loop is refused, since the solver could pick any value on it.
bool EntriesCheck::readBlock(const Block& block, std::vector<std::size_t>& order) {
  const std::size_t count = block.entries.size();
  lines.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    if (!readInfix(block.entries[i], lines[i]))
      return bad(err, output, block.firstOutputLine + i,
                 "column " + std::to_string(lines[i].errorColumn + entryName(i + 1).size() + kSeparator.size()) +
                     ": expected " + lines[i].error);
  std::vector<std::uint8_t> state(count, 0);  // 0 not seen, 1 on the path, 2 ordered
  std::vector<std::pair<std::size_t, std::size_t>> path;  // entry index, next term to look at
  order.clear();
  for (std::size_t start = 0; start < count; ++start) {
    if (state[start] != 0) continue;
    path.push_back({start, 0});
    state[start] = 1;
    while (!path.empty()) {
      const std::size_t a = path.back().first;
      const std::vector<InfixTerm>& terms = lines[a].terms;
      std::size_t& next = path.back().second;
      while (next < terms.size() && (terms[next].kind != VAR || entryNumberOf(terms[next].name, count) == 0))
        ++next;
      if (next == terms.size()) {
        state[a] = 2;
        order.push_back(a);
        path.pop_back();
        continue;
      }
      const std::size_t b = entryNumberOf(terms[next++].name, count) - 1;
      if (state[b] == 2) continue;
      if (state[b] == 1)
        return bad(err, output, block.firstOutputLine + b,
                   "entry " + entryName(b + 1) + " reads itself through the entries of input line " +
                       std::to_string(block.inputLine));
      state[b] = 1;
      path.push_back({b, 0});
    }
  }
  return true;
}

void EntriesCheck::showDifference(const Block& block, const std::string& inputText, int inputLiteral) {
  boolstuff::BoolExprParser parser;
  std::vector<std::string> names;
  const std::unique_ptr<ParserTree> expr(parser.parse(inputText));
  collectNames(expr.get(), names);
  for (const InfixLine& line : lines)
    for (const InfixTerm& term : line.terms)
      if (term.kind == VAR && entryNumberOf(term.name, entryCount) == 0) names.emplace_back(term.name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());

  out << "input line " << block.inputLine << " differs\n";
  out << "  input:          " << inputText << '\n';
  for (std::size_t k = 1; k <= entryCount; ++k)
    out << "  " << entryName(k) << kSeparator << block.entries[k - 1] << '\n';
  out << "  counterexample:";
  for (const std::string& name : names) out << ' ' << name << '=' << cnf.value(freeInput(name));
  if (names.empty()) out << " (no variables)";
  out << '\n';
  out << "  entries:       ";
  for (std::size_t k = 1; k <= entryCount; ++k) out << ' ' << entryName(k) << '=' << cnf.value(entryLiteral[k]);
  out << '\n';
  out << "  the input gives " << cnf.value(inputLiteral) << ", F1 " << cnf.value(entryLiteral[1]) << '\n';
}

}  // namespace

int checkEntries(const std::string& inputPath, const std::string& outputPath, std::ostream& out,
                 std::ostream& err) {
  TextFile input, output;
  for (auto [path, file] : {std::pair{&inputPath, &input}, {&outputPath, &output}}) {
    if (!readTextFile(*path, *file)) {
      err << kCheckPrefix << kCannotRead << *path << '\n';
      return kStatusUnreadable;
    }
  }
  if (!output.lastLineEnded) {
    bad(err, output, output.lines.size(), "the last line has no line end");
    return kStatusBadInput;
  }
  EntriesCheck check(input, output, out, err);
  boolstuff::BoolExprParser parser;
  std::size_t next = 0;  // index of the next OUTPUT line
  std::size_t proven = 0, entries = 0, shown = 0;
  bool stopped = false;
  bool truncated = false;  // lines left unexamined after kMaxDifferences
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < input.lines.size() && !stopped; ++i) {
    if (shown == kMaxDifferences) {
      truncated = true;
      break;
    }
    const std::string text(input.lines[i]);
    std::unique_ptr<ParserTree> expr;
    try {
      expr.reset(parser.parse(text));
    } catch (const boolstuff::BoolExprParser::Error&) {
      continue;
    }
    if (!expr) continue;
    if (hasNotOverOperator(expr.get())) {
      if (next >= output.lines.size() || output.lines[next] != kStopMessage) {
        bad(err, output, next + 1,
            "input line " + std::to_string(i + 1) + " has a NOT over an operator; expected the converter's stop '" +
                kStopMessage + "'");
        return kStatusBadInput;
      }
      ++next;
      stopped = true;
      break;
    }
    // the block: F1, N2, N3, ... up to the next F1, the stop or the end
    Block block{i + 1, next + 1, {}};
    while (next < output.lines.size() && output.lines[next] != kStopMessage) {
      const std::string_view entry = output.lines[next];
      const std::string expected = entryName(block.entries.size() + 1) + std::string(kSeparator);
      if (!block.entries.empty() && entry.substr(0, 5) == "F1 : ") break;
      if (entry.substr(0, expected.size()) != expected) {
        bad(err, output, next + 1,
            "expected entry " + quoted(expected) + " of input line " + std::to_string(i + 1) + ", found " +
                quoted(entry));
        return kStatusBadInput;
      }
      block.entries.push_back(entry.substr(expected.size()));
      ++next;
    }
    if (block.entries.empty()) {
      bad(err, output, next + 1, "expected the entries of input line " + std::to_string(i + 1));
      return kStatusBadInput;
    }
    check.entryCount = block.entries.size();
    // a variable of the input that shares its name with an entry cannot be
    // told apart from that entry in the output
    std::vector<std::string> names;
    collectNames(expr.get(), names);
    const auto clash = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
      return entryNumberOf(name, check.entryCount) != 0;
    });
    if (clash != names.end()) {
      out << "input line " << i + 1 << " reads " << *clash
          << ", which is also the name of one of its entries, so the reference is not kept apart\n";
      ++shown;
      continue;
    }
    if (!check.readBlock(block, order)) return kStatusBadInput;

    const auto resolveInput = [&](const std::string& name) { return check.freeInput(name); };
    const int inputLiteral = encodeParserTree(check.cnf, expr.get(), resolveInput);
    check.entryLiteral.assign(check.entryCount + 1, Cnf::kFalse);
    const auto resolveEntry = [&](const InfixTerm& term) {
      const std::size_t k = entryNumberOf(term.name, check.entryCount);
      return k != 0 ? check.entryLiteral[k] : check.freeInput(std::string(term.name));
    };
    for (const std::size_t a : order)
      check.entryLiteral[a + 1] = encodeInfix(check.cnf, check.lines[a], resolveEntry, check.scratch);
    entries += check.entryCount;
    ++proven;
    if (inputLiteral == check.entryLiteral[1]) continue;  // built alike: equal without search
    check.cnf.beginBatch();
    const int difference = check.cnf.miterOf(inputLiteral, check.entryLiteral[1]);
    if (!check.cnf.anyCanHold({difference})) continue;
    check.showDifference(block, text, inputLiteral);
    ++shown;
  }
  if (shown == 0 && next < output.lines.size()) {
    bad(err, output, next + 1,
        stopped ? "output after the converter's stop" : "an entry that no input line accounts for");
    return kStatusBadInput;
  }
  if (shown > 0) {
    if (truncated) out << kMoreDifferences;
    return kStatusDifferent;
  }
  out << "proven: " << proven << " lines, " << entries << " entries\n";
  return kStatusProven;
}
