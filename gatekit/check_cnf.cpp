// The only file that includes the solver's header; the rest of Gatekit sees
// literals as ints.
#include "gatekit/check_cnf.h"

#include <cadical.hpp>

#include <cassert>
#include <utility>

// The first variable gets number 1, which is kTrue; the unit clause fixes it to true, and so
// kFalse, its negation, to false.
Cnf::Cnf() : solver_(std::make_unique<CaDiCaL::Solver>()) {
  const int t = newVariable();
  assert(t == kTrue);
  solver_->add(t);
  solver_->add(0);
}

// Defined here because destroying the solver needs its complete type, which the header only
// declares.
Cnf::~Cnf() = default;

int Cnf::newVariable() { return ++variables_; }

void Cnf::clause(int a, int b) {
  solver_->add(a);
  solver_->add(b);
  solver_->add(0);
}

void Cnf::clause(int a, int b, int c) {
  solver_->add(a);
  solver_->add(b);
  solver_->add(c);
  solver_->add(0);
}

int Cnf::andOf(int a, int b) {
  assert(a != 0 && b != 0);
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  if (a == -b || a == kFalse || b == kFalse) return kFalse;
  if (a == kTrue) return b;
  if (b == kTrue) return a;
  // Going through 32 unsigned bits keeps a negative `b` from spreading its sign over the upper
  // half, which holds `a`.
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                            static_cast<std::uint32_t>(b);
  const auto found = gates_.find(key);
  if (found != gates_.end()) return found->second;
  const int g = newVariable();
  clause(-g, a);
  clause(-g, b);
  clause(g, -a, -b);
  gates_.emplace(key, g);
  return g;
}

// Only d -> (a != b) is encoded: a false d says nothing about a and b.
int Cnf::differenceOf(int a, int b) {
  const int d = newVariable();
  clause(-d, a, b);
  clause(-d, -a, -b);
  return d;
}

bool Cnf::anyCanHold(const std::vector<int>& candidates) {
  // The last switch is turned off only now, because adding clauses earlier would have ended the
  // assignment that value() reads.
  if (switchedOn_ != 0) {
    solver_->add(-switchedOn_);
    solver_->add(0);
    switchedOn_ = 0;
  }
  if (candidates.empty()) return false;
  const int on = newVariable();
  solver_->add(-on);
  for (const int d : candidates) solver_->add(d);
  solver_->add(0);
  solver_->assume(on);
  // every variable is declared, so that value() may ask about any of them
  solver_->reserve(variables_);
  const int result = solver_->solve();
  assert(result == 10 || result == 20);
  if (result == 10) {
    switchedOn_ = on;
    return true;
  }
  // No assignment to keep here, so the switch goes off at once and its clause stays satisfied.
  solver_->add(-on);
  solver_->add(0);
  return false;
}

bool Cnf::value(int literal) const { return solver_->val(literal) > 0; }
