// The SBML-qual form of an AND-NOT network that `Gatekit export --format sbml`
// writes: an SBML Level 3 Version 1 document with the qual package, one
// Boolean qualitative species per node of the network, named as the bnet
// export names them (exportNames), and one transition per node whose function
// term is the node's AND of literals as MathML (<and/>, <not/> over <eq/>).
// Gatekit import reads it back as the same network.
#pragma once

#include <iosfwd>

#include "export/network_writers.h"
#include "results/tree_log.h"

void writeSbml(std::ostream& out, const AndNotNetwork& network, const ExportNames& names);
