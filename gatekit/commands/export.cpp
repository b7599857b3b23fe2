// `Gatekit export`: reads Gatewright's report and tree log with the name map
// that import wrote, checks that the three fit together, and writes the
// AND-NOT network, or the model it computes, in the chosen format on
// standard output. All checks run
// before the first byte is written.
#include <ostream>
#include <utility>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/network_step.h"
#include "gatekit/options.h"
#include "help/gatekit.h"
#include "model/name_map.h"
#include "reading/messages.h"
#include "reading/text_file.h"
#include "results/report.h"
#include "results/tree_log.h"

namespace gatekit {

namespace {

int failed(const reading::ReadFailure& failure, std::ostream& err) {
  err << reading::locate(failure) << '\n';
  return statusOf(failure.kind);
}

// Reads an opened file whole; `what` names it in the read error.
bool readWhole(InputFile& in, const std::string& path, const char* what, reading::TextFile& file,
               reading::ReadFailure& failure) {
  file.name = files::shownName(path);
  if (in.readAll(file.text)) return true;
  failure =
      reading::ReadFailure{reading::FailureKind::Unreadable, file.name, 0, 0, reading::msg::readError(what)};
  return false;
}

}  // namespace

int runExport(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kExportPrefix;
  ExportOptions options;
  const CommandLine line = readExportOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kExportHelp, prefix, out, err);
  InputFile reportIn, logIn, mapIn;
  for (auto [in, path] :
       {std::pair{&reportIn, &options.report}, {&logIn, &options.log}, {&mapIn, &options.map}})
    if (!in->open(*path)) {
      err << prefix << msg::cannotOpen(*path, in->reason()) << '\n';
      return kStatusIo;
    }
  if (!files::standardOutputApart(
          {{&reportIn, &options.report}, {&logIn, &options.log}, {&mapIn, &options.map}}, prefix, err))
    return kStatusUsage;

  reading::ReadFailure failure;
  results::GatewrightReport report;
  {
    reading::TextFile text;
    if (!readWhole(reportIn, options.report, "the report", text, failure) ||
        !results::readGatewrightReport(text, results::Strictness::Strict, report, failure))
      return failed(failure, err);
  }
  results::AndNotNetwork network;
  {
    reading::TextFile text;
    if (!readWhole(logIn, options.log, "the log", text, failure) ||
        !results::readAndNotNetwork(text, report, network, failure))
      return failed(failure, err);
  }
  model::NameMap map;
  const std::string mapName = files::shownName(options.map);
  if (!model::readNameMap(mapIn.stream(), map, failure)) {
    failure.file = mapName;
    return failed(failure, err);
  }
  if (const int status = writeExport(network, map, mapName, options.choice, out, err); status != kStatusOk)
    return status;
  return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
}

}  // namespace gatekit
