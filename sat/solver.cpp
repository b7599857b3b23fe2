// The wrapper of CaDiCaL. The solver prints nothing (its messages would go to
// standard output, which carries the results), and learns of the stop token
// through its terminator, which it polls during a search.
#include "sat/solver.h"

#include <cadical.hpp>

#include "sat/propagator.h"

namespace sat {

class Solver::StopTerminator : public CaDiCaL::Terminator {
 public:
  explicit StopTerminator(const runtime::StopFlag* stop) : stop_(stop) {}
  bool terminate() override { return runtime::stopRequested(stop_); }

 private:
  const runtime::StopFlag* stop_;
};

Solver::Solver(const runtime::StopFlag* stop) : solver_(std::make_unique<CaDiCaL::Solver>()) {
  solver_->set("quiet", 1);
  if (stop != nullptr) {
    terminator_ = std::make_unique<StopTerminator>(stop);
    solver_->connect_terminator(terminator_.get());
  }
}

Solver::~Solver() {
  // A call that ran out of memory leaves the solver in the middle of a
  // search: it then takes no call but its deletion, which frees it all the
  // same.
  if (terminator_ != nullptr && (solver_->state() & CaDiCaL::VALID)) solver_->disconnect_terminator();
}

bool Solver::set(const char* option, int value) { return solver_->set(option, value); }

void Solver::add(int literal) {
  solver_->add(literal);
  if (copy_ != nullptr) copy_->add(literal);
}

void Solver::clause(std::initializer_list<int> literals) {
  for (const int literal : literals) add(literal);
  add(0);
}

void Solver::assume(int literal) { solver_->assume(literal); }

int Solver::solve() { return solver_->solve(); }

bool Solver::holds(int literal) const { return solver_->val(literal) > 0; }

bool Solver::failed(int literal) const { return solver_->failed(literal); }

int Solver::fixed(int literal) const { return solver_->fixed(literal); }

void Solver::freeze(int literal) { solver_->freeze(literal); }

void Solver::phase(int literal) { solver_->phase(literal); }

int Solver::variables() const { return solver_->vars(); }

}  // namespace sat
