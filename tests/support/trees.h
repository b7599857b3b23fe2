// Test helpers shared by every test binary: parser trees and bNode trees from
// infix text through the real parser, rendering into strings, the invariant
// checker of bNode lists, an evaluator and a failing stream. The line form's
// helpers and checker are in lines.h.
#pragma once

#include <functional>
#include <ios>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "tests/reference/node.h"
#include "tree/import.h"

namespace testing_support {

// Parses infix text in which `~` may stand for `!` (the form printTree
// writes). Throws the parser's error on text it rejects.
std::unique_ptr<filters::ParserTree> parse(const std::string& infix);

// The bNode tree of infix text, imported with CloneTree. The caller owns it.
bNode* tree(const std::string& infix);

// The same with every negation pushed down to the variables first by NOTtest,
// as the network builder's reading loop does.
bNode* pushedTree(const std::string& infix);

// printTree into a string.
std::string render(const bNode* root);

// Owns a network's lists for a test and frees them at the end.
struct Lists {
  FunctionList Functions;
  NameList Names;
  Lists() = default;
  Lists(const Lists&) = delete;
  Lists& operator=(const Lists&) = delete;
  ~Lists() { freeEntries(Functions, Names); }
  void add(const std::string& infix, const std::string& name) {
    appendEntry(Functions, Names, tree(infix), name);
  }
  std::vector<std::string> rendered() const;
};

// Empty when every tree obeys the node rules (literals without children and
// with a name; operator nodes with two children, no name, no complement), no
// node is reachable twice, and both lists have the same length; otherwise a
// description of the first fault.
std::string shapeFault(const FunctionList& Functions, const NameList& Names);

// A stream buffer whose reads and writes fail, as a directory on standard
// input or a full disk would.
struct FailingBuf : std::streambuf {
  int_type underflow() override { throw std::ios_base::failure("read failed"); }
  int_type overflow(int_type) override { return traits_type::eof(); }
};

// Evaluates a tree; `value` gives the value of a variable by its name.
bool evaluate(const bNode* root, const std::function<bool(const std::string&)>& value);

// The line x1 & (x2 | (x3 & ... x_depth)), nested `depth` deep, with its
// line end.
std::string nestedAndOrLine(int depth);

}  // namespace testing_support
