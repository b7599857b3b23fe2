// Test helpers: text to tree through boolstuff and the reference import,
// rendering, the bNode invariant checker and evaluation.
#include "tests/support/trees.h"

#include <boolstuff/BoolExprParser.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "tests/reference/import.h"

namespace testing_support {

// Text passes through the parser into a parser tree and from there into a bNode tree, which the
// remaining helpers print, check or evaluate. The parser tree is freed before tree() and
// pushedTree() return, and the bNode tree is left to the caller. A negated group needs
// pushedTree(), since CloneTree throws on a NOT over anything but a variable.
std::unique_ptr<filters::ParserTree> parse(const std::string& infix) {
  std::string text = infix;
  std::replace(text.begin(), text.end(), '~', '!');
  boolstuff::BoolExprParser parser;
  return std::unique_ptr<filters::ParserTree>(parser.parse(text));
}

bNode* tree(const std::string& infix) { return CloneTree(parse(infix).get()); }

bNode* pushedTree(const std::string& infix) {
  std::unique_ptr<filters::ParserTree> expr = parse(infix);
  // NOTtest makes one step per call and returns true once nothing is left to push: !(a & !b) takes
  // two steps, and the third call ends the loop.
  while (!NOTtest(expr.get())) {
  }
  return CloneTree(expr.get());
}

std::string render(const bNode* root) {
  std::ostringstream out;
  printTree(out, root);
  return out.str();
}

std::vector<std::string> Lists::rendered() const {
  std::vector<std::string> out;
  for (const bNode* root : Functions) out.push_back(render(root));
  return out;
}

namespace {

std::string checkNode(const bNode* n, std::set<const bNode*>& seen) {
  // Recording the node before descending makes a cycle end here instead of recursing forever.
  if (!seen.insert(n).second) return "a node is reachable twice";
  if (n->kind == filters::VAR) {
    if (n->left || n->right) return "literal " + n->name + " has children";
    if (n->name.empty()) return "literal without a name";
    return "";
  }
  if (!n->left || !n->right) return "operator node without two children";
  if (!n->name.empty() || n->nega) return "operator node with a name or a complement";
  std::string fault = checkNode(n->left, seen);
  return fault.empty() ? checkNode(n->right, seen) : fault;
}

}  // namespace

std::string shapeFault(const FunctionList& Functions, const NameList& Names) {
  if (Functions.size() != Names.size()) return "Functions and Names differ in length";
  // One set serves all roots, so a node shared between two functions is found too.
  std::set<const bNode*> seen;
  for (const bNode* root : Functions) {
    if (root == nullptr) return "an empty entry";
    std::string fault = checkNode(root, seen);
    if (!fault.empty()) return fault;
  }
  return "";
}

bool evaluate(const bNode* root, const std::function<bool(const std::string&)>& value) {
  // The inequality acts as an exclusive or: a complemented literal gives the opposite of its
  // variable.
  if (root->kind == filters::VAR) return value(root->name) != root->nega;
  const bool l = evaluate(root->left, value);
  const bool r = evaluate(root->right, value);
  return root->kind == filters::AND ? (l && r) : (l || r);
}

std::string nestedAndOrLine(int depth) {
  std::string line;
  // Odd k adds an AND and even k an OR, so depth 3 gives x1 & (x2 | (x3)). The depth must be at
  // least 1, as depth - 1 closing parentheses follow.
  for (int k = 1; k < depth; ++k) line += "x" + std::to_string(k) + (k % 2 ? " & (" : " | (");
  line += "x" + std::to_string(depth) + std::string(static_cast<std::size_t>(depth - 1), ')') + "\n";
  return line;
}

}  // namespace testing_support
