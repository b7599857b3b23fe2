// Import from the parser tree. The parser's tree types are translated by name,
// never by number: the parser has AND = 1 and OR = 2, Kind has OR = 0, AND = 1.
// Both walks recurse over the height of the parser tree, which the parser's
// own recursion has already needed; the programs run on a large stack.
#include "tree/import.h"

#include <cassert>
#include <ostream>

#include "tree/messages.h"
#include "tree/node.h"

namespace filters {

namespace {

// A NOT without operand, which the parser never builds: the walks unwind to
// the entry point, which writes the message on the stream it was given and
// stops the program.
struct LonelyNot {};
void lonelyNot() { throw LonelyNot(); }

void stopAtLonelyNot(std::ostream& err) {
  err << kLonelyNot << std::endl;
  assert(false);
}

std::size_t cloneNode(const ParserTree* expr, LineTrees& line) {
  const ParserTree::Type type = expr->getType();
  if (type == ParserTree::VALUE) return addLiteral(line, expr->getValue(), false);
  if (type == ParserTree::NOT) {
    const ParserTree* operand = expr->getRight();
    if (operand == nullptr) lonelyNot();
    if (operand->getType() != ParserTree::VALUE) throw NotOverVariable();
    return addLiteral(line, operand->getValue(), true);
  }
  assert(type == ParserTree::OR || type == ParserTree::AND);
  assert(expr->getLeft() != nullptr && expr->getRight() != nullptr);
  const std::size_t leftClone = cloneNode(expr->getLeft(), line);
  const std::size_t rightClone = cloneNode(expr->getRight(), line);
  return addOperator(line, type == ParserTree::OR ? OR : AND, leftClone, rightClone);
}

// The node of `expr` with `negated` NOTs pushed in: under a negation an AND
// becomes an OR and the other way round, and a variable a complemented
// literal. Left before right, as CloneTree copies.
//
// The steps are those NOTtest would make. NOTtest always rewrites an
// outermost NOT, and outermost NOTs sit in disjoint subtrees, so the count
// does not depend on the order in which they are taken: a NOT over a NOT is
// one step (both vanish), a NOT over an AND or OR one step that leaves a NOT
// over each operand.
std::size_t clonePushed(const ParserTree* expr, bool negated, std::uint64_t& steps, LineTrees& line) {
  while (expr->getType() == ParserTree::NOT) {
    if (expr->getRight() == nullptr) lonelyNot();
    if (negated) ++steps;
    negated = !negated;
    expr = expr->getRight();
  }
  if (expr->getType() == ParserTree::VALUE) return addLiteral(line, expr->getValue(), negated);
  const bool isAnd = expr->getType() == ParserTree::AND;
  assert(isAnd || expr->getType() == ParserTree::OR);
  if (negated) ++steps;
  const std::size_t leftClone = clonePushed(expr->getLeft(), negated, steps, line);
  const std::size_t rightClone = clonePushed(expr->getRight(), negated, steps, line);
  return addOperator(line, isAnd != negated ? AND : OR, leftClone, rightClone);
}

}  // namespace

void CloneTree(const ParserTree* expr, LineTrees& line, std::ostream& err) {
  clearLine(line);
  try {
    appendEntry(line, expr == nullptr ? kNoTree : cloneNode(expr, line));
  } catch (const LonelyNot&) {
    stopAtLonelyNot(err);
  }
}

std::uint64_t CloneTreePushingNOTs(const ParserTree* expr, LineTrees& line, std::ostream& err) {
  clearLine(line);
  std::uint64_t steps = 0;
  try {
    appendEntry(line, clonePushed(expr, false, steps, line));
  } catch (const LonelyNot&) {
    stopAtLonelyNot(err);
  }
  return steps;
}

}  // namespace filters
