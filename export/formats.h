// The export formats by name, in one table that the commands read options
// against and dispatch through: adding a format is one row here.
#pragma once

#include <iosfwd>
#include <string>

#include "model/name_map.h"
#include "results/tree_log.h"

struct ExportFormat {
  const char* name;  // as given to --format
  // `map` has one row per model node of `network` (the caller has checked it).
  void (*write)(std::ostream& out, const AndNotNetwork& network, const NameMap& map);
};

// The format named `name`, or nullptr.
const ExportFormat* exportFormatNamed(const std::string& name);
// The names for a message: "bnet, sif, dot, aag or aig".
std::string exportFormatChoices();
