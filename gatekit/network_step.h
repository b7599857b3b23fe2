// The network step that convert, fixpoints and the Python module share:
// a model's AND-NOT network built in this process, and its export. Each
// step writes its messages on `err` and returns a StepOutcome
// (gatekit/exit_status.h).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "gatekit/exit_status.h"
#include "gatekit/options.h"
#include "model/model.h"
#include "model/name_map.h"
#include "reading/text_file.h"
#include "results/tree_log.h"

namespace gatekit {

// The AND-NOT network of `input` (Gatewright's input, as import writes it):
// the builder runs in this process, `report` and `log` receive its outputs,
// and export's strict readers read them back into `network`, so that every
// command sees the same network that the three commands in a row would.
// Anything the builder or the readers turn away is Failure::BuildFailed.
StepOutcome buildNetwork(std::string_view input, reading::TextFile& report, reading::TextFile& log,
                         results::AndNotNetwork& network, std::ostream& err);
// The same for a model, when the texts between are not wanted.
StepOutcome buildNetwork(const model::BooleanModel& model, results::AndNotNetwork& network,
                         std::ostream& err);

// The name map of a model, as export reads it back from the written map.
model::NameMap nameMapOf(const model::BooleanModel& model);

// Checks `map` (read from `mapName`) against `network` and writes the
// network in the format and form of `choice` on `out`; nothing is written
// when they do not fit (Failure::Malformed).
StepOutcome writeExport(const results::AndNotNetwork& network, const model::NameMap& map,
                        const std::string& mapName, const ExportChoice& choice, std::ostream& out,
                        std::ostream& err);

}  // namespace gatekit
