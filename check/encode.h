// Encoding of the two kinds of trees that `Gatekit check` compares: the
// parser's tree of an input line and a read infix line. A resolver gives the
// literal of every variable, so that each check decides what a name means.
#pragma once

#include <cassert>
#include <string>
#include <vector>

#include "check/cnf.h"
#include "results/infix.h"
#include "tree/import.h"

namespace check {

// The literal of `expr`, whose variables `resolve(name)` gives. Recursive over
// the height of the parser tree, which the parser's own recursion reached
// first; Gatekit runs its commands on a large stack. Frames hold no locals but
// the two operand literals.
template <typename Resolve>
int encodeParserTree(Cnf& cnf, const filters::ParserTree* expr, Resolve& resolve) {
  assert(expr != nullptr);
  switch (expr->getType()) {
    case filters::ParserTree::VALUE:
      return resolve(expr->getValue());
    case filters::ParserTree::NOT:
      return -encodeParserTree(cnf, expr->getRight(), resolve);
    case filters::ParserTree::AND: {
      const int l = encodeParserTree(cnf, expr->getLeft(), resolve);
      const int r = encodeParserTree(cnf, expr->getRight(), resolve);
      return cnf.andOf(l, r);
    }
    case filters::ParserTree::OR: {
      const int l = encodeParserTree(cnf, expr->getLeft(), resolve);
      const int r = encodeParserTree(cnf, expr->getRight(), resolve);
      return cnf.orOf(l, r);
    }
  }
  assert(false);
  return Cnf::kFalse;
}

// The literal of a read line; `resolve(term)` gives a literal's variable (its
// complement flag is applied here). `scratch` is reused between calls.
template <typename Resolve>
int encodeInfix(Cnf& cnf, const results::InfixLine& line, Resolve& resolve, std::vector<int>& scratch) {
  scratch.resize(line.terms.size());
  for (std::size_t i = 0; i < line.terms.size(); ++i) {
    const results::InfixTerm& term = line.terms[i];
    if (term.kind == results::InfixTermKind::Literal) {
      const int v = resolve(term);
      scratch[i] = term.nega ? -v : v;
    } else if (term.kind == results::InfixTermKind::And) {
      scratch[i] = cnf.andOf(scratch[term.left], scratch[term.right]);
    } else {
      scratch[i] = cnf.orOf(scratch[term.left], scratch[term.right]);
    }
  }
  return scratch.back();
}

// The variable names of `expr`, left to right, with repeats. Recursive like
// encodeParserTree.
void collectNames(const filters::ParserTree* expr, std::vector<std::string>& names);

// True when some NOT of `expr` stands over anything but a variable, the case
// that stops the converter. Recursive like encodeParserTree.
bool hasNotOverOperator(const filters::ParserTree* expr);

}  // namespace check
