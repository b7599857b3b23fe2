// The synchronous search of findAttractors, in synchronous.cpp: the fixed
// points and the cycles of the deterministic state graph, each once, in the
// order of their smallest states. Only files of attractors/ include it.
#pragma once

#include "attractors/attractors.h"

namespace attractors {

// findAttractors under Sync (Settings::proven and Settings::progress as
// there).
Result findSyncAttractors(const model::BooleanModel& model, const Settings& settings);

}  // namespace attractors
