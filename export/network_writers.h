// The readable forms of an AND-NOT network that `Gatekit export` writes:
// .bnet (the functions), SIF (the signed edges) and Graphviz DOT (a picture).
// All three name the nodes alike, through exportNames.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/name_map.h"
#include "results/tree_log.h"

namespace exporting {

// Node names for the export: a model node keeps its model name, an inverted
// model node is named invertedPrefix + name, an appended node k (its number in
// the network) appendedPrefix + k, and an inverted appended node
// invertedPrefix + appendedPrefix + k. The prefixes are "not_" and "aux_",
// with more underscores as long as a generated name would equal a model name
// or another generated name.
struct ExportNames {
  std::vector<std::string> names;  // node index -> name in the export
  std::string invertedPrefix;
  std::string appendedPrefix;
};

// `map` has one row per model node of `network` (the caller has checked it).
ExportNames exportNames(const model::NameMap& map, const results::AndNotNetwork& network);

void writeBnet(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names);
void writeSif(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names);
void writeDot(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names,
              const model::NameMap& map);

}  // namespace exporting
