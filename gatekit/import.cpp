// `Gatekit import`: reads a model file, writes Gatewright's input on standard
// output and, with --map, the name map. Nothing is written anywhere before the
// whole model has been read without error, so a failed run leaves no partial
// output behind.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/gatewright_input.h"
#include "gatekit/messages.h"
#include "gatekit/model_reader.h"
#include "gatekit/name_map.h"
#include "gatekit/options.h"

namespace {

constexpr const char* kPrefix = "Gatekit import: ";
constexpr const char* kFormats = "bnet, booleannet, boolnet or sbml";

struct ImportOptions {
  std::string model;
  std::string map;
  std::string format;
};

// Options may stand before or after the file; `--opt=value` is accepted too.
bool parseOptions(const Arguments& args, ImportOptions& options, std::ostream& err) {
  bool haveModel = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionWord word = splitOption(args[i]);
    if (word.name == "--format" || word.name == "--map") {
      if (!takeValue(args, i, word, kPrefix, err)) return false;
      (word.name == "--format" ? options.format : options.map) = word.value;
    } else if (word.name.size() > 1 && word.name[0] == '-') {
      err << kPrefix << msg::unknownOption(args[i]) << '\n';
      return false;
    } else if (haveModel) {
      err << kPrefix << msg::oneModel() << '\n';
      return false;
    } else {
      options.model = word.name;
      haveModel = true;
    }
  }
  if (!haveModel) {
    err << kPrefix << msg::oneModel() << '\n';
    return false;
  }
  return true;
}

}  // namespace

int runImport(const Arguments& args, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  if (!parseOptions(args, options, err)) return kStatusUsage;
  ModelFormat format;
  if (!options.format.empty()) {
    if (!modelFormatFromName(options.format, format)) {
      err << kPrefix << msg::unknownFormat(options.format, kFormats) << '\n';
      return kStatusUsage;
    }
  } else if (!modelFormatFromPath(options.model, format)) {
    err << kPrefix << msg::formatFromExtension(options.model) << '\n';
    return kStatusUsage;
  }

  std::ifstream in(options.model, std::ios::binary);
  if (!in) {
    err << kPrefix << msg::cannotOpen(options.model, std::strerror(errno)) << '\n';
    return kStatusIo;
  }
  Model model;
  ReadFailure failure;
  if (!readModel(in, format, model, failure)) {
    err << locate(options.model, failure) << '\n';
    return failure.line == 0 ? kStatusIo : kStatusBadInput;
  }

  if (!options.map.empty()) {
    std::ofstream map(options.map, std::ios::binary | std::ios::trunc);
    if (!map) {
      err << kPrefix << msg::cannotWrite(options.map, std::strerror(errno)) << '\n';
      return kStatusIo;
    }
    writeNameMap(map, model);
    map.close();
    if (!map) {
      err << kPrefix << msg::cannotWrite(options.map, std::strerror(errno)) << '\n';
      return kStatusIo;
    }
  }
  writeGatewrightInput(out, model);
  out.flush();
  if (!out) {
    err << kPrefix << msg::cannotWrite("standard output", std::strerror(errno)) << '\n';
    return kStatusIo;
  }
  return kStatusOk;
}
