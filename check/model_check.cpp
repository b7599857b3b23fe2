// The model check proves a Gatewright run against the model it came from:
// the model is read as import reads it, node k of the network is the model's
// node k or, with a name map, the node that row k names; the report and the
// log are read as the network check reads them (check/log_encoding.h). Both
// sides go into one AND graph over a variable per model node, and every
// node's log function, complemented when inverted, must equal the model's
// function. Differences name the nodes and the counterexample by the model's
// names.
#include "check/check.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/cnf.h"
#include "check/differences.h"
#include "check/log_encoding.h"
#include "check/messages.h"
#include "model/gatewright_input.h"
#include "model/name_map.h"
#include "tree/names.h"

namespace check {

namespace {

// Both sides are encoded as trees of ANDs and ORs with the negations pushed
// down to the variables, each run of one operator gathered into one operand
// list and folded left to right. Models write a chain of one operator in any
// grouping (BooleanNet's precedence, ((a & b) & c), a split into appended
// nodes), and Gatewright keeps the order of the operands, so the same
// function comes out as the same literal and needs no search. `Tree` gives:
//   FoldKind kind(Node node, bool negated)   the operator at that polarity, or Leaf
//   int leaf(Node node, bool negated)        a leaf's literal
//   std::size_t count(Node node)             an operator's operands
//   Node operand(Node node, std::size_t i, bool negated, bool& operandNegated)
// The fold keeps its own stack: functions nest thousands deep.
enum class FoldKind : std::uint8_t { Leaf, And, Or };

template <typename Tree, typename Node>
int foldFlattened(Cnf& cnf, Tree& tree, Node root, bool negated) {
  struct Frame {
    Node node;
    bool negated;
    std::size_t next;
    std::size_t accumulator;
    bool owns;  // false when spliced into its parent's operand list
  };
  struct Accumulator {
    bool conjunction;
    int value;
  };
  const FoldKind rootKind = tree.kind(root, negated);
  if (rootKind == FoldKind::Leaf) return tree.leaf(root, negated);
  std::vector<Frame> stack;
  std::vector<Accumulator> accumulators;
  const auto open = [&](Node node, bool nodeNegated, FoldKind kind) {
    accumulators.push_back({kind == FoldKind::And, kind == FoldKind::And ? Cnf::kTrue : Cnf::kFalse});
    stack.push_back({node, nodeNegated, 0, accumulators.size() - 1, true});
  };
  const auto combine = [&](std::size_t at, int value) {
    Accumulator& accumulator = accumulators[at];
    accumulator.value =
        accumulator.conjunction ? cnf.andOf(accumulator.value, value) : cnf.orOf(accumulator.value, value);
  };
  open(root, negated, rootKind);
  for (;;) {
    Frame& top = stack.back();
    if (top.next == tree.count(top.node)) {
      const Frame done = top;
      stack.pop_back();
      if (!done.owns) continue;
      const int value = accumulators[done.accumulator].value;
      accumulators.pop_back();
      if (stack.empty()) return value;
      combine(stack.back().accumulator, value);
      continue;
    }
    bool operandNegated = false;
    const Node operand = tree.operand(top.node, top.next++, top.negated, operandNegated);
    const FoldKind kind = tree.kind(operand, operandNegated);
    const std::size_t at = top.accumulator;
    if (kind == FoldKind::Leaf) {
      combine(at, tree.leaf(operand, operandNegated));
    } else if ((kind == FoldKind::And) == accumulators[at].conjunction) {
      stack.push_back({operand, operandNegated, 0, at, false});  // may move `top`: not used again
    } else {
      open(operand, operandNegated, kind);
    }
  }
}

// The model's functions as such a tree: a node is an expression id, its
// NOTs resolved when it is classified.
struct ModelTree {
  const model::BooleanModel& model;
  const std::vector<int>& variableOf;  // model node -> its variable

