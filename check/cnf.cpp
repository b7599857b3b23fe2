// The check's literals over the shared AND graph, and its batches of
// miters; the rest of the check sees literals as ints.
#include "check/cnf.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "sat/tseitin.h"

namespace check {

namespace {

// A literal of the check (a variable, negative when complemented; variable 1
// is the constant true) as a literal of the AND graph, whose variable 0 is
// the constant, and back: check variable v is graph variable v - 1.
std::uint32_t graphLiteral(int literal) {
  const std::uint32_t variable = static_cast<std::uint32_t>(std::abs(literal)) - 1;
  const bool complemented = (literal < 0) != (variable == 0);  // graph literal 1 is true
  return 2 * variable + (complemented ? 1u : 0u);
}

int checkLiteral(std::uint32_t literal) {
  const int variable = static_cast<int>(literal / 2) + 1;
  const bool complemented = ((literal & 1u) != 0) != (variable == Cnf::kTrue);
  return complemented ? -variable : variable;
}

}  // namespace

Cnf::Cnf() { static_assert(Cnf::kTrue == 1, "the constant is the graph's variable 0"); }

Cnf::~Cnf() = default;

int Cnf::newVariable() { return checkLiteral(graph_.newInput()); }

int Cnf::variableNamed(const std::string& name) {
  const auto found = named_.find(name);
  if (found != named_.end()) return found->second;
  const int v = newVariable();
  named_.emplace(name, v);
  return v;
}

int Cnf::andOf(int a, int b) {
  assert(a != 0 && b != 0);
  return checkLiteral(graph_.andOf(graphLiteral(a), graphLiteral(b)));
}

Cnf::Gate Cnf::gateOf(int variable) const {
  const std::uint32_t at = static_cast<std::uint32_t>(variable) - 1;
  if (variable == kTrue || !graph_.isGate(at)) return {};
  const int a = checkLiteral(graph_.larger(at)), b = checkLiteral(graph_.smaller(at));
  return a < b ? Gate{a, b} : Gate{b, a};
}

void Cnf::beginBatch() {
  for (const int v : touched_) mapped_[static_cast<std::size_t>(v)] = 0;
  touched_.clear();
  mapped_.resize(graph_.variableCount() + 1, 0);
  solver_ = std::make_unique<sat::Solver>();
  solverVariables_ = 0;
  switchedOn_ = 0;
}

// A gate's clauses go in once its operands are mapped: a variable is pushed,
// then its operands above it; it is mapped when it comes back to the top.
// Without recursion: a cone can be as deep as the longest chain of gates.
int Cnf::solverLiteral(int literal) {
  const auto mappedOf = [&](int l) {
    const int v = mapped_[static_cast<std::size_t>(std::abs(l))];
    return l < 0 ? -v : v;
  };
  stack_.push_back(std::abs(literal));
  while (!stack_.empty()) {
    const int v = stack_.back();
    const std::size_t at = static_cast<std::size_t>(v);
    assert(at < mapped_.size());
    if (mapped_[at] != 0) {
      stack_.pop_back();
      continue;
    }
    const Gate gate = gateOf(v);
    if (gate.left != 0) {
      const bool leftReady = mapped_[static_cast<std::size_t>(std::abs(gate.left))] != 0;
      const bool rightReady = mapped_[static_cast<std::size_t>(std::abs(gate.right))] != 0;
      if (!leftReady || !rightReady) {
        if (!leftReady) stack_.push_back(std::abs(gate.left));
        if (!rightReady) stack_.push_back(std::abs(gate.right));
        continue;
      }
    }
    stack_.pop_back();
    const int s = ++solverVariables_;
    mapped_[at] = s;
    touched_.push_back(v);
    if (v == kTrue) {
      solver_->add(s);
      solver_->add(0);
    } else if (gate.left != 0) {
      sat::addAndGate(*solver_, s, mappedOf(gate.left), mappedOf(gate.right));
    }
  }
  return mappedOf(literal);
}

int Cnf::miterOf(int a, int b) {
  assert(solver_ != nullptr);
  const int sa = solverLiteral(a);
  const int sb = solverLiteral(b);
  const int d = ++solverVariables_;
  sat::addDifferSwitch(*solver_, d, sa, sb);
  return d;
}

bool Cnf::anyCanHold(const std::vector<int>& switches) {
  assert(solver_ != nullptr);
  if (switchedOn_ != 0) {
    solver_->add(-switchedOn_);
    solver_->add(0);
    switchedOn_ = 0;
  }
  if (switches.empty()) return false;
  const int on = ++solverVariables_;
  solver_->add(-on);
  for (const int d : switches) solver_->add(d);
  solver_->add(0);
  solver_->assume(on);
  const int result = solver_->solve();
  assert(result == sat::kSatisfiable || result == sat::kUnsatisfiable);
  if (result != sat::kSatisfiable) return false;
  switchedOn_ = on;
  return true;
}

bool Cnf::holds(int switchLiteral) const { return solver_->holds(switchLiteral); }

bool Cnf::value(int literal) const {
  const int v = mapped_[static_cast<std::size_t>(std::abs(literal))];
  if (v == 0) return false != (literal < 0);
  const bool positive = solver_->holds(v);
  return literal < 0 ? !positive : positive;
}

}  // namespace check
