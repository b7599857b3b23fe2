// The command lines of every Gatekit command, read in one place: options as
// "--name value" or "--name=value", standing before or after the files;
// "--help" (or "-h") and "--version" wherever an option may stand; "--" ends
// the options, so that a later argument is a file even if it begins with
// '-'; "-" names standard input where a file is read (at most once) and
// standard output for convert's -o. Each reader writes its message (after
// the command's prefix) on `err` and returns CommandLine::Wrong on a wrong
// command line, which the command ends with kStatusUsage.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "export/formats.h"
#include "gatekit/commands.h"
#include "model/model_reader.h"
#include "simulation/functions.h"

namespace gatekit {

enum class CommandLine { Run, Help, Version, Wrong };

struct ImportOptions {
  std::string model;
  std::string map;            // empty: no map is written
  model::ModelFormat format;  // from --format, or from the model's extension
  bool quiet = false;         // no summary on standard error
  bool verbose = false;       // the summary names every free input
};
CommandLine readImportOptions(const Arguments& args, ImportOptions& options, std::ostream& err);

// What an export writes: a format of export/formats.h, in one of its forms
// (--format and --form, read alike by export and convert).
struct ExportChoice {
  const exporting::ExportFormat* format = nullptr;
  exporting::ExportForm form = exporting::ExportForm::Network;
};

struct ExportOptions {
  std::string map;
  std::string report;
  std::string log;
  ExportChoice choice;
};
CommandLine readExportOptions(const Arguments& args, ExportOptions& options, std::ostream& err);

struct ConvertOptions {
  std::string model;
  model::ModelFormat from;  // from --from, or from the model's extension
  ExportChoice choice;      // from --format and --form
  std::string output;       // -o; empty or "-": standard output
  std::string map;          // the files of the steps between, each empty when not asked for
  std::string report;
  std::string log;
  bool quiet = false;
  bool verbose = false;
};
CommandLine readConvertOptions(const Arguments& args, ConvertOptions& options, std::ostream& err);

// A node held at a value: --fix NAME=0 or NAME=1.
struct NodeFix {
  std::string name;
  bool value;
};

// The fix in `fixes` that holds `fix`'s node at the other value; null when
// there is none. A name given twice must keep its value.
const NodeFix* contradictingFix(const std::vector<NodeFix>& fixes, const NodeFix& fix);

struct FixpointsOptions {
  std::string model;
  model::ModelFormat format;   // from --format, or from the model's extension
  std::vector<NodeFix> fixes;  // in command-line order
  std::uint64_t limit = 0;     // --limit; 0: every state
  bool count = false;          // --count: the number of states only
  bool quiet = false;          // no summary on standard error
};
CommandLine readFixpointsOptions(const Arguments& args, FixpointsOptions& options, std::ostream& err);

struct TrapspacesOptions {
  std::string model;
  model::ModelFormat format;   // from --format, or from the model's extension
  std::vector<NodeFix> fixes;  // in command-line order
  std::uint64_t limit = 0;     // --limit; 0: all of them
  bool maximal = false;        // --max: the maximal trap spaces instead of the minimal ones
  bool quiet = false;          // no summary on standard error
};
CommandLine readTrapspacesOptions(const Arguments& args, TrapspacesOptions& options, std::ostream& err);
struct AttractorsOptions {
  std::string model;
  model::ModelFormat format;
  simulation::Update update;  // --update, required
  std::vector<NodeFix> fixes;
  std::uint64_t limit = 0;           // --limit; 0: every attractor
  std::uint64_t maxStates = 1000;    // --max-states: larger attractors are one row
  std::uint64_t bddNodes = 1 << 23;  // --bdd-nodes: the BDD node limit
  bool quiet = false;
};
CommandLine readAttractorsOptions(const Arguments& args, AttractorsOptions& options, std::ostream& err);

struct SimulateOptions {
  std::string model;
  model::ModelFormat format;
  simulation::Update update;
  std::vector<NodeFix> fixes;
  bool randomStart = false;    // --init random
  std::vector<NodeFix> start;  // --init NAME=0|1,...: the nodes at 1 (names checked against the model)
  std::uint64_t steps = 100;
  std::uint64_t runs = 1;
  std::uint64_t seed = 0;
  bool quiet = false;
};
CommandLine readSimulateOptions(const Arguments& args, SimulateOptions& options, std::ostream& err);

// The same rules for callers without a command line (the Python module):
// each returns false with the message, without a prefix, in `problem`.
// `option` names the caller's way to give a format, for the message.
bool modelFormatOf(const std::string& model, const std::string& given, const char* option,
                   model::ModelFormat& format, std::string& problem);
bool exportChoiceOf(const std::string& format, const std::string& form, ExportChoice& choice,
                    std::string& problem);
// A positive whole number, as --limit takes it.
bool limitOf(const std::string& value, std::uint64_t& limit, std::string& problem);
// NAME=0 or NAME=1 each, as --fix takes them.
bool fixesOf(const std::vector<std::string>& values, std::vector<NodeFix>& fixes, std::string& problem);

// NETWORK REPORT LOG, --entries INPUT OUTPUT, or --model MODEL REPORT LOG
// with --map MAP and --format as import takes it (files: MODEL REPORT LOG,
// then MAP when given).
struct CheckArguments {
  bool entries = false;
  bool model = false;
  model::ModelFormat modelFormat = model::ModelFormat::Bnet;
  Arguments files;
};
CommandLine readCheckArguments(const Arguments& args, CheckArguments& check, std::ostream& err);

}  // namespace gatekit
