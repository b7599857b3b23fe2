// The Tseitin encoding behind `Gatekit check`: one incremental CaDiCaL solver
// holds every function of both sides as AND gates over shared variables, and
// miters ask whether two of them can differ. Gates are hashed by their
// operands and constants are folded while encoding, so functions built the
// same way on both sides become the same literal and need no search.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace CaDiCaL {
class Solver;
}

// A literal is a solver variable, negative when complemented (never 0).
class Cnf {
 public:
  Cnf();
  ~Cnf();
  Cnf(const Cnf&) = delete;
  Cnf& operator=(const Cnf&) = delete;

  static constexpr int kTrue = 1;
  static constexpr int kFalse = -1;

  int newVariable();
  int andOf(int a, int b);
  int orOf(int a, int b) { return -andOf(-a, -b); }

  // A new literal d with d -> (a != b): setting d asks for a difference.
  int differenceOf(int a, int b);

  // True when at least one of `candidates` can be true; the assignment found
  // is then readable through value() until the next call. Each call adds its
  // own switched clause and switches it off again afterwards.
  bool anyCanHold(const std::vector<int>& candidates);
  bool value(int literal) const;

 private:
  void clause(int a, int b);
  void clause(int a, int b, int c);

  std::unique_ptr<CaDiCaL::Solver> solver_;  // owned
  int variables_ = 0;
  int switchedOn_ = 0;  // the switch of the last satisfiable call, still on
  std::unordered_map<std::uint64_t, int> gates_;  // (smaller, larger operand) -> gate variable
};
