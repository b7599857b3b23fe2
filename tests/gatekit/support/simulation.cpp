// The evaluators behind the simulation tests. Each is written from the format's
// own rules, not from the code that writes it, so that a fault in a writer
// shows up as a different next state.
#include "simulation.h"

#include <gtest/gtest.h>

#include <sstream>
#include <unordered_map>

namespace gatekit_testing {

// One sweep over the old state yields every function's value, so no node sees another's new value.
State nextState(const model::BooleanModel& model, const State& state) {
  const std::vector<Word> value = model::expressionValues(model, state);
  State next(model.nodeCount());
  for (std::size_t node = 0; node < model.nodeCount(); ++node) next[node] = value[model.functions[node]];
  return next;
}

namespace {

// `node` indexes the exported model's nodes, which may be ordered differently from `modelNames`.
struct Literal {
  std::uint32_t node;
  bool complemented;
};

// The literals of an exported function: an AND of plain or negated
// variables, one such literal, or the constant 1.
bool literalsOf(const model::BooleanModel& m, std::uint32_t id, std::vector<Literal>& out) {
  // Appends to `out`. The constant 1 adds nothing and still succeeds, so an empty list stands for
  // an AND without operands. On false, `out` may already hold some of the literals.
  const model::ExprNode& node = m.exprs[id];
  if (node.op == model::ExprOp::True) return true;
  if (node.op == model::ExprOp::Var) {
    out.push_back({node.first, false});
    return true;
  }
  if (node.op == model::ExprOp::Not) {
    if (m.exprs[node.first].op != model::ExprOp::Var) return false;
    out.push_back({m.exprs[node.first].first, true});
    return true;
  }
  if (node.op != model::ExprOp::And) return false;
  for (std::uint32_t i = 0; i < node.count; ++i) {
    const std::uint32_t operand = m.operands[node.first + i];
    // The recursive call would accept both of these, so they are refused here: operands have to be
    // single literals, and the recursion stays one level deep.
    if (m.exprs[operand].op == model::ExprOp::True || m.exprs[operand].op == model::ExprOp::And) return false;
    if (!literalsOf(m, operand, out)) return false;
  }
  return true;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Works in three stages: match each exported node to a model node or mark it intermediate, compute
// the intermediate values from the current state, then apply the functions of the matched nodes.
// Each failure is reported and ends the call at once, since the later stages index by the earlier
// results.
State exportedNextState(const model::BooleanModel& exported, const std::vector<std::string>& modelNames,
                        const std::string& invertedPrefix, const std::string& appendedPrefix,
                        const State& state) {
  const std::size_t count = exported.nodeCount();
  EXPECT_EQ(exported.targetCount, count) << "the export reads names it does not define";
  std::unordered_map<std::string, std::size_t> modelIndex;
  for (std::size_t i = 0; i < modelNames.size(); ++i) modelIndex.emplace(modelNames[i], i);

  // Every exported node is a model node X (value X), an inverted one
  // (value NOT X) or an intermediate node.
  std::vector<std::int64_t> modelNode(count, -1);
  std::vector<bool> inverted(count, false), intermediate(count, false);
  std::vector<bool> covered(modelNames.size(), false);
  for (std::size_t node = 0; node < count; ++node) {
    std::string name = exported.names[node];
    // A name that the model itself uses is taken as that node, even if it begins with one of the
    // prefixes. Only other names are tested for a prefix, and the inverted reading needs the rest
    // of the name to be a model node.
    if (modelIndex.count(name) == 0 && startsWith(name, invertedPrefix) &&
        modelIndex.count(name.substr(invertedPrefix.size())) != 0) {
      inverted[node] = true;
      name = name.substr(invertedPrefix.size());
    } else if (modelIndex.count(name) == 0 &&
               (startsWith(name, appendedPrefix) || startsWith(name, invertedPrefix + appendedPrefix))) {
      intermediate[node] = true;
      continue;
    }
    const auto found = modelIndex.find(name);
    // `covered` also catches a model node exported twice, for instance once plainly and once
    // inverted. With the check after this loop, model nodes and non-intermediate exported nodes
    // match one to one.
    if (found == modelIndex.end() || covered[found->second]) {
      ADD_FAILURE() << "exported node " << exported.names[node] << " fits no model node";
      return {};
    }
    covered[found->second] = true;
    modelNode[node] = static_cast<std::int64_t>(found->second);
  }
  for (std::size_t i = 0; i < covered.size(); ++i)
    if (!covered[i]) {
      ADD_FAILURE() << "model node " << modelNames[i] << " is missing from the export";
      return {};
    }

  std::vector<std::vector<Literal>> literals(count);
  for (std::size_t node = 0; node < count; ++node)
    if (!literalsOf(exported, exported.functions[node], literals[node])) {
      ADD_FAILURE() << "the function of " << exported.names[node] << " is not an AND of literals";
      return {};
    }

  // Values: model nodes from the state, intermediate nodes on demand
  // (depth-first with an explicit stack, since chains run thousands deep).
  std::vector<Word> value(count, 0);
  std::vector<std::uint8_t> known(count, 0);  // 0 new, 1 open, 2 done
  for (std::size_t node = 0; node < count; ++node)
    if (!intermediate[node]) {
      const Word v = state[static_cast<std::size_t>(modelNode[node])];
      value[node] = inverted[node] ? ~v : v;
      known[node] = 2;
    }
  auto evaluate = [&](std::size_t node) {
    // All ones is neutral for AND, so a node with no literals comes out as 1 in all 64 states.
    // Every node read must have its value already.
    Word v = ~Word{0};
    for (const Literal& l : literals[node]) v &= l.complemented ? ~value[l.node] : value[l.node];
    return v;
  };
  for (std::size_t start = 0; start < count; ++start) {
    if (known[start] != 0) continue;
    // Each entry is a node and the position of its next literal to look at, so the walk resumes
    // where it left off once a read node is done.
    std::vector<std::pair<std::size_t, std::size_t>> stack{{start, 0}};
    known[start] = 1;
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next == literals[node].size()) {
        value[node] = evaluate(node);
        known[node] = 2;
        stack.pop_back();
        continue;
      }
      // `next` is advanced before the push below, which may move the stack's storage and leave
      // `node` and `next` dangling; neither is used after it.
      const std::uint32_t read = literals[node][next++].node;
      // An open node is still on the stack, so reading it closes a cycle: if p reads q and q reads
      // p, starting at p finds p open while q is being expanded.
      if (known[read] == 1) {
        ADD_FAILURE() << "intermediate node " << exported.names[read] << " depends on itself";
        return {};
      }
      if (known[read] == 0) {
        known[read] = 1;
        stack.push_back({read, 0});
      }
    }
  }

