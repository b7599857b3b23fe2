// `Gatekit import`: reads a model file, writes Gatewright's input on standard
// output and, with --map, the name map. Nothing is written anywhere before the
// whole model has been read without error, so a failed run leaves no partial
// output behind.
#include <ostream>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "runtime/fd_streams.h"

int runImport(const Arguments& args, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  if (!readImportOptions(args, options, err)) return kStatusUsage;

  InputFile in;
  if (!in.open(options.model)) {
    err << msg::kImportPrefix << msg::cannotOpen(options.model, in.reason()) << '\n';
    return kStatusIo;
  }
  BooleanModel model;
  ReadFailure failure;
  if (!readModel(in.stream(), options.format, model, failure)) {
    failure.file = options.model;
    err << locate(failure) << '\n';
    return statusOf(failure.kind);
  }

  if (!options.map.empty()) {
    OutputFile map;
    if (!map.open(options.map)) {
      err << msg::kImportPrefix << msg::cannotWrite(options.map, map.reason()) << '\n';
      return kStatusIo;
    }
    writeNameMap(map.stream(), model);
    if (!map.close()) {
      err << msg::kImportPrefix << msg::cannotWrite(options.map, map.reason()) << '\n';
      return kStatusIo;
    }
  }
  writeGatewrightInput(out, model);
  if (!out.flush()) {
    err << msg::kImportPrefix << msg::cannotWrite(msg::standardOutput(), streamErrorText(out)) << '\n';
    return kStatusIo;
  }
  return kStatusOk;
}
