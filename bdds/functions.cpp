// The model's expressions to BDDs in one step, expressionBdd, which both
// entry points share: they differ only in where they keep the BDDs of the
// expressions built so far (an array over the arena, or a map over one
// function's expressions).
#include "bdds/functions.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace bdds {

namespace {

// The BDD of `expr`, whose operands' BDDs `operand(id)` gives; `variable(node)`
// is the BDD variable of a node.
template <class Operand, class Variable>
bdd expressionBdd(const model::BooleanModel& model, const model::ExprNode& expr, const Operand& operand,
                  const Variable& variable) {
  // The meaning of `first` depends on the operator: a node for Var, an expression id for Not, and
  // for And and Or the start of a run of `count` ids in model.operands.
  switch (expr.op) {
    case model::ExprOp::False:
      return bddfalse;
    case model::ExprOp::True:
      return bddtrue;
    case model::ExprOp::Var:
      return bdd_ithvar(variable(expr.first));
    case model::ExprOp::Not:
      return bdd_not(operand(expr.first));
    case model::ExprOp::And:
    case model::ExprOp::Or: {
      std::vector<bdd> operands;
      operands.reserve(expr.count);
      for (std::uint32_t k = 0; k < expr.count; ++k)
        operands.push_back(operand(model.operands[expr.first + k]));
      return combined(std::move(operands), expr.op == model::ExprOp::And);
    }
  }
  return bddfalse;
}

}  // namespace

// Marks the expressions that the roots reach, then builds them in one sweep by rising id. This
// needs operands to have smaller ids than the expressions using them: an operand not built yet
// would be read as the default BDD, false, without an error.
std::vector<bdd> functionBdds(const model::BooleanModel& model, const std::vector<std::uint32_t>& order) {
  // Nodes outside `order` keep -1, which is no valid BDD variable.
  std::vector<int> variableOf(model.nodeCount(), -1);
  for (std::size_t k = 0; k < order.size(); ++k) variableOf[order[k]] = static_cast<int>(k);
  std::vector<bool> used(model.exprs.size(), false);
  for (const std::uint32_t root : model.functions) used[root] = true;
  used = model::expressionsReached(model, std::move(used));
  std::vector<bdd> value(model.exprs.size());
  // Hands out references into `value`, which is sized beforehand and never reallocates.
  const auto operand = [&](std::uint32_t id) -> const bdd& { return value[id]; };
  const auto variable = [&](std::uint32_t node) { return variableOf[node]; };
  for (std::size_t id = 0; id < model.exprs.size(); ++id)
    if (used[id]) value[id] = expressionBdd(model, model.exprs[id], operand, variable);
  std::vector<bdd> functions;
  functions.reserve(model.nodeCount());
  for (const std::uint32_t root : model.functions) functions.push_back(value[root]);
  return functions;
}

// Builds in the sequence of `reached`, so each operand must come before its users, and the list
// must not be empty. An operand or node that is missing makes at() throw.
bdd functionBdd(const model::BooleanModel& model, const std::vector<std::uint32_t>& reached,
                const std::vector<std::uint32_t>& order) {
  std::unordered_map<std::uint32_t, bdd> of;
  of.reserve(reached.size());
  std::unordered_map<std::uint32_t, int> variableOf;
  for (std::size_t k = 0; k < order.size(); ++k) variableOf.emplace(order[k], static_cast<int>(k));
  const auto operand = [&](std::uint32_t id) -> const bdd& { return of.at(id); };
  const auto variable = [&](std::uint32_t node) { return variableOf.at(node); };
  for (const std::uint32_t id : reached) {
    bdd f = expressionBdd(model, model.exprs[id], operand, variable);
    of.emplace(id, std::move(f));
  }
  return of.at(reached.back());
}

// Each round combines neighbours and roughly halves the list: five operands become three, then
// two, then one.
bdd combined(std::vector<bdd> operands, bool conjunction) {
  if (operands.empty()) return conjunction ? bddtrue : bddfalse;
  while (operands.size() > 1) {
    std::size_t kept = 0;
    // Results are packed at the front of the same vector; `kept` never passes k, so no operand is
    // overwritten before it is read.
    for (std::size_t k = 0; k + 1 < operands.size(); k += 2)
      operands[kept++] = conjunction ? (operands[k] & operands[k + 1]) : (operands[k] | operands[k + 1]);
    // An odd last operand moves to the next round unchanged.
    if (operands.size() % 2 == 1) operands[kept++] = operands.back();
    operands.resize(kept);
  }
  return operands[0];
}

// Walks with an explicit stack, so a deep BDD does not use up the call stack.
std::vector<int> supportOf(const bdd& f) {
  std::vector<int> variables;
  std::unordered_set<int> seen, varSeen;
  std::vector<bdd> stack = {f};
  while (!stack.empty()) {
    const bdd node = stack.back();
    stack.pop_back();
    // Shared nodes are expanded once, by id; without this the walk would follow every path, whose
    // number can be exponential in the nodes.
    if (node == bddtrue || node == bddfalse || !seen.insert(node.id()).second) continue;
    // Different nodes can test the same variable, so variables need a set of their own.
    if (varSeen.insert(bdd_var(node)).second) variables.push_back(bdd_var(node));
    // The low branch is pushed first, so the high branch is visited first, which fixes the order
    // of the result.
    stack.push_back(bdd_low(node));
    stack.push_back(bdd_high(node));
  }
  return variables;
}

}  // namespace bdds
