// The steady states of a network as BDDs (BuDDy) over the variables of its
// cut (fixpoints/cut.h): every node that is not cut is a BDD of those
// variables, and a steady state is an assignment of them under which every
// cut node's AND gives its own value back. Shared by counting and the BDD
// listing; only files of fixpoints/ include it.
#pragma once

#include <bdd.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "bdds/functions.h"
#include "bdds/session.h"
#include "fixpoints/cut.h"
#include "fixpoints/network.h"
#include "fixpoints/stop.h"

namespace fixpoints {

// The BDD session (bdds/session.h) of the steady states: its node table
// never holds more than `nodeLimit` nodes, nor more than a limit on the
// address space leaves room for, and it makes at most kWorkPerNode times as
// many nodes in all (which bounds the time too, until the caller lifts it);
// past either an operation throws BddLimit, and the session must then end.
// The constructor waits for the package's turn (throwing Stopped when `stop`
// is set meanwhile), and every garbage collection throws Stopped once
// `stop` is set.
constexpr int kWorkPerNode = 8;
using BddLimit = bdds::TableFull;
bdds::SessionOptions cutSession(int variables, int nodeLimit, const StopFlag* stop);

// The BDDs of a network over a complete cut. Variable k of the package is
// cut.cutNodes[k]. Needs a session of cutSession(cut.cutNodes.size(), ...).
struct CutBdds {
  CutBdds(const Network& network, const CycleCut& cut);
  // Node -> the BDD of the value it stores (for every node, cut or not).
  std::vector<bdd> stored;
  // One per cut node that is not a free input: its variable equals its AND.
  std::vector<bdd> conditions;
  std::vector<int> heads;  // the variable of each condition's own node
};

// Reorders cut.cutNodes so that the variables each condition reads lie close
// together (placeTogether), as a first build of the conditions in a package
// of its own shows them. Call it while this thread holds no package.
void placeForConditions(const Network& network, CycleCut& cut, int nodeLimit, const StopFlag* stop = nullptr);

// The conditions with their variables placed as placeForConditions places
// them, in the running package (with kWorkPerNode's allowance). When their
// first build made `rebuildBelow` nodes or more, and more than BuDDy's
// reordering spends before it starts (bdds::reorderSetupSteps), BuDDy then
// moves the variables to their places, which costs less than a second
// build: variable
// k stays cut.cutNodes[k] but sits on the level placeTogether gives it, and
// the conditions come in the order of their own variable's level.
// Otherwise they are built again with cut.cutNodes reordered, as
// placeForConditions would, and variable k is on level k.
std::vector<bdd> placedConditions(const Network& network, CycleCut& cut, const bdds::Session& session,
                                  std::uint64_t rebuildBelow);

// The conjunction of `conditions`, taken in an order that adds few new
// variables at each step; false when it grows past `budget` nodes.
// Adds the size of every step to `work`; throws Stopped once `stop` is set.
bool conjoinWithin(const std::vector<bdd>& conditions, int budget, bdd& all, std::uint64_t& work,
                   const StopFlag* stop);

}  // namespace fixpoints
