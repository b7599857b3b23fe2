// The summary names the free inputs in node order, which is their order of
// first use: a misspelt name shows up there, and one that is one edit away
// from a target's name gets its own line.
#include "gatekit/steps.h"

#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "gatekit/build_step.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/text_streams.h"
#include "help/gatekit.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "model/near_names.h"
#include "results/report.h"

namespace gatekit {

// The steps that can fail write their message on `err` and return a status, and anything but
// kStatusOk ends the command that called them. A model is read, has its fixed nodes replaced in
// place, and then goes to an analysis or through the in-memory builder to a network for export.
// Nodes are known by index throughout: targets fill the first targetCount places and free inputs
// follow, so names, functions and name map entries must keep the same order.
int answerHelp(CommandLine line, const char* help, const char* prefix, std::ostream& out, std::ostream& err) {
  // Any value but Help prints the version, so callers must have dealt with Wrong and Run before.
  out << (line == CommandLine::Help ? help : help::gatekit::kVersion);
  return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
}

int readModelFile(InputFile& in, const std::string& path, model::ModelFormat format, ModelSummary summary,
                  const char* prefix, model::BooleanModel& model, std::ostream& err) {
  reading::ReadFailure failure;
  if (!model::readModel(in.stream(), format, model, failure)) {
    // The reader is given only a stream, so the file's name has to be added before the failure is
    // put into words.
    failure.file = files::shownName(path);
    err << reading::locate(failure) << '\n';
    return statusOf(failure.kind);
  }
  if (summary != ModelSummary::None) {
    const bool full = summary == ModelSummary::Full;
    std::vector<std::string> named;
    // With 3 targets among 10 nodes this visits nodes 3 to 9. The short form stops early, but the
    // summary is still given the full count of 7.
    for (std::size_t node = model.targetCount;
         node < model.nodeCount() && (full || named.size() < msg::kSummaryNames); ++node)
      named.push_back(model.names[node]);
    const std::vector<model::NearName> near = model::freeInputsNearTargets(model);
    // The full form passes 0 for the near names because each of them gets its own line below.
    err << prefix
        << msg::modelSummary(model.targetCount, named, model.nodeCount() - model.targetCount,
                             model.constantsFolded, full ? 0 : near.size())
        << '\n';
    if (full)
      for (const model::NearName& input : near)
        err << prefix << msg::nearTarget(model.names[input.input], model.names[input.target]) << '\n';
  }
  return kStatusOk;
}

// Fixes apply in order, so the last one wins where a name is repeated. An unknown name stops the
// loop with the earlier fixes already in the model, which the caller should then drop.
int applyFixes(model::BooleanModel& model, const std::vector<NodeFix>& fixes, const char* prefix,
               std::ostream& err) {
  for (const NodeFix& fix : fixes) {
    std::size_t node = 0;
    while (node < model.nodeCount() && model.names[node] != fix.name) ++node;
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownNode(fix.name) << '\n';
      return kStatusUsage;
    }
    // Only this node's own function changes; functions that read the node keep their variable, and
    // nothing is folded again.
    model.functions[node] = fix.value ? model::kTrueExpr : model::kFalseExpr;
  }
  return kStatusOk;
}

// Tabs stand between names only, and a model without nodes gives a bare newline.
void writeNameHeader(const model::BooleanModel& model, runtime::TextSink& sink) {
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    sink.append(model.names[node]);
    if (node + 1 < model.nodeCount()) sink.put('\t');
  }
  sink.put('\n');
}

std::string secondsSince(std::chrono::steady_clock::time_point start) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", elapsed);
  return text;
}

int readFixedModel(const std::string& path, model::ModelFormat format, const std::vector<NodeFix>& fixes,
                   const char* prefix, model::BooleanModel& model, std::ostream& err) {
  InputFile in;
  if (!in.open(path)) {
    err << prefix << msg::cannotOpen(path, in.reason()) << '\n';
    return kStatusIo;
  }
  // Fixes are looked up by name, so they must wait until the model has been read whole.
  if (const int status = readModelFile(in, path, format, ModelSummary::None, prefix, model, err);
      status != kStatusOk)
    return status;
  return applyFixes(model, fixes, prefix, err);
}

int buildNetwork(std::string_view input, reading::TextFile& report, reading::TextFile& log,
                 results::AndNotNetwork& network, std::ostream& err) {
  if (!buildAndNotNetwork(input, report.text, log.text, err)) return kStatusBuildFailed;
  // A report or log that export's readers turn away is a fault of the build.
  results::GatewrightReport read;
  reading::ReadFailure failure;
  // The report comes first because the log is read against its result.
  if (!results::readGatewrightReport(report, results::Strictness::Strict, read, failure) ||
      !results::readAndNotNetwork(log, read, network, failure)) {
    err << reading::locate(failure) << '\n';
    // Unlike readModelFile, this ignores the failure's kind: the texts come from the builder, not
    // from the user.
    return kStatusBuildFailed;
  }
  return kStatusOk;
}

int buildNetwork(const model::BooleanModel& model, results::AndNotNetwork& network, std::ostream& err) {
  std::string input;
  {
    // The stream lives only in this block, so it is gone before `input` is handed on as a view.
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
      // One note with content brings the whole list, empty notes included, so each note keeps its
      // position.
      map.sbmlNotes = model.sbmlNotes;
      break;
    }
  return map;
}

int writeExport(const results::AndNotNetwork& network, const model::NameMap& map, const std::string& mapName,
                const ExportChoice& choice, std::ostream& out, std::ostream& err) {
  // Only the counts are compared, not the names: 5 names against an initialCount of 6 are refused
  // before `out` is touched.
  if (map.names.size() != network.initialCount) {
    const reading::ReadFailure failure{reading::FailureKind::Malformed, mapName, 0, 0,
                                       msg::mapSizeMismatch(map.names.size(), network.initialCount)};
    err << reading::locate(failure) << '\n';
    return statusOf(failure.kind);
  }
  // `choice.format` must be set by now. The state of `out` is not looked at here, so flushing it
  // and noticing a failed write is left to the caller.
  exporting::writeExport(out, *choice.format, choice.form, network, map);
  return kStatusOk;
}

}  // namespace gatekit
