// Small pieces shared by the fuzz targets: a check that aborts with the
// broken invariant (libFuzzer then saves the input), splitting text into the
// lines std::getline would read and an input into the files it holds, the
// parser's verdict on one line, reading literals back out of printTree's
// infix text, and a model's values on 64 states at once.
#pragma once

#include <boolstuff/BoolExprParser.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/model.h"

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

// Every line of `text` ends with its line feed.
inline bool wholeLines(const std::string& text) { return text.empty() || text.back() == '\n'; }

// The files that one input holds, cut at each NUL byte: `count` parts, the
// last one taking the rest (missing parts are empty).
inline std::vector<std::string> splitFiles(const std::string& text, std::size_t count) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() + 1 < count) {
    const std::size_t end = text.find('\0', start);
    if (end == std::string::npos) break;
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  parts.push_back(start <= text.size() ? text.substr(start) : std::string());
  parts.resize(count);
  return parts;
}

// Whether the node count that a report's first line announces is more than
// `bytes`, the size of the whole input. The report readers size their tables
// by that count before reading on (a report of a few bytes may claim two
// billion nodes, which then costs the memory it claims), and a tree log needs
// a line per node, so such an input tells the fuzzer nothing but costs time.
inline bool announcesMoreNodesThan(const std::string& report, std::size_t bytes) {
  std::uint64_t count = 0;
  std::size_t i = 0;
  while (i < report.size() && (report[i] == ' ' || report[i] == '\t')) ++i;
  for (; i < report.size() && report[i] >= '0' && report[i] <= '9'; ++i) {
    count = count * 10 + static_cast<std::uint64_t>(report[i] - '0');
    if (count > bytes) return true;
  }
  return false;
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
    result.report =
        "Column " + std::to_string(e.index + 1) + ": error #" + std::to_string(static_cast<int>(e.code));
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
      while (j < infix.size() &&
             (infix[j] == '_' || (infix[j] >= '0' && infix[j] <= '9') ||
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

using Word = model::StateWord;  // bit b is the value in state b

// The value of every expression of `model` on `state` (one word per node),
// after checking that every variable reads a node of the model and every
// operand comes before its user.
inline std::vector<Word> modelValues(const model::BooleanModel& model, const std::vector<Word>& state) {
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    const model::ExprNode& node = model.exprs[id];
    if (node.op == model::ExprOp::Var)
      require(node.first < state.size(), "a variable reads a node of the model");
    if (node.op == model::ExprOp::Not) require(node.first < id, "operands come before their users");
    if (node.op == model::ExprOp::And || node.op == model::ExprOp::Or)
      for (std::uint32_t i = 0; i < node.count; ++i)
        require(model.operands[node.first + i] < id, "operands come before their users");
  }
  return model::expressionValues(model, state);
}

}  // namespace fuzzsupport
