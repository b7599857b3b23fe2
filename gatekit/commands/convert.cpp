// `Gatekit convert`: import, Gatewright and export in one process, with the
// same bytes as the three commands in a row. The model is read and written
// as Gatewright's input in memory, the builder runs on that text
// (gatekit/build_step.h), and its report and tree log are read back as export
// reads them, so every step keeps its own checks and messages. The files of
// the steps between (--map, --report, --log) are written only when asked for,
// and every output is put in place only when the whole run has succeeded.
#include <ostream>
#include <string>

#include "export/formats.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/network_step.h"
#include "gatekit/options.h"
#include "gatekit/text_streams.h"
#include "help/gatekit.h"
#include "model/gatewright_input.h"
#include "model/name_map.h"
#include "reading/text_file.h"
#include "results/tree_log.h"

namespace gatekit {

namespace {

// One of the files of the steps between, with the text it is to hold.
struct SideOutput {
  const std::string& path;
  const std::string& text;
  OutputFile file;
};

}  // namespace

int runConvert(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kConvertPrefix;
  ConvertOptions options;
  const CommandLine line = readConvertOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kConvertHelp, prefix, out, err);
  const bool toStandardOutput = options.output.empty() || options.output == kStandardInputName;

  InputFile in;
  if (!in.open(options.model)) {
    err << prefix << msg::cannotOpen(options.model, in.reason()) << '\n';
    return kStatusIo;
  }
  if (!files::outputsApart({{"-o", &options.output},
                            {"--map", &options.map},
                            {"--report", &options.report},
                            {"--log", &options.log}},
                           toStandardOutput, in, options.model, prefix, err) ||
      (toStandardOutput && !files::standardOutputApart({{&in, &options.model}}, prefix, err)))
    return kStatusUsage;

  // Import.
  std::string input, mapText;
  model::NameMap map;
  {
    model::BooleanModel model;
    if (const int status = readModelFile(in, options.model, options.from,
                                         summaryOf(options.quiet, options.verbose), prefix, model, err);
        status != kStatusOk)
      return status;
    TextOut inputOut(input);
    model::writeGatewrightInput(inputOut, model);
    if (!options.map.empty()) {
      TextOut mapOut(mapText);
      model::writeNameMap(mapOut, model);
    }
    map = nameMapOf(model);
  }

  // Gatewright, read back as export reads its outputs.
  reading::TextFile report{msg::kReportName, {}}, log{msg::kLogName, {}};
  results::AndNotNetwork network;
  if (const int status = buildNetwork(input, report, log, network, err); status != kStatusOk) return status;
  std::string().swap(input);

  // The files of the steps between, then the export; none is put in place
  // before all have been written.
  SideOutput sides[] = {
      {options.map, mapText, {}}, {options.report, report.text, {}}, {options.log, log.text, {}}};
  for (SideOutput& side : sides) {
    if (side.path.empty()) continue;
    if (!files::open(side.file, side.path, prefix, err)) return kStatusIo;
    side.file.stream().write(side.text.data(), static_cast<std::streamsize>(side.text.size()));
    if (!files::close(side.file, side.path, prefix, err)) return kStatusIo;
  }
  std::string().swap(report.text);
  std::string().swap(log.text);
  OutputFile result;
  if (!toStandardOutput && !files::open(result, options.output, prefix, err)) return kStatusIo;
  std::ostream& sink = toStandardOutput ? out : result.stream();
  if (const int status = writeExport(network, map, msg::kMapName, options.choice, sink, err);
      status != kStatusOk)
    return kStatusBuildFailed;
  if (toStandardOutput ? !files::flushStandardOutput(out, prefix, err)
                       : !files::close(result, options.output, prefix, err))
    return kStatusIo;
  for (SideOutput& side : sides)
    if (!side.path.empty() && !files::commit(side.file, side.path, prefix, err)) return kStatusIo;
  if (!toStandardOutput && !files::commit(result, options.output, prefix, err)) return kStatusIo;
  return kStatusOk;
}

}  // namespace gatekit
