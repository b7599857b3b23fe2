// Every message of Gatekit's command lines and files: the usage, the options,
// files that cannot be opened, read or written, and the one check that
// export makes across files (the map against the report). The commands write
// them after their prefix ("Gatekit import: "; check's is in
// check/messages.h); the readers' messages are in each library's catalogue.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "reading/messages.h"

namespace msg {

inline constexpr const char* kImportPrefix = "Gatekit import: ";
inline constexpr const char* kExportPrefix = "Gatekit export: ";

// One line of the usage per form of a command.
inline constexpr const char* kImportSynopsis =
    "Gatekit import [--format bnet|booleannet|boolnet|sbml] MODEL [--map MAP]\n";
inline constexpr const char* kExportSynopsis =
    "Gatekit export --map MAP --report REPORT --log LOG --format bnet|sif|dot|aag|aig|sbml "
    "[--form network|model]\n";
inline constexpr const char* kCheckSynopsis = "Gatekit check NETWORK REPORT LOG\n";
inline constexpr const char* kCheckModelSynopsis =
    "Gatekit check --model MODEL [--format bnet|booleannet|boolnet|sbml] [--map MAP] REPORT LOG\n";
inline constexpr const char* kCheckEntriesSynopsis = "Gatekit check --entries INPUT OUTPUT\n";
// "usage: " before the first synopsis, blanks of its width before the others.
inline std::string usage(std::initializer_list<const char*> synopses) {
  std::string text;
  for (const char* synopsis : synopses) text += (text.empty() ? "usage: " : "       ") + std::string(synopsis);
  return text;
}
inline std::string gatekitUsage() {
  return usage(
      {kImportSynopsis, kExportSynopsis, kCheckSynopsis, kCheckModelSynopsis, kCheckEntriesSynopsis});
}
inline std::string unknownCommand(const std::string& command) {
  return "Gatekit: unknown command " + quoted(command) + "\n";
}

// Options.
inline constexpr const char* kImportFormats = "bnet, booleannet, boolnet or sbml";
inline std::string unknownOption(const std::string& option) {
  return "unknown option " + quoted(option);
}
inline std::string missingValue(const std::string& option) {
  return "option " + quoted(option) + " needs a value";
}
inline std::string unknownFormat(const std::string& format, const char* choices) {
  return "unknown format " + quoted(format) + " (choose " + choices + ")";
}
inline std::string unknownForm(const std::string& form) {
  return "unknown form " + quoted(form) + " (choose network or model)";
}
// `choices` lists the formats that have a model form.
inline std::string noModelForm(const std::string& format, const std::string& choices) {
  return "the " + format + " format has no model form (choose " + choices + ")";
}
inline std::string formatFromExtension(const std::string& path) {
  return "cannot tell the format of " + quoted(path) +
         " from its extension (.bnet, .booleannet, .boolnet, .sbml, .xml): give --format";
}
inline const char* oneModel() { return "expects exactly one MODEL file"; }
inline std::string missingOption(const char* option) {
  return std::string("option ") + option + " is required";
}

// Files.
inline std::string cannotOpen(const std::string& path, const std::string& reason) {
  return "cannot open " + quoted(path) + ": " + reason;
}
inline std::string cannotWrite(const std::string& path, const std::string& reason) {
  return "cannot write " + quoted(path) + ": " + reason;
}
inline const char* standardOutput() { return "standard output"; }
inline std::string cannotRead(const std::string& path) { return "cannot read " + path; }

// The map against the report.
inline std::string mapSizeMismatch(std::size_t mapNodes, std::size_t initial) {
  return "the map lists " + std::to_string(mapNodes) + " nodes but the report's network has " +
         std::to_string(initial) + " model nodes";
}

}  // namespace msg
