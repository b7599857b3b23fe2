// The synchronous search of findAttractors, in synchronous.cpp: the fixed
// points and the cycles of the deterministic state graph, each once, in the
// order of their smallest states. Only files of attractors/ include it.
#pragma once

#include "attractors/attractors.h"

namespace attractors {

// How each leaf of the tree of trap spaces is searched: by SAT over chains
// of predecessors (the default), or by backward BDD search of the basins
// of the cycles found, the earlier method, which the tests compare with.
enum class SyncLeaves { Sat, Basins };

// findAttractors under Sync (Settings::proven and Settings::progress as
// there).
Result findSyncAttractors(const model::BooleanModel& model, const Settings& settings,
                          SyncLeaves leaves = SyncLeaves::Sat);

}  // namespace attractors
