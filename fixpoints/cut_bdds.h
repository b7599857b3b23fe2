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

#include "bdds/package.h"
#include "bdds/turn.h"
#include "fixpoints/cut.h"
#include "fixpoints/network.h"
#include "fixpoints/stop.h"

namespace fixpoints {

// BuDDy's package (bdds/package.h) for the steady states: its node table
// never holds more than `nodeLimit` nodes, nor more than a limit on the
// address space leaves room for, and with `boundWork` it makes at most
// kWorkPerNode times as many nodes in all (which bounds the time too); past
// either an operation throws BddLimit, and the package must then be shut
// down. One thread at a time holds the package: the constructor waits for
// its turn (throwing Stopped when `stop` is set meanwhile), and while it
// runs, every garbage collection throws Stopped once `stop` is set.
constexpr int kWorkPerNode = 8;
using BddLimit = bdds::TableFull;
class BddPackage {
 public:
  BddPackage(int variables, int nodeLimit, bool boundWork, const StopFlag* stop = nullptr);
  ~BddPackage();
  // From now on the package may make any number of nodes.
  void lift();

 private:
  // Taken before the package starts, given back after it is shut down.
  struct Turn {
    explicit Turn(const StopFlag* stop);  // throws Stopped when `stop` ends the wait
    bdds::Turn turn;
  };
  Turn turn_;
  bdds::Package package_;
};

// The variables that `f` tests.
std::vector<int> supportOf(const bdd& f);

// The BDDs of a network over a complete cut. Variable k of the package is
// cut.cutNodes[k]. Needs a BddPackage with cut.cutNodes.size() variables.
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
// first build made `rebuildBelow` nodes or more, BuDDy then moves the
// variables to their places, which costs less than a second build: variable
// k stays cut.cutNodes[k] but sits on the level placeTogether gives it, and
// the conditions come in the order of their own variable's level.
// Otherwise they are built again with cut.cutNodes reordered, as
// placeForConditions would, and variable k is on level k.
std::vector<bdd> placedConditions(const Network& network, CycleCut& cut, std::uint64_t rebuildBelow);

// The conjunction of `conditions`, taken in an order that adds few new
// variables at each step; false when it grows past `budget` nodes.
// Adds the size of every step to `work`.
bool conjoinWithin(const std::vector<bdd>& conditions, int budget, bdd& all, std::uint64_t& work);

}  // namespace fixpoints
