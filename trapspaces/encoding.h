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

namespace trapspaces {

// The solver variable of hit(node, value); the variables from
// 2 * nodeCount + 1 on are auxiliary.
inline int hitVariable(std::size_t node, int value) { return static_cast<int>(2 * node) + 1 + value; }

// Appends the clauses of every node to `clauses`, each ended by 0. Every
// clause but "hit(i, 0) or hit(i, 1)" has at most one positive literal, and
// the clauses with a positive hit(i, v) are all of those that node i's
// function makes. Returns false when `stop` was set before the encoding was
// complete.
bool addTrapSpaceClauses(std::vector<int>& clauses, const model::BooleanModel& model,
                         const std::atomic<bool>* stop);

}  // namespace trapspaces
