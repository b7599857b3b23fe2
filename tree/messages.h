// The texts that both filters write, each once: the report of a line the
// parser rejects, the stop at a NOT without operand, and the failures of the
// standard streams. Each program's own texts are in its catalogue
// (builder/messages.h, converter/messages.h). Leading and trailing blanks are
// part of the texts.
#pragma once

#include <boolstuff/BoolExprParser.h>

#include <ostream>

constexpr const char* kLonelyNot = "A lonely NOT operation ";
constexpr const char* kReadFailed = "Error reading standard input: ";
constexpr const char* kWriteFailed = "Error writing standard output: ";

// "Column <position + 1>: error #<code>" and a line end, for a rejected line.
inline void writeParseError(std::ostream& err, const boolstuff::BoolExprParser::Error& e) {
  err << "Column " << e.index + 1 << ": error #" << static_cast<int>(e.code) << std::endl;
}
