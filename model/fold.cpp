// Constant folding at construction time. Since every operand is folded before
// its user is built, an operand is either a constant or free of constants, so
// one look at each operand suffices.
#include "model/fold.h"

#include <cassert>

namespace model {

std::uint32_t makeVar(BooleanModel& model, std::uint32_t node) {
  model.exprs.push_back({ExprOp::Var, node, 0});
  return static_cast<std::uint32_t>(model.exprs.size() - 1);
}

std::uint32_t makeNot(BooleanModel& model, std::uint32_t operand) {
  assert(operand < model.exprs.size());
  if (operand == kFalseExpr) return kTrueExpr;
  if (operand == kTrueExpr) return kFalseExpr;
  const ExprNode& node = model.exprs[operand];
  if (node.op == ExprOp::Not) return node.first;
  model.exprs.push_back({ExprOp::Not, operand, 0});
  return static_cast<std::uint32_t>(model.exprs.size() - 1);
}

namespace {

// `absorbing` is False for AND and True for OR; the other constant is neutral.
std::uint32_t makeJunction(BooleanModel& model, ExprOp op, std::uint32_t absorbing,
                           const std::vector<std::uint32_t>& operands) {
  const std::uint32_t neutral = absorbing == kFalseExpr ? kTrueExpr : kFalseExpr;
  std::size_t kept = 0;
  std::uint32_t last = neutral;
  for (const std::uint32_t operand : operands) {
    if (operand == absorbing) return absorbing;
    if (operand != neutral) {
      ++kept;
      last = operand;
    }
  }
  if (kept <= 1) return last;
  const auto first = static_cast<std::uint32_t>(model.operands.size());
  for (const std::uint32_t operand : operands)
    if (operand != neutral) model.operands.push_back(operand);
  model.exprs.push_back({op, first, static_cast<std::uint32_t>(kept)});
  return static_cast<std::uint32_t>(model.exprs.size() - 1);
}

}  // namespace

std::uint32_t makeAnd(BooleanModel& model, const std::vector<std::uint32_t>& operands) {
  return makeJunction(model, ExprOp::And, kFalseExpr, operands);
}

std::uint32_t makeOr(BooleanModel& model, const std::vector<std::uint32_t>& operands) {
  return makeJunction(model, ExprOp::Or, kTrueExpr, operands);
}

}  // namespace model
