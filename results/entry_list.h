// The reader of Gatescribe's standard output, which `Gatekit check --entries`
// walks beside the input: each input line that the parser accepts owns one
// block of entries, "F1 : ..." then "N2 : ...", "N3 : ..."; a line with a NOT
// over an operator owns the converter's stop message, which ends the output.
// The check decides which input line comes next; this reader takes the
// output's lines for it and reads each block's entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/read_failure.h"
#include "reading/text_file.h"
#include "results/infix.h"

namespace results {

// "F1" for entry 1, "N<k>" for the others.
std::string entryName(std::size_t k);
// The entry number that `name` is in a block of `count` entries, 0 if none:
// F1, or N followed by 2..count written without leading zeros.
std::size_t entryNumberOf(std::string_view name, std::size_t count);
// What stands between an entry's name and its function.
inline constexpr std::string_view kEntrySeparator = " : ";

// The entries of one input line.
struct EntryBlock {
  std::size_t inputLine = 0;              // 1-based line of the input
  std::size_t firstOutputLine = 0;        // 1-based line of the output holding F1
  std::vector<std::string_view> entries;  // the functions, entry k at k - 1
};

class EntryListReader {
 public:
  // `output` must outlive the reader and every block it gives.
  explicit EntryListReader(const reading::TextFile& output);

  // False when the output's last line has no line end.
  bool checkEnding(reading::ReadFailure& failure) const;
  // The stop message that a NOT over an operator in input line `inputLine`
  // causes must be the next line.
  bool takeStop(std::size_t inputLine, reading::ReadFailure& failure);
  // F1, N2, N3, ... up to the next F1, the stop message or the end.
  bool takeBlock(std::size_t inputLine, EntryBlock& block, reading::ReadFailure& failure);
  // Whether lines are left after the last block (or the stop).
  bool atEnd() const { return next_ == lines_.size(); }
  // The failure for the lines left: after the stop, or unaccounted for.
  reading::ReadFailure leftOver(bool stopped) const;

 private:
  reading::ReadFailure failAt(std::size_t line, std::string message) const;

  const reading::TextFile& output_;
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;  // index of the next line to take
};

// Reads the functions of `block` into `functions` (entry k at k - 1). False,
// with a failure in the output, on a malformed function.
[[nodiscard]] bool readEntryFunctions(const reading::TextFile& output, const EntryBlock& block,
                                      std::vector<InfixLine>& functions, reading::ReadFailure& failure);
// Reads the functions of `block` into `functions` (entry k at k - 1) and
// orders the entries so that each comes after the entries it reads. False,
// with a failure in the output, on a malformed function or entries that read
// each other in a loop.
[[nodiscard]] bool readEntries(const reading::TextFile& output, const EntryBlock& block,
                               std::vector<InfixLine>& functions, std::vector<std::uint32_t>& order,
                               reading::ReadFailure& failure);

}  // namespace results
