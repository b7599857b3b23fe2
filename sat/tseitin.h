// The clause forms that every encoding here is made of: an AND gate over
// any number of literals, and a switch that, when it holds, makes two
// literals agree or differ. Used by the check's miters, the interaction
// signs of the exports, the steady states and the trap spaces.
#pragma once

#include "sat/solver.h"

namespace sat {

// gate <-> the AND of the literals [begin, end), each mapped to a solver
// literal by `literalOf`; the empty AND holds true. The clauses go in as
// "gate -> each literal", then "all literals -> gate".
template <class Iterator, class LiteralOf>
void addAndGate(Solver& solver, int gate, Iterator begin, Iterator end, LiteralOf literalOf) {
  for (Iterator at = begin; at != end; ++at) solver.clause({-gate, literalOf(*at)});
  solver.add(gate);
  for (Iterator at = begin; at != end; ++at) solver.add(-literalOf(*at));
  solver.add(0);
}

// gate <-> a AND b.
inline void addAndGate(Solver& solver, int gate, int a, int b) {
  solver.clause({-gate, a});
  solver.clause({-gate, b});
  solver.clause({gate, -a, -b});
}

// on -> (a <-> b).
inline void addAgreeSwitch(Solver& solver, int on, int a, int b) {
  solver.clause({-on, -a, b});
  solver.clause({-on, a, -b});
}

// on -> (a != b).
inline void addDifferSwitch(Solver& solver, int on, int a, int b) {
  solver.clause({-on, a, b});
  solver.clause({-on, -a, -b});
}

}  // namespace sat
