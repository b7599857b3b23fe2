// The model record that the model readers fill, and that `Gatekit import`
// writes as Gatewright's input and as the name map: a Boolean network over
// named nodes, each node's function held as an expression in one shared
// arena. Node k of the model (1-based, the k-th target in file order) sits at
// index k-1; free inputs follow the targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace model {

enum class ExprOp : std::uint8_t { False, True, Var, Not, And, Or };

// One expression node. Operands are always created before the node that uses
// them, so every operand id is smaller than its user's id: a sweep over the
// arena in id order evaluates everything without recursion.
struct ExprNode {
  ExprOp op;
  // Var: the node index it reads (0-based). Not: the operand's id. And/Or: the
  // position of the first operand id in BooleanModel::operands. Unused for constants.
  std::uint32_t first;
  // And/Or: the number of operands, at least two. Zero otherwise.
  std::uint32_t count;
};

// Ids of the two constants, which every arena holds first.
constexpr std::uint32_t kFalseExpr = 0;
constexpr std::uint32_t kTrueExpr = 1;

// A qualitative species' qual:name (where it differs from its id, control
// characters made blanks), its compartment (where that is a name), and
// whether it was a constant species.
struct SbmlNote {
  std::string label;
  std::string compartment;
  bool constant = false;
};

struct BooleanModel {
  std::vector<ExprNode> exprs;           // the arena; starts with False, True
  std::vector<std::uint32_t> operands;   // operand ids of And/Or nodes, in order
  std::vector<std::string> names;        // node index -> model name
  std::vector<std::uint32_t> functions;  // node index -> expression id of its function
  std::vector<std::size_t> lines;        // node index -> source line of its rule; 0 for a free input
  std::uint32_t targetCount = 0;         // nodes [0, targetCount) have rules, the rest are free inputs
  // Constants of the functions that folding took away: every constant but
  // one that stands alone as a whole function.
  std::size_t constantsFolded = 0;
  // What an SBML-qual model says of each node beyond its id, kept for the
  // SBML export (through the name map); empty for the other formats.
  std::vector<SbmlNote> sbmlNotes;

  BooleanModel() : exprs{{ExprOp::False, 0, 0}, {ExprOp::True, 0, 0}} {}
  std::size_t nodeCount() const { return names.size(); }
  bool isFreeInput(std::size_t node) const { return node >= targetCount; }
};

// The index of the node called `name`; nodeCount() when there is none.
inline std::size_t nodeNamed(const BooleanModel& model, const std::string& name) {
  std::size_t node = 0;
  while (node < model.nodeCount() && model.names[node] != name) ++node;
  return node;
}

// The expressions marked in `reached` (one flag per expression id) and
// every operand they reach, marked: one sweep from the highest id down,
// since operands have smaller ids than their users.
inline std::vector<bool> expressionsReached(const BooleanModel& model, std::vector<bool> reached) {
  for (std::size_t id = model.exprs.size(); id-- > 0;) {
    if (!reached[id]) continue;
    const ExprNode& expr = model.exprs[id];
    if (expr.op == ExprOp::Not) reached[expr.first] = true;
    if (expr.op == ExprOp::And || expr.op == ExprOp::Or)
      for (std::uint32_t k = 0; k < expr.count; ++k) reached[model.operands[expr.first + k]] = true;
  }
  return reached;
}

// The nodes that the expressions marked in `reached` read, directly or
// through their operands.
inline std::vector<bool> nodesRead(const BooleanModel& model, std::vector<bool> reached) {
  reached = expressionsReached(model, std::move(reached));
  std::vector<bool> read(model.nodeCount(), false);
  for (std::size_t id = 0; id < model.exprs.size(); ++id)
    if (reached[id] && model.exprs[id].op == ExprOp::Var) read[model.exprs[id].first] = true;
  return read;
}

// 64 states at once: bit b of a word is the value in state b.
using StateWord = std::uint64_t;

// The value of every expression of the arena on 64 states, state[k] holding
// node k: one sweep in id order, since operands come before their users.
inline std::vector<StateWord> expressionValues(const BooleanModel& model,
                                               const std::vector<StateWord>& state) {
  std::vector<StateWord> value(model.exprs.size());
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    const ExprNode& node = model.exprs[id];
    switch (node.op) {
      case ExprOp::False:
        value[id] = 0;
        break;
      case ExprOp::True:
        value[id] = ~StateWord{0};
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
        StateWord v = isAnd ? ~StateWord{0} : 0;
        for (std::uint32_t i = 0; i < node.count; ++i) {
          const StateWord operand = value[model.operands[node.first + i]];
          v = isAnd ? (v & operand) : (v | operand);
        }
        value[id] = v;
        break;
      }
    }
  }
  return value;
}

}  // namespace model
