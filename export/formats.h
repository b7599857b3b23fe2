// Every format that Gatekit exports to, in one table: its name (the value of
// --format) and its writers, one of the AND-NOT network and, where the format
// has one, one of the model form (--form model). The command lines of export
// and of every other command that exports read formats through this table
// (gatekit/options.cpp), and the commands write through writeExport, so a new
// format is one row here.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "model/name_map.h"
#include "results/tree_log.h"

namespace exporting {

enum class ExportForm : std::uint8_t { Network, Model };

// `map` has one row per model node of `network` (the caller has checked it).
using ExportWriter = void (*)(std::ostream& out, const results::AndNotNetwork& network,
                              const model::NameMap& map);

struct ExportFormat {
  const char* name;
  ExportWriter network;
  ExportWriter model;  // null when the format has no model form
};

// The format called `name`; null if there is none.
const ExportFormat* exportFormatNamed(std::string_view name);
// "network" or "model"; false for anything else.
bool exportFormFromName(std::string_view name, ExportForm& form);
// The names for a message, "bnet, sif, ... or sbml": of every format, or of
// those with a model form.
std::string exportFormatNames(ExportForm form);

// Writes `network` in `format` and `form` (a form the format has).
void writeExport(std::ostream& out, const ExportFormat& format, ExportForm form,
                 const results::AndNotNetwork& network, const model::NameMap& map);

}  // namespace exporting