  std::uint32_t resolve(std::uint32_t id, bool& negated) const {
    while (model.exprs[id].op == model::ExprOp::Not) {
      id = model.exprs[id].first;
      negated = !negated;
    }
    return id;
  }
  FoldKind kind(std::uint32_t id, bool negated) const {
    id = resolve(id, negated);
    const model::ExprOp op = model.exprs[id].op;
    if (op != model::ExprOp::And && op != model::ExprOp::Or) return FoldKind::Leaf;
    return (op == model::ExprOp::And) != negated ? FoldKind::And : FoldKind::Or;
  }
  int leaf(std::uint32_t id, bool negated) const {
    id = resolve(id, negated);
    const model::ExprNode& expr = model.exprs[id];
    const int value = expr.op == model::ExprOp::Var    ? variableOf[expr.first]
                      : expr.op == model::ExprOp::True ? Cnf::kTrue
                                                       : Cnf::kFalse;
    return negated ? -value : value;
  }
  std::size_t count(std::uint32_t id) const {
    bool negated = false;
    return model.exprs[resolve(id, negated)].count;
  }
  std::uint32_t operand(std::uint32_t id, std::size_t i, bool negated, bool& operandNegated) const {
    id = resolve(id, negated);
    operandNegated = negated;
    return model.operands[model.exprs[id].first + i];
  }
};

// The log's functions as such a tree: a node t > 0 is node t's AND of
// literals (a constant line has none), a node -(i + 1) the leaf of literal i.
// Literals of original nodes and free names are leaves; a literal of an
// appended node is that node's AND, complemented when the literal is.
struct LogTree {
  struct Literal {
    std::int64_t appended;  // the appended node it reads, 0 for a leaf
    int value;              // a leaf's literal, read through the inverted list
    bool nega;
  };
  std::vector<std::size_t> first;  // by node number: its literals, literals[first[t], first[t + 1])
  std::vector<Literal> literals;

  // Every line once: the literals of each node in the order the line shows them.
  LogTree(Cnf& cnf, LogEncoding& run) {
    first.assign(static_cast<std::size_t>(run.N) + 2, 0);
    for (std::size_t t = 1; t <= static_cast<std::size_t>(run.N); ++t) {
      first[t] = literals.size();
      if (run.isConstant(t)) continue;
      results::readInfix(run.log[t - 1], run.line);
      for (const results::InfixTerm& term : run.line.terms) {
        if (term.kind != results::InfixTermKind::Literal) continue;
        const std::int32_t j = filters::nodeNumberOf(term.name);
        if (term.name.size() > 1 && run.isAppended(j))
          literals.push_back({j, 0, term.nega});
        else
          literals.push_back({0, run.logVariable(cnf, term.name), term.nega});
      }
    }
    first[static_cast<std::size_t>(run.N) + 1] = literals.size();
  }

  FoldKind kind(std::int64_t node, bool negated) const {
    if (node < 0 || count(node) == 0) return FoldKind::Leaf;
    return negated ? FoldKind::Or : FoldKind::And;
  }
  int leaf(std::int64_t node, bool negated) const {
    // A node without literals is the empty AND, true.
    const int value = node > 0 ? Cnf::kTrue : literals[static_cast<std::size_t>(-node - 1)].value;
    return negated ? -value : value;
  }
  std::size_t count(std::int64_t node) const {
    return first[static_cast<std::size_t>(node) + 1] - first[static_cast<std::size_t>(node)];
  }
  std::int64_t operand(std::int64_t node, std::size_t i, bool negated, bool& operandNegated) const {
    const std::size_t at = first[static_cast<std::size_t>(node)] + i;
    operandNegated = negated != literals[at].nega;
    return literals[at].appended != 0 ? literals[at].appended : -static_cast<std::int64_t>(at) - 1;
  }
};

struct ModelCheck {
  ModelCheck(const reading::TextFile& logFile, std::ostream& outStream) : run(logFile), out(outStream) {}

  LogEncoding run;
  std::ostream& out;

  model::BooleanModel model;
  std::vector<std::uint32_t> modelNodeOf;  // by node number: the model node (index)
  std::vector<int> variableOf;             // model node -> the variable of its node in the network
  Cnf cnf;