  State next(modelNames.size(), 0);
  for (std::size_t node = 0; node < count; ++node)
    if (!intermediate[node]) {
      // Results go to `next` while `value` keeps the current state, so the order of nodes does not
      // matter. An inverted node's function yields NOT X for the next state, hence the second
      // complement.
      const Word v = evaluate(node);
      next[static_cast<std::size_t>(modelNode[node])] = inverted[node] ? ~v : v;
    }
  return next;
}

State aagNextState(const std::string& aag, const State& state) {
  std::istringstream in(aag);
  std::string magic;
  std::uint32_t m = 0, i = 0, l = 0, o = 0, a = 0;
  in >> magic >> m >> i >> l >> o >> a;
  // Only latches and AND gates are accepted. Variables are numbered latches first, then gates:
  // with l = 3 and a = 2, m is 5, the latches are literals 2, 4, 6 and the gates 8 and 10.
  if (magic != "aag" || i != 0 || o != 0 || l != state.size() || m != l + a) {
    ADD_FAILURE() << "unexpected AIGER header";
    return {};
  }
  std::vector<Word> value(m + 1, 0);
  // Literal 2v is variable v and 2v + 1 its complement. Variable 0 stays 0, so literal 0 is false
  // and literal 1 true.
  auto lit = [&](std::uint32_t literal) {
    const Word v = value[literal / 2];
    return (literal & 1u) ? ~v : v;
  };
  std::vector<std::uint32_t> next(l);
  for (std::uint32_t k = 0; k < l; ++k) {
    std::uint32_t current = 0;
    in >> current >> next[k];
    if (current != 2 * (k + 1)) {
      ADD_FAILURE() << "latch " << k << " is not variable " << k + 1;
      return {};
    }
    value[k + 1] = state[k];
  }
  for (std::uint32_t g = 0; g < a; ++g) {
    std::uint32_t lhs = 0, rhs0 = 0, rhs1 = 0;
    in >> lhs >> rhs0 >> rhs1;
    // Operands below `lhs` belong to variables already computed, so a single pass in file order
    // suffices, and the index into `value` stays in range.
    if (!in || lhs != 2 * (l + 1 + g) || rhs0 >= lhs || rhs1 >= lhs) {
      ADD_FAILURE() << "AND gate " << g << " is out of order";
      return {};
    }
    value[lhs / 2] = lit(rhs0) & lit(rhs1);
  }
  State result(l);
  // A latch's next literal may name a gate, so it is resolved only after all gates have their
  // values.
  for (std::uint32_t k = 0; k < l; ++k) result[k] = lit(next[k]);
  return result;
}

State randomState(std::size_t nodes, testing_support::SeededRandom& random) {
  State state(nodes);
  for (Word& w : state) w = random.bits();
  return state;
}

// Only bit 0 of each word carries the state. Complements set the other 63 bits too, so they are
// masked off. For three nodes, state 6 becomes the words 0, 1, 1, and next values 1, 0, 1 give
// back 5.
std::uint32_t imageOf(const model::BooleanModel& model, std::uint32_t state) {
  State words(model.nodeCount(), 0);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = (state >> i) & 1;
  const State next = nextState(model, words);
  std::uint32_t after = 0;
  for (std::size_t i = 0; i < next.size(); ++i) after |= static_cast<std::uint32_t>(next[i] & 1) << i;
  return after;
}

}  // namespace gatekit_testing
