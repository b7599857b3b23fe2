// The groups of input valuations of input_groups.h: a walk over the inputs
// in their order, where each value fixed is spread by three-valued
// evaluation of the expressions (a node whose function is decided by the
// values known takes that value), and the branch ends once the inputs left
// are read by no undecided node: their values then reach no node that can
// still change.
#include "attractors/input_groups.h"

#include <cstdint>

namespace attractors {

namespace {

using model::ExprOp;

constexpr signed char kUnknown = model::kFree;

// Every node's function in three values under `values` (kUnknown where not
// known), spread until nothing more is decided.
void spread(const model::BooleanModel& model, std::vector<signed char>& values) {
  std::vector<signed char> expr(model.exprs.size(), kUnknown);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t id = 0; id < model.exprs.size(); ++id) {
      const model::ExprNode& node = model.exprs[id];
      switch (node.op) {
        case ExprOp::False:
          expr[id] = 0;
          break;
        case ExprOp::True:
          expr[id] = 1;
          break;
        case ExprOp::Var:
          expr[id] = values[node.first];
          break;
        case ExprOp::Not:
          expr[id] = expr[node.first] == kUnknown ? kUnknown : 1 - expr[node.first];
          break;
        case ExprOp::And:
        case ExprOp::Or: {
          const signed char absorbing = node.op == ExprOp::And ? 0 : 1;
          signed char result = 1 - absorbing;
          for (std::uint32_t k = 0; k < node.count && result != absorbing; ++k) {
            const signed char operand = expr[model.operands[node.first + k]];
            if (operand == absorbing)
              result = absorbing;
            else if (operand == kUnknown)
              result = kUnknown;
          }
          expr[id] = result;
          break;
        }
      }
    }
    for (std::size_t node = 0; node < model.nodeCount(); ++node)
      if (values[node] == kUnknown && expr[model.functions[node]] != kUnknown) {
        values[node] = expr[model.functions[node]];
        changed = true;
      }
  }
}

// The nodes that each node's function reads.
std::vector<std::vector<std::size_t>> readsOf(const model::BooleanModel& model) {
  std::vector<std::vector<std::size_t>> reads(model.nodeCount());
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    std::vector<std::uint32_t> work{model.functions[node]};
    std::vector<bool> seen(model.nodeCount(), false);
    while (!work.empty()) {
      const model::ExprNode& expr = model.exprs[work.back()];
      work.pop_back();
      if (expr.op == ExprOp::Var && !seen[expr.first]) {
        seen[expr.first] = true;
        reads[node].push_back(expr.first);
      } else if (expr.op == ExprOp::Not) {
        work.push_back(expr.first);
      } else if (expr.op == ExprOp::And || expr.op == ExprOp::Or) {
        for (std::uint32_t k = 0; k < expr.count; ++k) work.push_back(model.operands[expr.first + k]);
      }
    }
  }
  return reads;
}

}  // namespace

std::vector<std::size_t> freeInputsOf(const model::BooleanModel& model) {
  std::vector<std::size_t> inputs;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    const model::ExprNode& function = model.exprs[model.functions[node]];
    if (function.op == ExprOp::Var && function.first == node) inputs.push_back(node);
  }
  return inputs;
}

std::vector<model::Subspace> inputGroups(const model::BooleanModel& model,
                                         const std::vector<std::size_t>& inputs, std::size_t most) {
  const std::vector<std::vector<std::size_t>> reads = readsOf(model);
  std::vector<bool> isInput(model.nodeCount(), false);
  for (const std::size_t input : inputs) isInput[input] = true;
  std::vector<model::Subspace> groups;
  // Depth first, 0 before 1; each entry the values known on entering it.
  struct Branch {
    std::vector<signed char> values;
    model::Subspace group;
  };
  std::vector<Branch> work;
  work.push_back(
      {std::vector<signed char>(model.nodeCount(), kUnknown), model::Subspace(inputs.size(), model::kFree)});
  spread(model, work.back().values);
  while (!work.empty() && groups.size() <= most) {
    Branch branch = std::move(work.back());
    work.pop_back();
    // The first input not fixed that an undecided node other than an input reads.
    std::vector<bool> read(model.nodeCount(), false);
    for (std::size_t node = 0; node < model.nodeCount(); ++node)
      if (!isInput[node] && branch.values[node] == kUnknown)
        for (const std::size_t source : reads[node]) read[source] = true;
    std::size_t next = inputs.size();
    for (std::size_t k = 0; k < inputs.size() && next == inputs.size(); ++k)
      if (branch.group[k] == model::kFree && read[inputs[k]]) next = k;
    if (next == inputs.size()) {
      groups.push_back(std::move(branch.group));
      continue;
    }
    for (const int value : {1, 0}) {  // the 0 branch on top: taken first
      Branch child = branch;
      child.group[next] = static_cast<signed char>(value);
      child.values[inputs[next]] = static_cast<signed char>(value);
      spread(model, child.values);
      work.push_back(std::move(child));
    }
  }
  return groups;
}

model::BooleanModel withInputs(const model::BooleanModel& model, const std::vector<std::size_t>& inputs,
                               const model::Subspace& group) {
  model::BooleanModel fixed = model;
  for (std::size_t k = 0; k < inputs.size(); ++k)
    fixed.functions[inputs[k]] = group[k] == 1 ? model::kTrueExpr : model::kFalseExpr;
  return fixed;
}

}  // namespace attractors
