// The model form of an AND-NOT network, which `Gatekit export --form model`
// writes: exactly the model's nodes, under their model names, each with the
// model's own function, the appended nodes inlined as nested AND and NOT
// terms (export/model_function.h). A simulator reading it gets the model's
// synchronous and asynchronous dynamics; the pictures show the interactions
// between the model's nodes. The SBML-qual model form is in
// export/sbml_writer.h.
#pragma once

#include <iosfwd>

#include "model/name_map.h"
#include "results/tree_log.h"

namespace exporting {

// `map` has one row per model node of `network` (the caller has checked it).
// .bnet: "name, function" in model order, with NOTs on literals only and
// n-ary ANDs and ORs, each parenthesised below the top; a node without
// inputs is 1 or 0.
void writeBnetModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map);
// SIF: "source TAB activates|inhibits TAB target" for every regulator of
// every model node (export/interaction_signs.h), in model order of the
// targets; a dual regulator has both lines, activates first.
void writeSifModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map);
// Graphviz DOT: the signed interaction graph, one node per model node (a
// double ellipse for a model input) and one edge j -> k for every regulator j
// of k, drawn as an activation, an inhibition or, when dual, both.
void writeDotModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map);

}  // namespace exporting
