// The command lines of every Gatekit command, read in one place: options as
// "--name value" or "--name=value", standing before or after the files.
// Each reader writes its message (after the command's prefix) on `err` and
// returns false on a wrong command line, which the command ends with
// kStatusUsage.
#pragma once

#include <iosfwd>
#include <string>

#include "export/formats.h"
#include "gatekit/commands.h"
#include "model/model_reader.h"

struct ImportOptions {
  std::string model;
  std::string map;     // empty: no map is written
  ModelFormat format;  // from --format, or from the model's extension
};
bool readImportOptions(const Arguments& args, ImportOptions& options, std::ostream& err);

// What an export writes: a format of export/formats.h, in one of its forms.
struct ExportChoice {
  const ExportFormat* format = nullptr;
  ExportForm form = ExportForm::Network;
};
// The values of --format and --form (empty when --form is not given); every
// command that exports reads them here. False, with the message after
// `prefix`, for a format or form that does not exist, or a format without
// that form.
bool readExportChoice(const std::string& format, const std::string& form, const char* prefix,
                      ExportChoice& choice, std::ostream& err);

struct ExportOptions {
  std::string map;
  std::string report;
  std::string log;
  ExportChoice choice;
};
bool readExportOptions(const Arguments& args, ExportOptions& options, std::ostream& err);

// NETWORK REPORT LOG, --entries INPUT OUTPUT, or --model MODEL REPORT LOG
// with --map MAP and --format as import takes it (files: MODEL REPORT LOG,
// then MAP when given).
struct CheckArguments {
  bool entries = false;
  bool model = false;
  ModelFormat modelFormat = ModelFormat::Bnet;
  Arguments files;
};
bool readCheckArguments(const Arguments& args, CheckArguments& check, std::ostream& err);
