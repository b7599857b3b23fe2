// The SBML-qual forms that `Gatekit export --format sbml` writes: an SBML
// Level 3 Version 1 document with the qual package, one Boolean qualitative
// species per node and one transition per node whose function term is the
// node's function as MathML (<and/>, <not/> over <eq/>), listing every node
// it reads as an input signed positive, negative or dual. Gatekit import
// reads either back as the network it describes.
#pragma once

#include <iosfwd>

#include "export/network_writers.h"
#include "model/name_map.h"
#include "results/tree_log.h"

namespace exporting {

// The AND-NOT network: a species per node of the network, named as the bnet
// export names them (exportNames); the function is the node's AND.
void writeSbml(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names);

// The model form (export/model_writers.h): a species per model node, named by
// `map`, whose function is the model's, the appended nodes inlined.
void writeSbmlModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map);

}  // namespace exporting
