// `Gatekit export`: reads Gatewright's report and tree log with the name map
// that import wrote, checks that the three fit together, and writes the
// AND-NOT network in the chosen format on standard output. All checks run
// before the first byte is written.
#include <ostream>
#include <utility>

#include "export/formats.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "model/name_map.h"
#include "reading/messages.h"
#include "reading/text_file.h"
#include "results/report.h"
#include "results/tree_log.h"
#include "runtime/fd_streams.h"

namespace {

int failed(const ReadFailure& failure, std::ostream& err) {
  err << locate(failure) << '\n';
  return statusOf(failure.kind);
}

// Reads an opened file whole; `what` names it in the read error.
bool readWhole(InputFile& in, const std::string& path, const char* what, TextFile& file,
               ReadFailure& failure) {
  file.name = path;
  if (in.readAll(file.text)) return true;
  failure = ReadFailure{FailureKind::Unreadable, path, 0, 0, msg::readError(what)};
  return false;
}

}  // namespace

int runExport(const Arguments& args, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  if (!readExportOptions(args, options, err)) return kStatusUsage;
  InputFile reportIn, logIn, mapIn;
  for (auto [in, path] : {std::pair{&reportIn, &options.report}, {&logIn, &options.log}, {&mapIn, &options.map}})
    if (!in->open(*path)) {
      err << msg::kExportPrefix << msg::cannotOpen(*path, in->reason()) << '\n';
      return kStatusIo;
    }

  ReadFailure failure;
  GatewrightReport report;
  {
    TextFile text;
    if (!readWhole(reportIn, options.report, "the report", text, failure) ||
        !readGatewrightReport(text, Strictness::Strict, report, failure))
      return failed(failure, err);
  }
  AndNotNetwork network;
  {
    TextFile text;
    if (!readWhole(logIn, options.log, "the log", text, failure) ||
        !readAndNotNetwork(text, report, network, failure))
      return failed(failure, err);
  }
  NameMap map;
  if (!readNameMap(mapIn.stream(), map, failure)) {
    failure.file = options.map;
    return failed(failure, err);
  }
  if (map.names.size() != network.initialCount) {
    failure = ReadFailure{FailureKind::Malformed, options.map, 0, 0,
                          msg::mapSizeMismatch(map.names.size(), network.initialCount)};
    return failed(failure, err);
  }

  writeExport(out, *options.choice.format, options.choice.form, network, map);
  if (!out.flush()) {
    err << msg::kExportPrefix << msg::cannotWrite(msg::standardOutput(), streamErrorText(out)) << '\n';
    return kStatusIo;
  }
  return kStatusOk;
}
