// The AND graph and its batches of miters; the rest of the check sees
// literals as ints. The gate table is open addressing with linear probing:
// a million-node network makes millions of gates, and a node-based map
// spends most of the check's time in the allocator.
#include "check/cnf.h"

#include <cassert>
#include <cstdlib>
#include <utility>

#include "sat/tseitin.h"

namespace check {

namespace {

std::uint64_t keyOf(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

std::size_t slotOf(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
}

}  // namespace

Cnf::Cnf() : gates_(1), table_(1 << 16) {
  const int t = newVariable();
  assert(t == kTrue);
  (void)t;
}

Cnf::~Cnf() = default;

int Cnf::newVariable() {
  gates_.emplace_back();
  return static_cast<int>(gates_.size() - 1);
}

int Cnf::variableNamed(const std::string& name) {
  const auto found = named_.find(name);
  if (found != named_.end()) return found->second;
  const int v = newVariable();
  named_.emplace(name, v);
  return v;
}

void Cnf::growTable() {
  std::vector<Slot> old(table_.size() * 2);
  old.swap(table_);
  const std::size_t mask = table_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.key == 0) continue;
    std::size_t at = slotOf(slot.key, mask);
    while (table_[at].key != 0) at = (at + 1) & mask;
    table_[at] = slot;
  }
}

int Cnf::andOf(int a, int b) {
  assert(a != 0 && b != 0);
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  if (a == -b || a == kFalse || b == kFalse) return kFalse;
  if (a == kTrue) return b;
  if (b == kTrue) return a;
  if (2 * (used_ + 1) > table_.size()) growTable();
  const std::uint64_t key = keyOf(a, b);  // never 0: both operands are non-zero
  const std::size_t mask = table_.size() - 1;
  std::size_t at = slotOf(key, mask);
  for (; table_[at].key != 0; at = (at + 1) & mask)
    if (table_[at].key == key) return table_[at].gate;
  const int g = newVariable();
  gates_[static_cast<std::size_t>(g)] = {a, b};
  table_[at] = {key, g};
  ++used_;
  return g;
}

void Cnf::beginBatch() {
  for (const int v : touched_) mapped_[static_cast<std::size_t>(v)] = 0;
  touched_.clear();
  mapped_.resize(gates_.size(), 0);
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
    const Gate gate = gates_[at];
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
