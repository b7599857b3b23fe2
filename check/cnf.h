// The encoding behind `Gatekit check`: every function of both sides becomes
// a literal of one AND graph (sat/and_graph.h) over shared variables, built
// with structural hashing and constant folding, so that functions built the same way on both
// sides become the same literal and need no search. The miters that remain
// go to CaDiCaL in batches: each batch is a fresh solver that holds only the
// Tseitin clauses of its miters' cones, so that a million miters cost a
// thousand small solves instead of one search over the whole network.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "sat/and_graph.h"
#include "sat/solver.h"

namespace check {

// A literal is a variable, negative when complemented (never 0).
class Cnf {
 public:
  Cnf();
  ~Cnf();
  Cnf(const Cnf&) = delete;
  Cnf& operator=(const Cnf&) = delete;

  static constexpr int kTrue = 1;
  static constexpr int kFalse = -1;

  int newVariable();
  // The variable of a free input, made on first use: the same name always
  // gives the same variable.
  int variableNamed(const std::string& name);
  int andOf(int a, int b);
  int orOf(int a, int b) { return -andOf(-a, -b); }

  // Starts a batch in a fresh solver (ending the one before).
  void beginBatch();
  // Adds the miter of a and b to the batch: a switch d with d -> (a != b).
  // Returns the switch, a literal of the batch's solver only.
  int miterOf(int a, int b);
  // True when at least one of `switches` (of this batch) can be set, that is
  // when one of their miters can differ. The assignment found is readable
  // through holds() and value() until the next call.
  bool anyCanHold(const std::vector<int>& switches);
  bool holds(int switchLiteral) const;
  // A literal of the graph in the last assignment; a variable outside the
  // batch's cones does not matter to any of its miters and reads false.
  bool value(int literal) const;

 private:
  std::unordered_map<std::string, int> named_;  // free inputs by name
  struct Gate {
    int left = 0;  // 0 for a variable that is no gate
    int right = 0;
  };
  // A gate's operands, the smaller first, as the batches map them.
  Gate gateOf(int variable) const;
  int solverLiteral(int literal);  // maps the cone of `literal` into the batch

  sat::AndGraph graph_;
  std::unique_ptr<sat::Solver> solver_;  // the batch's solver; owned
  std::vector<int> mapped_;              // by variable: its variable in the batch, 0 if none
  std::vector<int> touched_;             // variables mapped in this batch
  std::vector<int> stack_;               // scratch of solverLiteral
  int solverVariables_ = 0;
  int switchedOn_ = 0;  // the switch of the last satisfiable call, still on
};

}  // namespace check