  bool readModelFile(const reading::TextFile& file, model::ModelFormat format, reading::ReadFailure& refusal);
  bool pairNodes(const reading::TextFile& modelFile, const reading::TextFile* mapFile,
                 reading::ReadFailure& refusal);
  CheckOutcome prove();
  void showDifference(std::size_t k, const LogTree& logTree, std::ostream& text);
};

bool ModelCheck::readModelFile(const reading::TextFile& file, model::ModelFormat format,
                               reading::ReadFailure& refusal) {
  std::istringstream in(file.text);
  refusal.file = file.name;
  return model::readModel(in, format, model, refusal);
}

// Node k of the network and its model node: the same number, or the map's
// row. A model node that the map leaves out is no part of the network: it may
// only be an input that keeps its value (its function is itself) and that no
// listed node reads, as model files list such unread inputs or leave them out.
bool ModelCheck::pairNodes(const reading::TextFile& modelFile, const reading::TextFile* mapFile,
                           reading::ReadFailure& refusal) {
  const std::size_t n = static_cast<std::size_t>(run.n);
  modelNodeOf.assign(n + 1, 0);
  if (mapFile == nullptr) {
    if (model.nodeCount() != n) {
      refusal = reading::ReadFailure{reading::FailureKind::Malformed, modelFile.name, 0, 0,
                                     msg::modelNodeCount(model.nodeCount(), n)};
      return false;
    }
    for (std::size_t k = 1; k <= n; ++k) modelNodeOf[k] = static_cast<std::uint32_t>(k - 1);
    return true;
  }
  model::NameMap map;
  std::istringstream in(mapFile->text);
  refusal.file = mapFile->name;
  if (!model::readNameMap(in, map, refusal)) return false;
  if (map.names.size() != n) {
    refusal = reading::ReadFailure{reading::FailureKind::Malformed, mapFile->name, 0, 0,
                                   msg::mapReportCount(map.names.size(), n)};
    return false;
  }
  std::unordered_map<std::string, std::uint32_t> nodeNamed;
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    nodeNamed.emplace(model.names[node], static_cast<std::uint32_t>(node));
  std::vector<bool> listed(model.nodeCount(), false);
  for (std::size_t k = 1; k <= n; ++k) {
    const auto found = nodeNamed.find(map.names[k - 1]);
    if (found == nodeNamed.end()) {
      // Row k of the map is line k + 1, after the header.
      refusal = reading::ReadFailure{reading::FailureKind::Malformed, mapFile->name, k + 1, 0,
                                     msg::notAModelNode(map.names[k - 1])};
      return false;
    }
    modelNodeOf[k] = found->second;
    listed[found->second] = true;
  }
  // The nodes that a listed node's function reads.
  std::vector<bool> reached(model.exprs.size(), false);
  for (std::size_t k = 1; k <= n; ++k) reached[model.functions[modelNodeOf[k]]] = true;
  const std::vector<bool> read = model::nodesRead(model, std::move(reached));
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    if (listed[node]) continue;
    const model::ExprNode& function = model.exprs[model.functions[node]];
    const bool keepsItsValue = function.op == model::ExprOp::Var && function.first == node;
    if (!keepsItsValue || read[node]) {
      refusal = reading::ReadFailure{reading::FailureKind::Malformed, mapFile->name, 0, 0,
                                     msg::notInTheMap(model.names[node])};
      return false;
    }
  }
  return true;
}

// Node k by its model name, both functions, and the values of the model
// nodes and free names they read, then of the appended nodes the log
// expands. The values of both functions and of the appended nodes are
// evaluated from the variables' values in the solver's assignment (a
// variable that no miter of the batch reads is false there, which is as
// good a value as any).
void ModelCheck::showDifference(std::size_t k, const LogTree& logTree, std::ostream& text) {
  const std::uint32_t node = modelNodeOf[k];
  std::vector<bool> reached(model.exprs.size(), false);
  reached[model.functions[node]] = true;
  std::vector<bool> read = model::nodesRead(model, std::move(reached));
  LogEncoding::Reads reads;
  run.collectReads(k, reads);
  for (const std::int32_t j : reads.originals) read[modelNodeOf[static_cast<std::size_t>(j)]] = true;
  const std::vector<std::string>& frees = reads.frees;
  const std::vector<std::int32_t>& appended = reads.appended;
  const auto n = run.n;

  // The stored value of every node of the network: the appended ones in
  // dependency order, then the original ones.
  std::vector<bool> stored(static_cast<std::size_t>(run.N) + 1, true);
  const auto storedValue = [&](std::size_t t) {
    bool value = true;
    for (std::size_t at = logTree.first[t]; at < logTree.first[t + 1]; ++at) {
      const LogTree::Literal& literal = logTree.literals[at];
      const bool literalValue = literal.appended != 0 ? stored[static_cast<std::size_t>(literal.appended)]
                                                      : cnf.value(literal.value);
      value = value && literalValue != literal.nega;
    }
    return value;
  };
  for (const std::uint32_t a : run.order)
    stored[a + static_cast<std::size_t>(n) + 1] = storedValue(a + n + 1);
  stored[k] = storedValue(k);
  // The model's function on the solver's assignment, as one of 64 states.
  std::vector<model::StateWord> state(model.nodeCount());
  for (std::size_t m = 0; m < model.nodeCount(); ++m) state[m] = cnf.value(variableOf[m]) ? 1 : 0;
  const std::vector<model::StateWord> value = model::expressionValues(model, state);

  const bool isInverted = run.inverted[k];
  text << msg::modelNodeDiffers(model.names[node]);
  text << msg::kModelLabel << model::modelFunctionText(model, node) << '\n';
  text << msg::kLogLabel << run.log[k - 1] << '\n';
  text << msg::kInvertedLabel << (isInverted ? "yes" : "no") << '\n';
  text << msg::kCounterexampleLabel;
  bool any = false;
  for (std::size_t m = 0; m < model.nodeCount(); ++m) {
    if (!read[m]) continue;
    text << ' ' << model.names[m] << '=' << cnf.value(variableOf[m]);
    any = true;
  }
  for (const std::string& name : frees) text << ' ' << name << '=' << cnf.value(cnf.variableNamed(name));
  if (!any && frees.empty()) text << msg::kNoVariables;
  text << '\n';
  if (!appended.empty()) {
    text << msg::kAppendedLabel;
    for (const std::int32_t j : appended) text << " x" << j << '=' << stored[static_cast<std::size_t>(j)];
    text << '\n';
  }
  const bool modelValue = (value[model.functions[node]] & 1) != 0;
  text << msg::modelVerdict(modelValue, stored[k], modelValue != isInverted);
}

// Each node's model function against its log function read at model level
// (complemented when the node is inverted), both folded flat.
CheckOutcome ModelCheck::prove() {
  variableOf.assign(model.nodeCount(), 0);
  for (std::size_t k = 1; k < modelNodeOf.size(); ++k)
    variableOf[modelNodeOf[k]] = run.firstNodeVariable + static_cast<int>(k) - 1;
  const LogTree logTree(cnf, run);
  const ModelTree modelTree{model, variableOf};
  std::vector<std::pair<int, int>> miters;  // model and log literal of a node not settled by hashing
  std::vector<std::size_t> miterNodes;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(run.n); ++k) {
    const int function = foldFlattened(cnf, modelTree, model.functions[modelNodeOf[k]], false);
    const int log = foldFlattened(cnf, logTree, static_cast<std::int64_t>(k), run.inverted[k]);
    if (function == log) continue;  // built alike: equal without search
    miters.push_back({function, log});
    miterNodes.push_back(k);
  }
  const auto show = [&](std::size_t k, std::ostream& text) { showDifference(k, logTree, text); };
  if (writeDifferences(cnf, miters, miterNodes, show, out)) return CheckOutcome::Different;
  out << msg::modelProven(static_cast<std::size_t>(run.n), static_cast<std::size_t>(run.N - run.n));
  return CheckOutcome::Proven;
}

}  // namespace

CheckOutcome checkModel(const reading::TextFile& model, model::ModelFormat format,
                        const reading::TextFile& report, const reading::TextFile& log,
                        const reading::TextFile* map, std::ostream& out, reading::ReadFailure& refusal) {
  ModelCheck check(log, out);
  if (!check.readModelFile(model, format, refusal) || !check.run.read(report, log, refusal) ||
      !check.pairNodes(model, map, refusal) || !check.run.orderAppended(refusal))
    return CheckOutcome::Refused;
  check.run.firstNodeVariable = check.cnf.newVariable();
  for (std::int64_t k = 2; k <= check.run.n; ++k) check.cnf.newVariable();
  return check.prove();
}

}  // namespace check
