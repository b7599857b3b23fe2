// The value of every expression of a model on 64 states at once, one bit
// per state (state[k] holds node k): operands come before their users, so
// one sweep in id order evaluates them all. Shared by the simulations, the
// steady-state oracles and the fuzz oracles.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace testing_support {

using Word = std::uint64_t;  // bit b is the value in state b

inline std::vector<Word> expressionValues(const BooleanModel& model, const std::vector<Word>& state) {
  std::vector<Word> value(model.exprs.size());
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    const ExprNode& node = model.exprs[id];
    switch (node.op) {
      case ExprOp::False:
        value[id] = 0;
        break;
      case ExprOp::True:
        value[id] = ~Word{0};
        break;
      case ExprOp::Var:
        value[id] = state[node.first];
        break;
      case ExprOp::Not:
        value[id] = ~value[node.first];
        break;
      case ExprOp::And:
      case ExprOp::Or: {
        const bool isAnd = node.op == ExprOp::And;
        Word v = isAnd ? ~Word{0} : 0;
        for (std::uint32_t i = 0; i < node.count; ++i) {
          const Word operand = value[model.operands[node.first + i]];
          v = isAnd ? (v & operand) : (v | operand);
        }
        value[id] = v;
        break;
      }
    }
  }
  return value;
}

}  // namespace testing_support
