/*
 * Turns each function's expression tree into a run of postfix steps once, in the constructor,
 * which is the only place the model is read. The steps of all nodes lie in one array cut up by
 * start_, and the reader lists are laid out the same way through readerStart_. value() runs one
 * node's slice on stack_, and image() calls it for each node. That stack is shared by all calls on
 * an object, so two threads must not evaluate through the same object at once.
 */
#include "simulation/functions.h"

#include <algorithm>
#include <utility>

namespace simulation {

using model::ExprNode;
using model::ExprOp;

Functions::Functions(const model::BooleanModel& model) {
  const std::size_t nodes = model.nodeCount();
  std::vector<std::vector<std::uint32_t>> reads(nodes);
  std::size_t deepest = 1;
  // The leading 0 gives start_ one entry more than there are nodes, which nodeCount() and the end
  // of the last program rely on.
  start_.push_back(0);
  // An explicit stack of (expression, operands emitted) replaces recursion:
  // functions nest thousands deep.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> walk;
  for (std::size_t node = 0; node < nodes; ++node) {
    std::size_t depth = 0;
    walk.push_back({model.functions[node], 0});
    while (!walk.empty()) {
      auto& [id, done] = walk.back();
      const model::ExprNode& expr = model.exprs[id];
      const std::uint32_t operands =
          expr.op == model::ExprOp::Not
              ? 1
              : (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or ? expr.count : 0);
      if (done < operands) {
        const std::uint32_t child =
            expr.op == model::ExprOp::Not ? expr.first : model.operands[expr.first + done];
        // Count the operand before pushing: push_back may reallocate walk and leave id and done
        // dangling.
        ++done;
        walk.push_back({child, 0});
        continue;
      }
      switch (expr.op) {
        case model::ExprOp::False:
          code_.push_back({Op::False, 0});
          ++depth;
          break;
        case model::ExprOp::True:
          code_.push_back({Op::True, 0});
          ++depth;
          break;
        case model::ExprOp::Var:
          code_.push_back({Op::Var, expr.first});
          reads[node].push_back(expr.first);
          ++depth;
          break;
        case model::ExprOp::Not:
          code_.push_back({Op::Not, 0});
          break;
        case model::ExprOp::And:
        case model::ExprOp::Or:
          code_.push_back({expr.op == model::ExprOp::And ? Op::And : Op::Or, expr.count});
          // The step pops count values and pushes one. For x1 & (x2 | x3) the depth goes 1, 2, 3,
          // then 2 after the Or and 1 after the And, so deepest is 3.
          depth -= expr.count - 1;
          break;
      }
      deepest = std::max(deepest, depth);
      walk.pop_back();
    }
    start_.push_back(code_.size());
  }
  // The depth counted above is the stack height after each step; its maximum
  // bounds the evaluation stack.
  stack_.resize(deepest + 1);

  std::vector<std::vector<std::uint32_t>> readBy(nodes);
  for (std::size_t node = 0; node < nodes; ++node) {
    // Sorted first because unique drops only adjacent duplicates; a function may name the same
    // node many times.
    std::sort(reads[node].begin(), reads[node].end());
    reads[node].erase(std::unique(reads[node].begin(), reads[node].end()), reads[node].end());
    // Nodes are visited in ascending order, so each readBy list comes out sorted without a sort of
    // its own.
    for (const std::uint32_t read : reads[node]) readBy[read].push_back(static_cast<std::uint32_t>(node));
  }
  readerStart_.push_back(0);
  for (std::size_t node = 0; node < nodes; ++node) {
    readers_.insert(readers_.end(), readBy[node].begin(), readBy[node].end());
    readerStart_.push_back(readers_.size());
  }
}

// Values in state must be exactly 0 or 1, since And and Or combine them bitwise.
bool Functions::value(std::size_t node, const State& state) const {
  char* top = stack_.data();  // one past the last value
  for (std::size_t k = start_[node]; k < start_[node + 1]; ++k) {
    const Step step = code_[k];
    switch (step.op) {
      case Op::False:
        *top++ = 0;
        break;
      case Op::True:
        *top++ = 1;
        break;
      case Op::Var:
        *top++ = state[step.arg];
        break;
      case Op::Not:
        top[-1] = !top[-1];
        break;
      case Op::And: {
        char all = 1;
        for (std::uint32_t i = 1; i <= step.arg; ++i) all &= top[-static_cast<std::ptrdiff_t>(i)];
        top -= step.arg;
        *top++ = all;
        break;
      }
      case Op::Or: {
        char any = 0;
        for (std::uint32_t i = 1; i <= step.arg; ++i) any |= top[-static_cast<std::ptrdiff_t>(i)];
        top -= step.arg;
        *top++ = any;
        break;
      }
    }
  }
  return top[-1] != 0;
}

void Functions::image(const State& state, State& next) const {
  // next must be a different object from state, or later nodes would read values already updated.
  next.resize(nodeCount());
  for (std::size_t node = 0; node < nodeCount(); ++node) next[node] = value(node, state) ? 1 : 0;
}

}  // namespace simulation
