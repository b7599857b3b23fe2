// `Gatekit export`: reads Gatewright's report and tree log with the name map
// that import wrote, checks that the three fit together, and writes the
// AND-NOT network in the chosen format on standard output. All checks run
// before the first byte is written.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

#include "gatekit/aiger.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/gatewright_output.h"
#include "gatekit/messages.h"
#include "gatekit/name_map.h"
#include "gatekit/network_writers.h"
#include "gatekit/options.h"
#include "gatekit/sbml_writer.h"

namespace {

constexpr const char* kPrefix = "Gatekit export: ";
constexpr const char* kFormats = "bnet, sif, dot, aag, aig or sbml";

struct ExportOptions {
  std::string map;
  std::string report;
  std::string log;
  std::string format;
};

bool parseOptions(const Arguments& args, ExportOptions& options, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionWord word = splitOption(args[i]);
    std::string* target = nullptr;
    if (word.name == "--map") target = &options.map;
    else if (word.name == "--report") target = &options.report;
    else if (word.name == "--log") target = &options.log;
    else if (word.name == "--format") target = &options.format;
    if (target == nullptr) {
      err << kPrefix << msg::unknownOption(args[i]) << '\n';
      return false;
    }
    if (!takeValue(args, i, word, kPrefix, err)) return false;
    *target = word.value;
  }
  const std::pair<const std::string*, const char*> required[] = {
      {&options.map, "--map"}, {&options.report, "--report"}, {&options.log, "--log"},
      {&options.format, "--format"}};
  for (const auto& option : required)
    if (option.first->empty()) {
      err << kPrefix << msg::missingOption(option.second) << '\n';
      return false;
    }
  const char* formats[] = {"bnet", "sif", "dot", "aag", "aig", "sbml"};
  for (const char* format : formats)
    if (options.format == format) return true;
  err << kPrefix << msg::unknownFormat(options.format, kFormats) << '\n';
  return false;
}

// Opens `path`, or writes the message and returns false.
bool openInput(const std::string& path, std::ifstream& in, std::ostream& err) {
  in.open(path, std::ios::binary);
  if (in) return true;
  err << kPrefix << msg::cannotOpen(path, std::strerror(errno)) << '\n';
  return false;
}

int readFailed(const std::string& path, const ReadFailure& failure, std::ostream& err) {
  err << locate(path, failure) << '\n';
  return failure.line == 0 && failure.message.rfind("read error", 0) == 0 ? kStatusIo
                                                                          : kStatusBadInput;
}

}  // namespace

int runExport(const Arguments& args, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  if (!parseOptions(args, options, err)) return kStatusUsage;
  std::ifstream reportIn, logIn, mapIn;
  if (!openInput(options.report, reportIn, err) || !openInput(options.log, logIn, err) ||
      !openInput(options.map, mapIn, err))
    return kStatusIo;

  ReadFailure failure;
  GatewrightReport report;
  if (!readGatewrightReport(reportIn, report, failure))
    return readFailed(options.report, failure, err);
  AndNotNetwork network;
  if (!readTreeLog(logIn, report, network, failure)) return readFailed(options.log, failure, err);
  NameMap map;
  if (!readNameMap(mapIn, map, failure)) return readFailed(options.map, failure, err);
  if (map.names.size() != network.initialCount) {
    err << options.map << ": " << msg::mapSizeMismatch(map.names.size(), network.initialCount)
        << '\n';
    return kStatusBadInput;
  }

  if (options.format == "aag" || options.format == "aig") {
    const Aig aig = buildAig(network);
    if (options.format == "aag") writeAag(out, aig, map.names);
    else writeAig(out, aig, map.names);
  } else {
    const ExportNames names = exportNames(map, network);
    if (options.format == "bnet") writeBnet(out, network, names);
    else if (options.format == "sif") writeSif(out, network, names);
    else if (options.format == "sbml") writeSbml(out, network, names);
    else writeDot(out, network, names, map);
  }
  out.flush();
  if (!out) {
    err << kPrefix << msg::cannotWrite("standard output", std::strerror(errno)) << '\n';
    return kStatusIo;
  }
  return kStatusOk;
}
