// Both models go into one AND graph with structural hashing, and what it does
// not settle goes to one incremental solver, a query per node.
#include "model_equivalence.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "check/cnf.h"

namespace gatekit_testing {

namespace {

// The literal of every expression of `model` that is used on its own, in one
// sweep (operands come before their users in the arena). Nested ANDs (ORs)
// that only their enclosing AND (OR) uses are flattened into it, so that
// formats that group a chain differently, ((a & b) & c) or a & b & c, give
// one operand list and hence one literal without a search.
std::vector<int> encode(check::Cnf& cnf, const model::BooleanModel& model) {
  const std::vector<model::ExprNode>& exprs = model.exprs;
  std::vector<std::uint32_t> uses(exprs.size(), 0);
  for (const std::uint32_t root : model.functions) ++uses[root];
  for (const model::ExprNode& expr : exprs) {
    if (expr.op == model::ExprOp::Not) ++uses[expr.first];
    if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or)
      for (std::uint32_t k = 0; k < expr.count; ++k) ++uses[model.operands[expr.first + k]];
  }
  std::vector<bool> absorbed(exprs.size(), false);
  for (const model::ExprNode& expr : exprs)
    if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or)
      for (std::uint32_t k = 0; k < expr.count; ++k) {
        const std::uint32_t operand = model.operands[expr.first + k];
        absorbed[operand] = exprs[operand].op == expr.op && uses[operand] == 1;
      }

  std::vector<int> literal(exprs.size(), 0);
  std::vector<std::uint32_t> pending;
  for (std::size_t id = 0; id < exprs.size(); ++id) {
    const model::ExprNode& expr = exprs[id];
    if (absorbed[id]) continue;
    switch (expr.op) {
      case model::ExprOp::False:
        literal[id] = check::Cnf::kFalse;
        break;
      case model::ExprOp::True:
        literal[id] = check::Cnf::kTrue;
        break;
      case model::ExprOp::Var:
        literal[id] = cnf.variableNamed(model.names[expr.first]);
        break;
      case model::ExprOp::Not:
        literal[id] = -literal[expr.first];
        break;
      case model::ExprOp::And:
      case model::ExprOp::Or: {
        // The operands left to right, absorbed ones opened in place.
        const bool conjunction = expr.op == model::ExprOp::And;
        int result = conjunction ? check::Cnf::kTrue : check::Cnf::kFalse;
        pending.assign(1, static_cast<std::uint32_t>(id));
        while (!pending.empty()) {
          const std::uint32_t next = pending.back();
          pending.pop_back();
          if (next != id && !absorbed[next]) {
            result = conjunction ? cnf.andOf(result, literal[next]) : cnf.orOf(result, literal[next]);
            continue;
          }
          const model::ExprNode& junction = exprs[next];
          for (std::uint32_t k = junction.count; k-- > 0;)
            pending.push_back(model.operands[junction.first + k]);
        }
        literal[id] = result;
        break;
      }
    }
  }
  return literal;
}

// Nodes that some other node's function reads, by a sweep from the highest
// expression id down.
std::vector<bool> readByOthers(const model::BooleanModel& model) {
  std::vector<bool> reached(model.exprs.size(), false);
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    const model::ExprNode& root = model.exprs[model.functions[node]];
    if (root.op != model::ExprOp::Var || root.first != node) reached[model.functions[node]] = true;
  }
  return model::nodesRead(model, std::move(reached));
}

std::unordered_map<std::string, std::size_t> indexOf(const model::BooleanModel& model) {
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) index[model.names[node]] = node;
  return index;
}

// Names of `model` missing from `other` that are not unread inputs.
std::string unmatched(const model::BooleanModel& model,
                      const std::unordered_map<std::string, std::size_t>& other) {
  const std::vector<bool> read = readByOthers(model);
  std::string text;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    if (other.count(model.names[node]) != 0) continue;
    const model::ExprNode& root = model.exprs[model.functions[node]];
    if (root.op == model::ExprOp::Var && root.first == node && !read[node]) continue;
    text += " " + model.names[node];
  }
  return text;
}

}  // namespace

testing::AssertionResult sameNetwork(const model::BooleanModel& a, const model::BooleanModel& b) {
  const auto inA = indexOf(a);
  const auto inB = indexOf(b);
  const std::string onlyA = unmatched(a, inB);
  const std::string onlyB = unmatched(b, inA);
  if (!onlyA.empty() || !onlyB.empty())
    return testing::AssertionFailure()
           << "nodes only in the first:" << onlyA << "; only in the second:" << onlyB;
  check::Cnf cnf;
  const std::vector<int> literalA = encode(cnf, a);
  const std::vector<int> literalB = encode(cnf, b);
  // Functions built alike are one literal already; each other pair is one
  // query to a solver that holds the cones of all of them.
  cnf.beginBatch();
  std::string differ;
  for (std::size_t node = 0; node < a.nodeCount(); ++node) {
    const auto other = inB.find(a.names[node]);
    if (other == inB.end()) continue;
    const int fa = literalA[a.functions[node]];
    const int fb = literalB[b.functions[other->second]];
    if (fa != fb && cnf.anyCanHold({cnf.miterOf(fa, fb)})) differ += " " + a.names[node];
  }
  if (differ.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "functions differ:" << differ;
}

}  // namespace gatekit_testing
