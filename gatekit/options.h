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

enum class CommandLine { Run, Help, Version, Wrong };

struct ImportOptions {
  std::string model;
  std::string map;            // empty: no map is written
  model::ModelFormat format;  // from --format, or from the model's extension
  bool quiet = false;         // no summary on standard error
};
CommandLine readImportOptions(const Arguments& args, ImportOptions& options, std::ostream& err);

// What an export writes: a format of export/formats.h, in one of its forms
// (--format and --form, read alike by export and convert).
struct ExportChoice {
  const ExportFormat* format = nullptr;
  ExportForm form = ExportForm::Network;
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
};
CommandLine readConvertOptions(const Arguments& args, ConvertOptions& options, std::ostream& err);

// A node held at a value: --fix NAME=0 or NAME=1.
struct NodeFix {
  std::string name;
  bool value;
};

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
