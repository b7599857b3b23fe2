// The expression BDDs of expression_bdds.h: an AND or OR folds its operands
// from the left, as the model reads them.
#include "expression_bdds.h"

namespace gatekit_testing {

std::vector<bdd> expressionBdds(const model::BooleanModel& model, const std::vector<char>& wanted) {
  std::vector<bdd> expr(model.exprs.size());
  // Ascending order works only because operands have smaller ids than the expressions that use
  // them.
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    // An empty list means every expression. Otherwise unwanted entries keep a default bdd, so the
    // operands of a wanted expression must be marked as well.
    if (!wanted.empty() && !wanted[id]) continue;
    const model::ExprNode& node = model.exprs[id];
    switch (node.op) {
      case model::ExprOp::False:
        expr[id] = bddfalse;
        break;
      case model::ExprOp::True:
        expr[id] = bddtrue;
        break;
      case model::ExprOp::Var:
        expr[id] = bdd_ithvar(static_cast<int>(node.first));
        break;
      case model::ExprOp::Not:
        expr[id] = !expr[node.first];
        break;
      case model::ExprOp::And:
      case model::ExprOp::Or: {
        // Starting from the neutral element makes an AND without operands true and an OR without
        // operands false.
        bdd result = node.op == model::ExprOp::And ? bddtrue : bddfalse;
        for (std::uint32_t k = 0; k < node.count; ++k)
          result = node.op == model::ExprOp::And ? (result & expr[model.operands[node.first + k]])
                                                 : (result | expr[model.operands[node.first + k]]);
        expr[id] = result;
      }
    }
  }
  return expr;
}

}  // namespace gatekit_testing
