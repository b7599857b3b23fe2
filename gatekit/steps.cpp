// The summary names the first free inputs in node order, which is their
// order of first use: a misspelt name shows up there.
#include "gatekit/steps.h"

#include <ostream>
#include <vector>

#include "gatekit/build_step.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/text_streams.h"
#include "help/gatekit.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "results/report.h"

int answerHelp(CommandLine line, const char* help, const char* prefix, std::ostream& out, std::ostream& err) {
  out << (line == CommandLine::Help ? help : help::gatekit::kVersion);
  return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
}

int readModelFile(InputFile& in, const std::string& path, ModelFormat format, bool quiet, const char* prefix,
                  BooleanModel& model, std::ostream& err) {
  ReadFailure failure;
  if (!readModel(in.stream(), format, model, failure)) {
    failure.file = files::shownName(path);
    err << locate(failure) << '\n';
    return statusOf(failure.kind);
  }
  if (!quiet) {
    std::vector<std::string> named;
    for (std::size_t node = model.targetCount; node < model.nodeCount() && named.size() < msg::kSummaryNames;
         ++node)
      named.push_back(model.names[node]);
    err << prefix
        << msg::modelSummary(model.targetCount, named, model.nodeCount() - model.targetCount,
                             model.constantsFolded)
        << '\n';
  }
  return kStatusOk;
}

int applyFixes(BooleanModel& model, const std::vector<NodeFix>& fixes, const char* prefix,
               std::ostream& err) {
  for (const NodeFix& fix : fixes) {
    std::size_t node = 0;
    while (node < model.nodeCount() && model.names[node] != fix.name) ++node;
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownNode(fix.name) << '\n';
      return kStatusUsage;
    }
    model.functions[node] = fix.value ? kTrueExpr : kFalseExpr;
  }
  return kStatusOk;
}

int buildNetwork(std::string_view input, TextFile& report, TextFile& log, AndNotNetwork& network,
                 std::ostream& err) {
  if (!buildAndNotNetwork(input, report.text, log.text, err)) return kStatusBuildFailed;
  // A report or log that export's readers turn away is a fault of the build.
  GatewrightReport read;
  ReadFailure failure;
  if (!readGatewrightReport(report, Strictness::Strict, read, failure) ||
      !readAndNotNetwork(log, read, network, failure)) {
    err << locate(failure) << '\n';
    return kStatusBuildFailed;
  }
  return kStatusOk;
}

int buildNetwork(const BooleanModel& model, AndNotNetwork& network, std::ostream& err) {
  std::string input;
  {
    TextOut inputOut(input);
    writeGatewrightInput(inputOut, model);
  }
  TextFile report{msg::kReportName, {}}, log{msg::kLogName, {}};
  return buildNetwork(input, report, log, network, err);
}

NameMap nameMapOf(const BooleanModel& model) {
  NameMap map;
  map.names = model.names;
  map.freeInput.resize(model.nodeCount());
  for (std::size_t node = 0; node < model.nodeCount(); ++node) map.freeInput[node] = model.isFreeInput(node);
  return map;
}

int writeExport(const AndNotNetwork& network, const NameMap& map, const std::string& mapName,
                const ExportChoice& choice, std::ostream& out, std::ostream& err) {
  if (map.names.size() != network.initialCount) {
    const ReadFailure failure{FailureKind::Malformed, mapName, 0, 0,
                              msg::mapSizeMismatch(map.names.size(), network.initialCount)};
    err << locate(failure) << '\n';
    return statusOf(failure.kind);
  }
  writeExport(out, *choice.format, choice.form, network, map);
  return kStatusOk;
}
