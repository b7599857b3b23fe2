// The asynchronous attractors found trap spaces first (attractors/
// succession.cpp), and the exact saturation of attractors.cpp that it falls
// back on where its own proofs would take too much. findAttractors calls
// searchByTrapSpaces; only files of attractors/ include this header.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "attractors/attractors.h"

namespace attractors {

// Every asynchronous attractor (the first Settings::limit of the listing),
// into `result`, in the listing's order: each minimal trap space's as soon
// as that space is proven, through `hand` (the index of the first of them),
// the ones outside every minimal trap space at the end. The outcome and the
// progress are set on `result`; what a stop or a limit ends is thrown as
// attractors/listing.h's runGuarded expects.
void searchByTrapSpaces(const model::BooleanModel& model, const Settings& settings, Result& result,
                        const std::function<void(std::size_t first)>& hand);

// The saturation over the leaves of the percolation tree, restricted: the
// attractors in the minimal trap space `trap`, each told `trap`; or those
// outside every one of `traps` (all the minimal trap spaces), each told it
// lies outside. Appended to `result`; each opens a BDD session of its own.
// `work` bounds the BDD nodes that saturateOutside makes (0: no bound);
// past it, bdds::TableFull.
void saturateWithin(const model::BooleanModel& model, const Settings& settings, const Subspace& trap,
                    Result& result);
void saturateOutside(const model::BooleanModel& model, const Settings& settings,
                     const std::vector<Subspace>& traps, Result& result, std::uint64_t work = 0);

}  // namespace attractors
