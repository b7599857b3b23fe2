// Appended gates that compute the same AND, written once: the network-form
// exports (bnet, SIF, DOT, SBML-qual) write the network that shareGates
// returns, as the AIGER export's structural hashing does for its gates.
// Called through the export format table (export/formats.cpp).
#pragma once

#include "results/tree_log.h"

namespace exporting {

// Two appended nodes are one gate when their literals, with every appended
// node read through the gate that stands for it, are the same set (order and
// repeats aside); the gate is written as its lowest-numbered node, with that
// node's literals and inversion. Model nodes stay as they are. The nodes
// written are numbered densely after the model nodes, in their order in
// `network`. Returns `network` itself when no two appended nodes are one
// gate, and otherwise `shared`, filled with the network of shared gates.
const results::AndNotNetwork& shareGates(const results::AndNotNetwork& network,
                                         results::AndNotNetwork& shared);

}  // namespace exporting
