// The SAT solver as the analyses, the check and the exports use it: add
// clauses, assume, solve, read values, with the solver silent and a stop
// token that ends a call early. Wraps CaDiCaL, whose header no other file
// includes. Literals are non-zero ints, negative when complemented.
#pragma once

#include <initializer_list>
#include <memory>

#include "runtime/stop.h"

namespace CaDiCaL {
class Solver;
}

namespace sat {

class Propagator;

// The answers of solve().
constexpr int kSatisfiable = 10;
constexpr int kUnsatisfiable = 20;
constexpr int kStopped = 0;  // the stop token was set during the call

class Solver {
 public:
  // `stop` (may be null) ends a call once set; the solver owns nothing of it.
  explicit Solver(const runtime::StopFlag* stop = nullptr);
  // Safe after a std::bad_alloc out of any call: a solver left in the middle
  // of a search takes nothing but its deletion then.
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // Sets one of the solver's options by name; false when it has none such.
  bool set(const char* option, int value);

  // One literal of the clause being added, 0 to end it.
  void add(int literal);
  // Every clause added from now on goes to `propagator` too (null: no
  // more); the solver owns nothing of it.
  void copyClausesTo(Propagator* propagator) { copy_ = propagator; }
  void clause(std::initializer_list<int> literals);
  void assume(int literal);
  // kSatisfiable, kUnsatisfiable or kStopped; the assumptions hold for this
  // call only.
  int solve();

  // After kSatisfiable: the literal's value (true or false) in the model.
  bool holds(int literal) const;
  // After kUnsatisfiable: the assumption took part in the refutation.
  bool failed(int literal) const;
  // 1 when the clauses imply the literal, -1 when they imply its negation,
  // 0 when the solver has not shown either at its top level.
  int fixed(int literal) const;

  // Keeps the variable out of eliminations, so that assumptions and clauses
  // added later may use it.
  void freeze(int literal);
  // The value the search tries first for the variable.
  void phase(int literal);
  // The largest variable that a clause or an assumption has used so far.
  int variables() const;

 private:
  class StopTerminator;
  std::unique_ptr<StopTerminator> terminator_;  // owned; connected while a stop token is given
  std::unique_ptr<CaDiCaL::Solver> solver_;     // owned
  Propagator* copy_ = nullptr;
};

}  // namespace sat
