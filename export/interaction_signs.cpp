// The exact interaction signs. First 64 random states are simulated at once,
// one bit each, with each input held at 0 and at 1 in turn: a sign seen there
// is certain. When some sign that the written function allows is not seen,
// the node's function becomes CNF twice over (Tseitin clauses for the AND of
// the node and of every appended node in its cone, one copy per side), with
// a switch per model input that, when assumed, makes both copies read the
// same value of that input. Asking whether j activates i assumes every
// switch but j's, x_j = 0 on one side and 1 on the other, and f_i = 0 and 1
// respectively. Each node gets a fresh solver that holds only its own cone,
// so that a large model costs many small solves instead of one search over
// everything.
#include "export/interaction_signs.h"

#include "sat/tseitin.h"

namespace exporting {

InteractionSigns::InteractionSigns(const results::AndNotNetwork& network)
    : network_(network),
      functions_(network),
      variableOf_(network.nodeCount(), 0),
      value_(network.nodeCount(), 0),
      seen_(network.nodeCount(), 0) {}

InteractionSigns::~InteractionSigns() = default;

int InteractionSigns::literalIn(results::AndNotLiteral literal, int copy) const {
  const int variable = variableOf_[literal.node] + copy;
  // A model node's variable holds its model value, the complement of what an
  // inverted node stores; an appended node's holds its stored AND.
  const bool inverted = literal.node < network_.initialCount && network_.inverted[literal.node];
  return literal.complemented != inverted ? -variable : variable;
}

void InteractionSigns::giveVariables(std::uint32_t node) {
  if (variableOf_[node] != 0) return;
  variableOf_[node] = variables_ + 1;
  variables_ += 2;
  used_.push_back(node);
  if (node >= network_.initialCount) stack_.push_back(node);
}

void InteractionSigns::addGate(int gate, const results::AndNotLiteral* begin,
                               const results::AndNotLiteral* end, int copy) {
  for (const results::AndNotLiteral* literal = begin; literal != end; ++literal) giveVariables(literal->node);
  sat::addAndGate(*solver_, gate, begin, end,
                  [&](const results::AndNotLiteral& literal) { return literalIn(literal, copy); });
}

int InteractionSigns::encode(std::size_t node) {
  for (const std::uint32_t n : used_) variableOf_[n] = 0;
  used_.clear();
  stack_.clear();
  solver_ = std::make_unique<sat::Solver>();
  // Variable elimination would run again before every one of the many
  // small solves; on these cones it costs more than it saves.
  solver_->set("elim", 0);
  // The node's own AND has variables apart from its model value, which a
  // self-loop reads.
  variables_ = 2;
  for (int copy = 0; copy < 2; ++copy)
    addGate(1 + copy, network_.literalsBegin(node), network_.literalsEnd(node), copy);
  while (!stack_.empty()) {
    const std::uint32_t appended = stack_.back();
    stack_.pop_back();
    for (int copy = 0; copy < 2; ++copy)
      addGate(variableOf_[appended] + copy, network_.literalsBegin(appended), network_.literalsEnd(appended),
              copy);
  }
  return 1;
}

std::uint64_t InteractionSigns::randomWord() {
  // splitmix64: any fixed sequence does, the answers do not depend on it
  random_ += 0x9e3779b97f4a7c15ull;
  std::uint64_t z = random_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t InteractionSigns::evaluate(std::size_t node) {
  const auto literalValue = [this](results::AndNotLiteral literal) {
    return literal.complemented ? ~value_[literal.node] : value_[literal.node];
  };
  for (const std::uint32_t appended : cone_) {
    std::uint64_t v = ~std::uint64_t{0};
    for (const results::AndNotLiteral* l = network_.literalsBegin(appended);
         l != network_.literalsEnd(appended); ++l)
      v &= literalValue(*l);
    value_[appended] = v;
  }
  std::uint64_t v = ~std::uint64_t{0};
  for (const results::AndNotLiteral* l = network_.literalsBegin(node); l != network_.literalsEnd(node); ++l)
    v &= literalValue(*l);
  return network_.inverted[node] ? ~v : v;
}

void InteractionSigns::simulate(std::size_t node, const std::vector<ModelInput>& inputs) {
  // The appended nodes of the cone, each after those it reads.
  cone_.clear();
  ++stamp_;
  walk_.assign(1, {static_cast<std::uint32_t>(node), 0});
  while (!walk_.empty()) {
    auto& [at, next] = walk_.back();
    const results::AndNotLiteral* begin = network_.literalsBegin(at);
    if (begin + next == network_.literalsEnd(at)) {
      if (at != node) cone_.push_back(at);
      walk_.pop_back();
      continue;
    }
    const std::uint32_t read = begin[next++].node;
    if (read < network_.initialCount || seen_[read] == stamp_) continue;
    seen_[read] = stamp_;
    walk_.push_back({read, 0});  // `at` and `next` are not used again
  }
  // A model node's word holds what it stores: its value, complemented when
  // inverted.
  const auto store = [this](std::uint32_t input, std::uint64_t v) {
    value_[input] = network_.inverted[input] ? ~v : v;
  };
  for (const ModelInput& input : inputs) store(input.node, randomWord());
  shown_.assign(inputs.size(), 0);
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const std::uint64_t kept =
        network_.inverted[inputs[k].node] ? ~value_[inputs[k].node] : value_[inputs[k].node];
    store(inputs[k].node, 0);
    const std::uint64_t low = evaluate(node);
    store(inputs[k].node, ~std::uint64_t{0});
    const std::uint64_t high = evaluate(node);
    store(inputs[k].node, kept);
    if ((~low & high) != 0) shown_[k] |= kActivates;
    if ((low & ~high) != 0) shown_[k] |= kInhibits;
  }
}

const std::vector<Regulator>& InteractionSigns::of(std::size_t node) {
  regulators_.clear();
  const std::vector<ModelInput>& inputs = functions_.inputsOf(node);
  if (inputs.empty()) return regulators_;
  // Random states show most signs at once; the solver decides the rest.
  simulate(node, inputs);
  bool decided = true;
  for (std::size_t k = 0; k < inputs.size(); ++k)
    decided =
        decided && shown_[k] == (inputs[k].positive ? kActivates : 0) + (inputs[k].negative ? kInhibits : 0);
  if (decided) {
    for (std::size_t k = 0; k < inputs.size(); ++k) regulators_.push_back({inputs[k].node, shown_[k]});
    return regulators_;
  }
  const int value = encode(node);
  const int complement = network_.inverted[node] ? -1 : 1;  // the model value is the stored AND's complement
  // The switches: s -> (x_j in copy 0 <-> x_j in copy 1).
  std::vector<int>& switches = switches_;
  switches.clear();
  for (const ModelInput& input : inputs) {
    const int x = variableOf_[input.node];
    const int s = ++variables_;
    sat::addAgreeSwitch(*solver_, s, x, x + 1);
    switches.push_back(s);
  }
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const int x = variableOf_[inputs[k].node];
    std::uint8_t signs = shown_[k];
    for (const std::uint8_t sign : {kActivates, kInhibits}) {
      // The written function reads j without a NOT only: it cannot inhibit
      // through j (nor activate, with NOTs only).
      if (!(sign == kActivates ? inputs[k].positive : inputs[k].negative) || (signs & sign) != 0) continue;
      for (std::size_t other = 0; other < inputs.size(); ++other)
        if (other != k) solver_->assume(switches[other]);
      solver_->assume(-x);
      solver_->assume(x + 1);
      const int low = complement * value, high = complement * (value + 1);
      solver_->assume(sign == kActivates ? -low : low);
      solver_->assume(sign == kActivates ? high : -high);
      if (solver_->solve() == sat::kSatisfiable) signs |= sign;
    }
    if (signs != 0) regulators_.push_back({inputs[k].node, signs});
  }
  return regulators_;
}

}  // namespace exporting
