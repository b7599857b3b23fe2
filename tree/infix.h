// The infix form in which both filters write a tree: a literal as its name,
// after "~" when it is complemented; every operator node in one pair of
// parentheses, with " | " or " & " between its operands; no line end. The
// writers below are the one statement of that form: printTree writes the
// converter's entries with them, and the network builder's packed trees
// (tree/packed.h) its tree log.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "runtime/text_sink.h"
#include "tree/node.h"

namespace filters {

inline void writeOpen(runtime::TextSink& out) { out.put('('); }
inline void writeOperator(runtime::TextSink& out, Kind kind) { out.append(kind == OR ? " | " : " & ", 3); }
inline void writeClose(runtime::TextSink& out) { out.put(')'); }

inline void writeLiteral(runtime::TextSink& out, bool nega, std::string_view name) {
  if (nega) out.put('~');
  out.append(name.data(), name.size());
}

// A literal named by a letter and a number (x12, N3), written in place: a
// sign, a letter and the digits.
template <typename Number>
inline void writeLiteral(runtime::TextSink& out, bool nega, char letter, Number number) {
  constexpr int kDigits = std::numeric_limits<Number>::digits10 + 1;
  char* at = out.room(2 + kDigits);
  if (nega) *at++ = '~';
  *at++ = letter;
  out.commit(std::to_chars(at, at + kDigits, number).ptr);
}

// Writes the tree below node `root` of `line` (nothing for kNoTree); a
// literal that reads entry k is written as `entryLetter` and k. Recursive
// over the height of the tree; the programs run on a large stack.
void printTree(runtime::TextSink& OUT, const LineTrees& line, std::size_t root, char entryLetter);

}  // namespace filters
