// `Gatekit import`: reads a model file, writes Gatewright's input on standard
// output and, with --map, the name map. Nothing is written anywhere before
// the whole model has been read without error, and the map is put in place
// only once standard output has taken the whole input, so a failed run
// leaves no partial output behind.
#include <ostream>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/options.h"
#include "help/gatekit.h"
#include "model/gatewright_input.h"
#include "model/name_map.h"

namespace gatekit {

int runImport(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kImportPrefix;
  ImportOptions options;
  const CommandLine line = readImportOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kImportHelp, prefix, out, err);

  InputFile in;
  if (!in.open(options.model)) {
    err << prefix << msg::cannotOpen(options.model, in.reason()) << '\n';
    return kStatusIo;
  }
  if (!files::outputsApart({{"--map", &options.map}}, true, in, options.model, prefix, err) ||
      !files::standardOutputApart({{&in, &options.model}}, prefix, err))
    return kStatusUsage;
  model::BooleanModel model;
  if (const int status = readModelFile(in, options.model, options.format,
                                       summaryOf(options.quiet, options.verbose), prefix, model, err);
      status != kStatusOk)
    return status;

  OutputFile map;
  if (!options.map.empty()) {
    if (!files::open(map, options.map, prefix, err)) return kStatusIo;
    model::writeNameMap(map.stream(), model);
    if (!files::close(map, options.map, prefix, err)) return kStatusIo;
  }
  model::writeGatewrightInput(out, model);
  if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
  if (!options.map.empty() && !files::commit(map, options.map, prefix, err)) return kStatusIo;
  return kStatusOk;
}

}  // namespace gatekit
