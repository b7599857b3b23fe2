// The trap-space condition of a model as clauses over the atoms hit(i, v),
// "node i takes value v somewhere in the subspace": a set of atoms with at
// least one per node is a subspace, and the clauses hold for it (with the
// auxiliary atoms at their least values) exactly when it is a trap space.
// Used by the listing in trapspaces/trapspaces.cpp.
#pragma once

#include <atomic>
#include <cstddef>

#include <vector>

#include "model/model.h"
#include "sat/propagator.h"

namespace trapspaces {

// The solver variable of hit(node, value); the variables from
// 2 * nodeCount + 1 on are auxiliary.
inline int hitVariable(std::size_t node, int value) { return static_cast<int>(2 * node) + 1 + value; }

// Appends the clauses of every node to `clauses`, each ended by 0. Every
// clause but "hit(i, 0) or hit(i, 1)" has at most one positive literal, and
// the clauses with a positive hit(i, v) are all of those that node i's
// function makes. With `selfImage`, the converse goes to it alone: hit(i, v)
// only where f_i can be v, so that the subspaces left are the trap spaces
// that equal their image (each fixed node's function constant at its value,
// each free node's function not constant). Every minimal trap space is one:
// a free node whose function were constant could be fixed at that value,
// leaving a smaller trap space. Propagation then fixes what fixing a column
// forces on the others, as percolation does. Its auxiliary variables come
// after those of `clauses`, which know nothing of them. Returns false when
// `stop` was set before the encoding was complete.
bool addTrapSpaceClauses(std::vector<int>& clauses, const model::BooleanModel& model,
                         sat::Propagator* selfImage, const std::atomic<bool>* stop);

}  // namespace trapspaces
