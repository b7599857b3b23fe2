// Reader of the infix lines that the programs write (tree log lines and the
// functions of Gatescribe's entries): a literal `name` or `~name`, or an
// operator in one pair of parentheses, "(A & B)" or "(A | B)", with exactly
// those blanks. The lenient reading of the tree log, the entry list and the
// encoding of `Gatekit check` read lines with it; it does not recurse, so a
// line nested 10^5 deep costs no stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace results {

// What a term of a read line is: a literal or one of the two operators.
enum class InfixTermKind : std::uint8_t { Literal, And, Or };

// One node of a read line. Children stand before their parent, and literals
// in the order in which the line shows them (left to right).
struct InfixTerm {
  InfixTermKind kind;
  bool nega;              // a complemented literal
  std::int32_t left;      // index of the left operand; -1 in a literal
  std::int32_t right;     // index of the right operand; -1 in a literal
  std::string_view name;  // the literal's name, a view into the line; empty otherwise
};

struct InfixLine {
  std::vector<InfixTerm> terms;  // the root is the last term
  std::size_t errorColumn = 0;   // 1-based column of a reading error
  const char* error = nullptr;   // what was expected there
};

// Reads `text` into `line` (its terms view into `text`). False on a malformed
// line, with the column and what was expected.
bool readInfix(std::string_view text, InfixLine& line);

}  // namespace results
