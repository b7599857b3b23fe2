// The summary names the first free inputs in node order, which is their
// order of first use: a misspelt name shows up there.
#include "gatekit/steps.h"

#include <cstdio>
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

int readModelFile(InputFile& in, const std::string& path, model::ModelFormat format, bool quiet,
                  const char* prefix, model::BooleanModel& model, std::ostream& err) {
  reading::ReadFailure failure;
  if (!model::readModel(in.stream(), format, model, failure)) {
    failure.file = files::shownName(path);
    err << reading::locate(failure) << '\n';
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

int applyFixes(model::BooleanModel& model, const std::vector<NodeFix>& fixes, const char* prefix,
               std::ostream& err) {
  for (const NodeFix& fix : fixes) {
    std::size_t node = 0;
    while (node < model.nodeCount() && model.names[node] != fix.name) ++node;
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownNode(fix.name) << '\n';
      return kStatusUsage;
    }
    model.functions[node] = fix.value ? model::kTrueExpr : model::kFalseExpr;
  }
  return kStatusOk;
}

void writeNameHeader(const model::BooleanModel& model, TextSink& sink) {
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

int buildNetwork(std::string_view input, reading::TextFile& report, reading::TextFile& log,
                 AndNotNetwork& network, std::ostream& err) {
  if (!buildAndNotNetwork(input, report.text, log.text, err)) return kStatusBuildFailed;
  // A report or log that export's readers turn away is a fault of the build.
  GatewrightReport read;
  reading::ReadFailure failure;
  if (!readGatewrightReport(report, Strictness::Strict, read, failure) ||
      !readAndNotNetwork(log, read, network, failure)) {
    err << reading::locate(failure) << '\n';
    return kStatusBuildFailed;
  }
  return kStatusOk;
}

int buildNetwork(const model::BooleanModel& model, AndNotNetwork& network, std::ostream& err) {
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
  return map;
}

int writeExport(const AndNotNetwork& network, const model::NameMap& map, const std::string& mapName,
                const ExportChoice& choice, std::ostream& out, std::ostream& err) {
  if (map.names.size() != network.initialCount) {
    const reading::ReadFailure failure{reading::FailureKind::Malformed, mapName, 0, 0,
                                       msg::mapSizeMismatch(map.names.size(), network.initialCount)};
    err << reading::locate(failure) << '\n';
    return statusOf(failure.kind);
  }
  writeExport(out, *choice.format, choice.form, network, map);
  return kStatusOk;
}
