// The builder runs on texts in memory (gatekit/build_step.h, the one file
// that includes builder/), and export's strict readers read its outputs
// back, so a network built here is the one that import, Gatewright and
// export in a row give.
#include "gatekit/network_step.h"

#include <ostream>
#include <string>

#include "gatekit/build_step.h"
#include "gatekit/messages.h"
#include "gatekit/text_streams.h"
#include "model/gatewright_input.h"
#include "results/report.h"

namespace gatekit {

StepOutcome buildNetwork(std::string_view input, reading::TextFile& report, reading::TextFile& log,
                         results::AndNotNetwork& network, std::ostream& err) {
  if (!buildAndNotNetwork(input, report.text, log.text, err)) return Failure::BuildFailed;
  // A report or log that export's readers turn away is a fault of the build.
  results::GatewrightReport read;
  reading::ReadFailure failure;
  if (!results::readGatewrightReport(report, results::Strictness::Strict, read, failure) ||
      !results::readAndNotNetwork(log, read, network, failure)) {
    err << reading::locate(failure) << '\n';
    return Failure::BuildFailed;
  }
  return Failure::None;
}

StepOutcome buildNetwork(const model::BooleanModel& model, results::AndNotNetwork& network,
                         std::ostream& err) {
  std::string input;
  {
    TextOut inputOut(input);
    model::writeGatewrightInput(inputOut, model);
  }
  reading::TextFile report{msg::kReportName, {}}, log{msg::kLogName, {}};
  return buildNetwork(input, report, log, network, err);
}

model::NameMap nameMapOf(const model::BooleanModel& model) {
  model::NameMap map;
  map.names = model.names;
  map.freeInput.resize(model.nodeCount());
  for (std::size_t node = 0; node < model.nodeCount(); ++node) map.freeInput[node] = model.isFreeInput(node);
  // As the map file carries them: only when some node has a note.
  for (const model::SbmlNote& note : model.sbmlNotes)
    if (note.constant || !note.label.empty() || !note.compartment.empty()) {
      map.sbmlNotes = model.sbmlNotes;
      break;
    }
  return map;
}

StepOutcome writeExport(const results::AndNotNetwork& network, const model::NameMap& map,
                        const std::string& mapName, const ExportChoice& choice, std::ostream& out,
                        std::ostream& err) {
  if (map.names.size() != network.initialCount) {
    const reading::ReadFailure failure{reading::FailureKind::Malformed, mapName, 0, 0,
                                       msg::mapSizeMismatch(map.names.size(), network.initialCount)};
    err << reading::locate(failure) << '\n';
    return Failure::Malformed;
  }
  exporting::writeExport(out, *choice.format, choice.form, network, map);
  return Failure::None;
}

}  // namespace gatekit
