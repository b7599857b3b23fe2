// The exact interaction signs. One node's function becomes CNF twice over
// (Tseitin clauses for the AND of the node and of every appended node in its
// cone, one copy per side), with a switch per model input that, when
// assumed, makes both copies read the same value of that input. Asking
// whether j activates i assumes every switch but j's, x_j = 0 on one side and
// 1 on the other, and f_i = 0 and 1 respectively. Each node gets a fresh
// solver that holds only its own cone, so that a large model costs many
// small solves instead of one search over everything.
#include "export/interaction_signs.h"

#include <cadical.hpp>

InteractionSigns::InteractionSigns(const AndNotNetwork& network)
    : network_(network), functions_(network), variableOf_(network.nodeCount(), 0) {}

InteractionSigns::~InteractionSigns() = default;

int InteractionSigns::literalIn(AndNotLiteral literal, int copy) const {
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

void InteractionSigns::addGate(int gate, const AndNotLiteral* begin, const AndNotLiteral* end, int copy) {
  for (const AndNotLiteral* literal = begin; literal != end; ++literal) giveVariables(literal->node);
  // gate -> every literal; all literals -> gate (the empty AND holds true)
  for (const AndNotLiteral* literal = begin; literal != end; ++literal) {
    solver_->add(-gate);
    solver_->add(literalIn(*literal, copy));
    solver_->add(0);
  }
  solver_->add(gate);
  for (const AndNotLiteral* literal = begin; literal != end; ++literal)
    solver_->add(-literalIn(*literal, copy));
  solver_->add(0);
}

int InteractionSigns::encode(std::size_t node) {
  for (const std::uint32_t n : used_) variableOf_[n] = 0;
  used_.clear();
  stack_.clear();
  solver_ = std::make_unique<CaDiCaL::Solver>();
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

const std::vector<Regulator>& InteractionSigns::of(std::size_t node) {
  regulators_.clear();
  const std::vector<ModelInput>& inputs = functions_.inputsOf(node);
  if (inputs.empty()) return regulators_;
  const int value = encode(node);
  const int complement = network_.inverted[node] ? -1 : 1;  // the model value is the stored AND's complement
  // The switches: s -> (x_j in copy 0 <-> x_j in copy 1).
  std::vector<int>& switches = switches_;
  switches.clear();
  for (const ModelInput& input : inputs) {
    const int x = variableOf_[input.node];
    const int s = ++variables_;
    solver_->add(-s);
    solver_->add(-x);
    solver_->add(x + 1);
    solver_->add(0);
    solver_->add(-s);
    solver_->add(x);
    solver_->add(-(x + 1));
    solver_->add(0);
    switches.push_back(s);
  }
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const int x = variableOf_[inputs[k].node];
    std::uint8_t signs = 0;
    for (const std::uint8_t sign : {kActivates, kInhibits}) {
      // The written function reads j without a NOT only: it cannot inhibit
      // through j (nor activate, with NOTs only).
      if (!(sign == kActivates ? inputs[k].positive : inputs[k].negative)) continue;
      for (std::size_t other = 0; other < inputs.size(); ++other)
        if (other != k) solver_->assume(switches[other]);
      solver_->assume(-x);
      solver_->assume(x + 1);
      const int low = complement * value, high = complement * (value + 1);
      solver_->assume(sign == kActivates ? -low : low);
      solver_->assume(sign == kActivates ? high : -high);
      if (solver_->solve() == 10) signs |= sign;
    }
    if (signs != 0) regulators_.push_back({inputs[k].node, signs});
  }
  return regulators_;
}
