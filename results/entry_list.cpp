// Blocks are told apart by their first entry's name: a block ends where the
// next "F1 : " begins. Entry numbers in names are written without leading
// zeros, so that "N02" is a free input, not entry 2.
#include "results/entry_list.h"

#include "results/dependency_order.h"
#include "results/messages.h"
#include "results/numbers.h"

namespace results {

std::string entryName(std::size_t k) { return (k == 1 ? "F" : "N") + std::to_string(k); }

// In a block of 3 entries "N3" gives 3, while "N4", "N02" and "N1" give 0 and so count as free
// inputs; entry 1 is reached only as "F1".
std::size_t entryNumberOf(std::string_view name, std::size_t count) {
  if (name == "F1") return 1;
  if (name.size() < 2 || name[0] != 'N' || name[1] == '0') return 0;
  std::uint64_t k = 0;
  if (!readUnsigned(name.substr(1), k) || k < 2 || k > count) return 0;
  return static_cast<std::size_t>(k);
}

EntryListReader::EntryListReader(const reading::TextFile& output)
    : output_(output), lines_(reading::splitLines(output.text)) {}

reading::ReadFailure EntryListReader::failAt(std::size_t line, std::string message) const {
  return reading::ReadFailure{reading::FailureKind::Malformed, output_.name, line, 0, std::move(message)};
}

// An empty output passes. Otherwise the unended line is the last one, so the number of lines is
// also its line number.
bool EntryListReader::checkEnding(reading::ReadFailure& failure) const {
  if (reading::lastLineEnded(output_.text)) return true;
  failure = failAt(lines_.size(), msg::lastLineWithoutEnd());
  return false;
}

// Fails alike when the output has run out and when another line stands there; `next_` moves only
// on success.
bool EntryListReader::takeStop(std::size_t inputLine, reading::ReadFailure& failure) {
  if (next_ >= lines_.size() || lines_[next_] != msg::kStopMessage) {
    failure = failAt(next_ + 1, msg::expectedStop(inputLine));
    return false;
  }
  ++next_;
  return true;
}

// The expected name follows from the entries taken so far: after F1 and N2 the next line must
// start with "N3 : ", unless it starts with "F1 : ", which is left for the next block. A failure
// does not put `next_` back to the start of the block.
bool EntryListReader::takeBlock(std::size_t inputLine, EntryBlock& block, reading::ReadFailure& failure) {
  block = EntryBlock{inputLine, next_ + 1, {}};
  const std::string firstPrefix = entryName(1) + std::string(kEntrySeparator);
  while (next_ < lines_.size() && lines_[next_] != msg::kStopMessage) {
    const std::string_view entry = lines_[next_];
    const std::string expected = entryName(block.entries.size() + 1) + std::string(kEntrySeparator);
    // Tested before the expected name, or the F1 of the next block would be reported as a wrong
    // entry. The first entry is exempt, as it has to be F1 itself.
    if (!block.entries.empty() && entry.substr(0, firstPrefix.size()) == firstPrefix) break;
    if (entry.substr(0, expected.size()) != expected) {
      failure = failAt(next_ + 1, msg::expectedEntry(expected, inputLine, entry));
      return false;
    }
    block.entries.push_back(entry.substr(expected.size()));
    ++next_;
  }
  // Reached when the output is at its end or the stop message stands where F1 was due.
  if (block.entries.empty()) {
    failure = failAt(next_ + 1, msg::expectedEntries(inputLine));
    return false;
  }
  return true;
}

reading::ReadFailure EntryListReader::leftOver(bool stopped) const {
  return failAt(next_ + 1, stopped ? msg::outputAfterStop() : msg::unaccountedEntry());
}

// Stops at the first malformed function. The reader's column counts from the start of the
// function, so the name and separator are added: in "N2 : (a & )" the error at column 6 of the
// function becomes column 11 of the line.
bool readEntryFunctions(const reading::TextFile& output, const EntryBlock& block,
                        std::vector<InfixLine>& functions, reading::ReadFailure& failure) {
  functions.resize(block.entries.size());
  for (std::size_t i = 0; i < block.entries.size(); ++i)
    if (!readInfix(block.entries[i], functions[i])) {
      // the column within the output line, past the entry's name
      const std::size_t column = functions[i].errorColumn + entryName(i + 1).size() + kEntrySeparator.size();
      failure = reading::ReadFailure{reading::FailureKind::Malformed, output.name, block.firstOutputLine + i,
                                     0, msg::expectedAtColumn(column, functions[i].error)};
      return false;
    }
  return true;
}

// Entry k becomes node k - 1, and a literal that names no entry of the block adds no read. With
// "F1 : N2" and "N2 : (F1 & a)", node 0 reads 1 and node 1 reads 0, so the order is refused.
bool readEntries(const reading::TextFile& output, const EntryBlock& block, std::vector<InfixLine>& functions,
                 std::vector<std::uint32_t>& order, reading::ReadFailure& failure) {
  if (!readEntryFunctions(output, block, functions, failure)) return false;
  const std::size_t count = block.entries.size();
  Dependencies reads;
  for (std::size_t i = 0; i < count; ++i) {
    for (const InfixTerm& term : functions[i].terms)
      if (term.kind == InfixTermKind::Literal)
        if (const std::size_t k = entryNumberOf(term.name, count); k != 0)
          reads.add(static_cast<std::uint32_t>(k - 1));
    // Closed even for an entry without reads, so that node numbers stay in step with entry
    // indexes.
    reads.closeNode();
  }
  std::vector<std::uint32_t> loop;
  if (orderDependencies(reads, order, loop)) return true;
  // The loop is reported at its first node; as each entry takes one output line, its index added
  // to the line of F1 gives the line to name.
  const std::size_t entry = loop.front();
  failure = reading::ReadFailure{reading::FailureKind::Malformed, output.name, block.firstOutputLine + entry,
                                 0, msg::entryLoop(entryName(entry + 1), block.inputLine)};
  return false;
}

}  // namespace results
