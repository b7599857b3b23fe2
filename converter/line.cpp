// The line form of the converter. Appending a node may move the array, so
// the walks keep indices, never references, across an append. The import,
// the step and the writer recurse over the height of a tree, as CloneTree,
// convertAndNot and printTree do; the program runs on a large stack.
#include "converter/line.h"

#include <cassert>
#include <iostream>

#include "runtime/text_sink.h"

namespace {

// Nodes are filled in place, field by field: a node built on the stack and
// copied in is read back with wider loads than it was written with, and
// the processor waits for the stores to complete first.
std::size_t addOperator(LineEntries& line, Kind kind, std::size_t left, std::size_t right) {
  LineNode& node = line.nodes.emplace_back();
  node.kind = kind;
  node.left = left;
  node.right = right;
  return line.nodes.size() - 1;
}

std::size_t addVariable(LineEntries& line, const std::string& name, bool nega) {
  LineNode& node = line.nodes.emplace_back();
  node.kind = VAR;
  node.nega = nega;
  node.name = &name;
  return line.nodes.size() - 1;
}

std::size_t importNode(const ParserTree* expr, LineEntries& line) {
  const ParserTree::Type type = expr->getType();
  if (type == ParserTree::VALUE) return addVariable(line, expr->getValue(), false);
  if (type == ParserTree::NOT) {
    const ParserTree* operand = expr->getRight();
    if (operand == nullptr) {
      std::cerr << "A lonely NOT operation " << std::endl;
      assert(false);
    }
    if (operand->getType() != ParserTree::VALUE) throw NotOverVariable();
    return addVariable(line, operand->getValue(), true);
  }
  assert(type == ParserTree::OR || type == ParserTree::AND);
  assert(expr->getLeft() != nullptr && expr->getRight() != nullptr);
  const std::size_t left = importNode(expr->getLeft(), line);
  const std::size_t right = importNode(expr->getRight(), line);
  return addOperator(line, type == ParserTree::OR ? OR : AND, left, right);
}

// Appends an entry: a new operator node over `left` and `right`. Returns the
// entry's number.
std::size_t addEntry(LineEntries& line, Kind kind, std::size_t left, std::size_t right) {
  line.roots.push_back(addOperator(line, kind, left, right));
  return line.roots.size();
}

// Turns node `at` into the literal that reads entry `entry`.
void setEntryLiteral(LineEntries& line, std::size_t at, std::size_t entry, bool nega) {
  LineNode& node = line.nodes[at];
  node.kind = VAR;
  node.nega = nega;
  node.left = 0;
  node.right = 0;
  node.name = nullptr;
  node.entry = entry;
}

// A new entry of the child's kind takes over the child's operands, and the
// child becomes the plain literal of that entry.
void moveOut(LineEntries& line, std::size_t child) {
  const LineNode& c = line.nodes[child];
  const std::size_t entry = addEntry(line, c.kind, c.left, c.right);
  setEntryLiteral(line, child, entry, false);
}

}  // namespace

void importLine(const ParserTree* expr, LineEntries& line) {
  line.nodes.clear();
  line.roots.clear();
  line.roots.push_back(expr == nullptr ? kNoTree : importNode(expr, line));
}

bool convertAndNot(LineEntries& line, std::size_t root) {
  if (root == kNoTree) return false;
  const Kind kind = line.nodes[root].kind;
  if (kind == VAR) return false;
  const std::size_t left = line.nodes[root].left;
  const std::size_t right = line.nodes[root].right;
  if (kind == AND) {
    // Both sides always, left first, whatever the left one returned.
    const bool testORl = convertAndNot(line, left);
    const bool testORr = convertAndNot(line, right);
    return testORl || testORr;
  }
  LineNode& FLeft = line.nodes[left];
  LineNode& FRight = line.nodes[right];
  if (FLeft.kind == VAR && FRight.kind == VAR) {
    // a | b is ~(~a & ~b): the new AND entry takes over both leaves.
    FLeft.nega = !FLeft.nega;
    FRight.nega = !FRight.nega;
    const std::size_t entry = addEntry(line, AND, left, right);
    setEntryLiteral(line, root, entry, true);
    return false;
  }
  // Move the operator children out, left first; the next call rewrites the OR.
  if (FLeft.kind != VAR) {
    moveOut(line, left);
    if (line.nodes[right].kind == VAR) return true;
  }
  moveOut(line, right);
  return true;
}

void printEntry(TextSink& out, const LineEntries& line, std::size_t root) {
  if (root == kNoTree) return;
  const LineNode& n = line.nodes[root];
  if (n.kind == VAR) {
    if (n.nega) out.put('~');
    if (n.name != nullptr) {
      out.append(*n.name);
    } else {
      out.put('N');
      out.number(n.entry);
    }
    return;
  }
  out.put('(');
  printEntry(out, line, n.left);
  out.append(n.kind == OR ? " | " : " & ", 3);
  printEntry(out, line, n.right);
  out.put(')');
}
