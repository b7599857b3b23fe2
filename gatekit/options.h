// The command lines of every Gatekit command, read by one scanner: options
// as "--name value" or "--name=value", standing before or after the files,
// one with a value given once; "--help" (or "-h") and "--version" wherever
// an option may stand; "--" ends the options, so that a later argument is a
// file even if it begins with '-'; "-" names standard input where a file is
// read (at most once) and standard output for convert's -o. Import's,
// export's, convert's and check's options are read here; an analysis reads
// its own rows with the shared ones (gatekit/analysis.h) and the readers
// below. Each reader writes its message (after the command's prefix) on
// `err` and returns false, or CommandLine::Wrong on a wrong command line,
// which the command ends with kStatusUsage.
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

// One row of a command's options: a flag, an option with one value (given
// once), or one that may be given again, every value kept in order.
struct OptionRow {
  const char* name;
  std::string* value = nullptr;  // nullptr for a flag
  bool* flag = nullptr;
  std::vector<std::string>* values = nullptr;
};

// What a wrong command line prints: the command's prefix and the message, or
// (check) only the command's usage. Returns false, for the readers to pass on.
struct Complaint {
  const char* prefix;
  const char* usage;  // printed instead of any message when not null

  bool operator()(std::ostream& err, const std::string& message) const;
};

// Reads `args` against `options`; what is no option goes to `files`.
CommandLine scanArguments(const Arguments& args, const std::vector<OptionRow>& options, Arguments& files,
                          const Complaint& complain, std::ostream& err);

// Exactly one file, the model.
bool oneModel(const Arguments& files, std::string& model, const Complaint& complain, std::ostream& err);
// A model format from `given` (--format, --from), or else from the model's
// extension; `option` names the option in the message.
bool modelFormat(const std::string& model, const std::string& given, const char* option,
                 model::ModelFormat& format, const Complaint& complain, std::ostream& err);
// A whole number in decimal, at most 2^64 - 1; zero only where `zero`.
bool wholeNumber(const std::string& text, const char* option, bool zero, std::uint64_t& value,
                 const Complaint& complain, std::ostream& err);
// The value of --limit: a positive whole number; "" leaves `limit` at 0.
bool readLimit(const std::string& value, std::uint64_t& limit, const Complaint& complain, std::ostream& err);
// The value of --update, which is required: sync or async.
bool readUpdate(const std::string& value, simulation::Update& update, const Complaint& complain,
                std::ostream& err);
// The pieces of a comma-separated list, empty ones included.
std::vector<std::string> commaSeparated(const std::string& list);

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

// A node at a value, NAME=0 or NAME=1: a --fix, or a node of --init.
struct NodeFix {
  std::string name;
  bool value;
};

// Reads NAME=0 or NAME=1 (the name is what stands before the last '=');
// false when `text` is neither. The one reader of both --fix and --init.
bool nodeBitOf(const std::string& text, NodeFix& read);
// Reads --init's NAME=0|1 pairs separated by commas, each name once, into
// `values` in their order; false when `list` is not such a list.
bool nodeValuesOf(const std::string& list, std::vector<NodeFix>& values);

// The fix in `fixes` that holds `fix`'s node at the other value; null when
// there is none. A name given twice must keep its value.
const NodeFix* contradictingFix(const std::vector<NodeFix>& fixes, const NodeFix& fix);

// The fixes that `values` give (each NAME=0 or NAME=1), in order, each
// name at one value; the names are checked against the model once it is
// read (applyFixes, gatekit/model_step.h).
bool readFixes(const std::vector<std::string>& values, std::vector<NodeFix>& fixes, const Complaint& complain,
               std::ostream& err);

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
