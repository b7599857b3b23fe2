// Small pieces shared by the two fuzz targets: a check that aborts with the
// broken invariant (libFuzzer then saves the input), splitting text into the
// lines std::getline would read, the parser's verdict on one line, and reading
// literals back out of printTree's infix text.
#pragma once

#include <boolstuff/BoolExprParser.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzzsupport {

using ParserTreeOf = boolstuff::BoolExpr<std::string>;

inline void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

// The lines std::getline reads from `text`: a last line without a line feed
// counts, an empty rest after the last line feed does not.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// One line through the parser: the tree (caller owns it) or the error report
// line the programs must print for it.
struct ParsedLine {
  std::unique_ptr<ParserTreeOf> tree;
  bool rejected = false;
  std::string report;  // "Column <index+1>: error #<code>"
};

inline ParsedLine parseLine(boolstuff::BoolExprParser& parser, const std::string& line) {
  ParsedLine result;
  try {
    result.tree.reset(parser.parse(line));
  } catch (const boolstuff::BoolExprParser::Error& e) {
    result.rejected = true;
    result.report = "Column " + std::to_string(e.index + 1) + ": error #" +
                    std::to_string(static_cast<int>(e.code));
  }
  return result;
}

// A literal of printTree's infix form.
struct Literal {
  std::string name;
  bool complemented;
};

// The literals of one infix text, left to right; false when the text holds an
// OR or a character printTree never writes.
inline bool literalsOf(const std::string& infix, std::vector<Literal>& out) {
  out.clear();
  bool complemented = false;
  for (std::size_t i = 0; i < infix.size();) {
    const char c = infix[i];
    if (c == '(' || c == ')' || c == ' ' || c == '&') {
      ++i;
    } else if (c == '~') {
      complemented = true;
      ++i;
    } else if (c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      std::size_t j = i;
      while (j < infix.size() && (infix[j] == '_' || (infix[j] >= '0' && infix[j] <= '9') ||
                                  (infix[j] >= 'a' && infix[j] <= 'z') || (infix[j] >= 'A' && infix[j] <= 'Z')))
        ++j;
      out.push_back({infix.substr(i, j - i), complemented});
      complemented = false;
      i = j;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace fuzzsupport
