// The texts that both filters write, each once: the report of a line the
// parser rejects, the stop at a NOT without operand, and the failures of the
// standard streams. Each program's own texts are in its catalogue
// (builder/messages.h, converter/messages.h). Leading and trailing blanks are
// part of the texts.
#pragma once

#include <boolstuff/BoolExprParser.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <ostream>

namespace filters {

constexpr const char* kLonelyNot = "A lonely NOT operation ";
constexpr const char* kReadFailed = "Error reading standard input: ";
constexpr const char* kWriteFailed = "Error writing standard output: ";

// "Column <position + 1>: error #<code>" and a line end, for a rejected line.
inline void writeParseError(std::ostream& err, const boolstuff::BoolExprParser::Error& e) {
  err << "Column " << e.index + 1 << ": error #" << static_cast<int>(e.code) << std::endl;
}

// Text constants joined at compile time, so that a name used on its own (a
// file's name) is written once and also stands inside a message.
template <std::size_t... Sizes>
constexpr auto joinTexts(const char (&... parts)[Sizes]) {
  std::array<char, (Sizes + ...) - sizeof...(Sizes) + 1> text{};
  std::size_t at = 0;
  for (const char* part : {static_cast<const char*>(parts)...})
    while (*part != '\0') text[at++] = *part++;
  return text;
}

}  // namespace filters
