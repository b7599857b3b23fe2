// A solver for searches that ask many questions under one long, shared run of
// assumptions: a depth-first search over columns assumes its whole prefix in
// every call, and CaDiCaL propagates all of it again each time, so a call on a
// model of a thousand nodes costs a thousand decisions whatever is asked
// below them. Once consecutive calls share a long first part of their
// assumptions, that part is taken as given: a second solver holds only the
// clauses that it leaves open (shortened by what it and unit propagation
// fix), and the calls that start with it go there. Used by the trap-space
// listing (trapspaces/trapspaces.cpp); the interface is sat::Solver's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/stop.h"
#include "sat/propagator.h"
#include "sat/solver.h"

namespace sat {

class PrefixSolver {
 public:
  // Parts shorter than `shortestShared` literals are not taken as given: on
  // a small model a call costs less than building the second solver.
  static constexpr std::size_t kShortestShared = 256;
  explicit PrefixSolver(const runtime::StopFlag* stop = nullptr,
                        std::size_t shortestShared = kShortestShared);
  PrefixSolver(const PrefixSolver&) = delete;
  PrefixSolver& operator=(const PrefixSolver&) = delete;

  // As sat::Solver's; options, freezes and phases hold for both solvers.
  bool set(const char* option, int value);
  void add(int literal);
  void copyClausesTo(Propagator* propagator) { copy_ = propagator; }
  void clause(std::initializer_list<int> literals);
  void assume(int literal) { assumptions_.push_back(literal); }
  int solve();
  bool holds(int literal) const;
  // After kUnsatisfiable: the assumption took part in the refutation. Every
  // assumption of the part taken as given counts as taking part, which
  // still makes a refutation (the second solver knows nothing finer).
  bool failed(int literal) const;
  void freeze(int literal);
  void phase(int literal);
  int variables() const;

 private:
  // Where the last call went.
  enum class Route { Main, Shared, SharedConflict };

  bool startsWithShared() const;
  void maybeShare();
  void buildShared(std::size_t length);
  void addToShared(const std::vector<int>& clause);
  int valueInShared(int literal) const;
  // Gives the clauses from clauses_[given] on to the solver or propagator.
  void catchUp(Solver& solver, std::size_t& given);
  void catchUp(Propagator& propagator, std::size_t& given);

  const runtime::StopFlag* stop_;
  const std::size_t shortestShared_;
  Solver main_;
  Propagator* copy_ = nullptr;

  // Every clause added, one after the other, each ended by 0; and the
  // clauses again on a propagator that fixes what the shared part implies.
  std::vector<int> clauses_;
  std::vector<int> pending_;
  int largest_ = 0;  // the largest variable of a clause
  Propagator implied_;
  std::size_t mainGiven_ = 0, impliedGiven_ = 0;  // what main_ and implied_ have of clauses_
  std::vector<std::pair<std::string, int>> options_;
  std::vector<int> frozen_, phases_;

  std::vector<int> assumptions_;  // of the call being made
  std::vector<int> last_;         // of the call before
  std::size_t callsSinceBuild_ = 0;
  std::size_t built_ = 0;          // second solvers built so far
  std::size_t credit_ = 0;         // what the calls below the parts saved, in literals read
  std::size_t lowest_ = SIZE_MAX;  // the shortest run shared by two calls of the last few

  // The shared part, the values it and propagation fix (by variable: 1, -1
  // or 0), and the solver of what it leaves open (owned; null: none yet).
  std::vector<int> shared_;
  std::vector<signed char> fixedByShared_;
  std::vector<char> inShared_;  // by variable: assumed in the shared part
  std::unique_ptr<Solver> rest_;
  bool restInConflict_ = false;  // the shared part contradicts the clauses
  Route route_ = Route::Main;
  std::vector<int> sharedFailed_;  // SharedConflict: assumptions of the call found false by the shared part
};

}  // namespace sat
