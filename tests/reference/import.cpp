// NOTtest and CloneTree. The parser's tree types are translated by name,
// never by number: the parser has AND = 1 and OR = 2, Kind has OR = 0, AND = 1.
#include "tests/reference/import.h"

#include <cassert>
#include <iostream>
#include <memory>

#include "tree/messages.h"

// The rules are restated over the programs' own line-form kinds and names.
using namespace filters;

using boolstuff::BoolExpr;
using std::string;

bool NOTtest(ParserTree* expr) {
  if (expr == nullptr || expr->getType() == ParserTree::VALUE) return true;
  if (expr->getType() == ParserTree::NOT) {
    ParserTree* operand = expr->getRight();
    // A NOT without operand is left alone, so that CloneTree reports it.
    if (operand == nullptr) return true;
    switch (operand->getType()) {
      case ParserTree::VALUE:
        return true;
      case ParserTree::NOT: {
        // Double negation: expr takes over the inner operand's contents.
        ParserTree* inner = operand->getRight();
        expr->setType(inner->getType());
        expr->setValue(inner->getValue());
        expr->setLeft(inner->getLeft());
        expr->setRight(inner->getRight());
        // The two dropped nodes still point to children now in use elsewhere:
        // detach them before freeing them.
        inner->setLeft(nullptr);
        inner->setRight(nullptr);
        operand->setRight(nullptr);
        delete inner;
        delete operand;
        return false;
      }
      case ParserTree::AND:
      case ParserTree::OR: {
        // De Morgan: NOT (a op b) becomes (NOT a) dual (NOT b).
        const ParserTree::Type newtype =
            operand->getType() == ParserTree::AND ? ParserTree::OR : ParserTree::AND;
        ParserTree* newleft = new ParserTree(ParserTree::NOT, nullptr, operand->getLeft());
        ParserTree* newright = new ParserTree(ParserTree::NOT, nullptr, operand->getRight());
        expr->setLeft(newleft);
        expr->setRight(newright);
        expr->setType(newtype);
        // The operand's children now hang from newleft and newright.
        operand->setLeft(nullptr);
        operand->setRight(nullptr);
        delete operand;
        return false;
      }
      default:
        assert(false);
        return true;
    }
  }
  // AND or OR: the right subtree first; the left one only when the right one
  // needed no step, so that one call makes at most one step.
  if (!NOTtest(expr->getRight())) return false;
  return NOTtest(expr->getLeft());
}

bNode* CloneTree(const ParserTree* expr) {
  if (expr == nullptr) return nullptr;
  const ParserTree::Type type = expr->getType();
  if (type == ParserTree::VALUE) return new bNode(expr->getValue(), false);
  if (type == ParserTree::NOT) {
    const ParserTree* operand = expr->getRight();
    if (operand == nullptr) {
      std::cerr << kLonelyNot << std::endl;
      assert(false);
    }
    if (operand->getType() != ParserTree::VALUE) throw NotOverVariable();
    return new bNode(operand->getValue(), true);
  }
  assert(type == BoolExpr<string>::OR || type == BoolExpr<string>::AND);
  // The assertion's text, which the death test reads, stays as written.
  // clang-format off
  assert((expr->getLeft()!=__null) && (expr->getRight()!=__null));
  // clang-format on
  // The left subtree is always copied first; it is freed again should the
  // right one hold a NOT that cannot be imported.
  std::unique_ptr<bNode> leftClone(CloneTree(expr->getLeft()));
  bNode* rightClone = CloneTree(expr->getRight());
  return new bNode(type == ParserTree::OR ? OR : AND, leftClone.release(), rightClone);
}
