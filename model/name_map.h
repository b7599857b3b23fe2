// The name map that `Gatekit import` writes next to Gatewright's input and
// that `Gatekit export` reads back: one row per node of the input network,
// giving its model name and whether the model defines it or it is a free
// input. A tab-separated text with the header "node<TAB>name<TAB>kind".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/model.h"
#include "reading/read_failure.h"

namespace model {

struct NameMap {
  std::vector<std::string> names;  // node index -> model name
  std::vector<bool> freeInput;     // node index -> kind "input" (true) or "defined"/"constant"
  // node index -> what an SBML-qual model said of it: kind "constant" for a
  // constant species, and the label and compartment columns; empty when
  // the map has neither.
  std::vector<SbmlNote> sbmlNotes = {};
};

// The header "node TAB name TAB kind", and a row per node. A model read from
// SBML-qual writes kind "constant" for a constant species, and when some
// species has a label or a compartment, the header and every row have two
// more columns, "label" and "compartment".
void writeNameMap(std::ostream& out, const BooleanModel& model);

// Whether `name` is a name that the map (and every model format) holds:
// letters, digits and '_', not starting with a digit.
bool isNodeName(const std::string& name);
// Whether .bnet and BooleanNet read `name` as a constant rather than a node:
// true or false, in any case.
bool readsAsConstant(const std::string& name);

// Reads a map; rows must number the nodes 1, 2, ... in order and the names
// must be distinct identifiers. The failure's file is left for the caller to
// name. The caller owns `map` and `failure`.
[[nodiscard]] bool readNameMap(std::istream& in, NameMap& map, reading::ReadFailure& failure);

}  // namespace model
