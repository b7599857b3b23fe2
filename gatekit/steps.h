// The steps that several commands share, so that each keeps one wording:
// answering --help and --version, reading a model with its summary, holding
// nodes with --fix, building a model's AND-NOT network in this process, and
// writing the export of an AND-NOT network; the Python module calls them as
// the commands do. Each
// writes its messages after the command's prefix and returns an exit status
// (gatekit/exit_status.h).
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "export/formats.h"
#include "gatekit/files.h"
#include "gatekit/options.h"
#include "model/model.h"
#include "model/name_map.h"
#include "reading/text_file.h"
#include "results/tree_log.h"
#include "runtime/text_sink.h"

namespace gatekit {

// Prints `help` for CommandLine::Help, the version for CommandLine::Version.
int answerHelp(CommandLine line, const char* help, const char* prefix, std::ostream& out, std::ostream& err);

// What readModelFile writes about the model read: nothing (--quiet), the
// summary with the first free inputs' names and the number of those one
// edit away from a target's name, or (--verbose) the summary with all of
// them and a "did you mean" line for each such one.
enum class ModelSummary { None, Short, Full };
inline ModelSummary summaryOf(bool quiet, bool verbose) {
  return quiet ? ModelSummary::None : verbose ? ModelSummary::Full : ModelSummary::Short;
}

// Reads the model that `in` (opened on `path`) holds and writes its summary
// on `err`: targets, free inputs with their names, constants folded.
int readModelFile(InputFile& in, const std::string& path, model::ModelFormat format, ModelSummary summary,
                  const char* prefix, model::BooleanModel& model, std::ostream& err);
// The same, with the short summary unless `quiet`.
inline int readModelFile(InputFile& in, const std::string& path, model::ModelFormat format, bool quiet,
                         const char* prefix, model::BooleanModel& model, std::ostream& err) {
  return readModelFile(in, path, format, quiet ? ModelSummary::None : ModelSummary::Short, prefix, model,
                       err);
}

// Holds each node that `fixes` names at its value: its function becomes the
// constant. A name that is no node of the model is a usage error.
int applyFixes(model::BooleanModel& model, const std::vector<NodeFix>& fixes, const char* prefix,
               std::ostream& err);

// The first steps of the analyses: opens and reads the model at `path`
// without a summary, then holds the nodes that `fixes` names.
int readFixedModel(const std::string& path, model::ModelFormat format, const std::vector<NodeFix>& fixes,
                   const char* prefix, model::BooleanModel& model, std::ostream& err);

// The header line of the analyses' tab-separated output: the model's names
// in node order.
void writeNameHeader(const model::BooleanModel& model, runtime::TextSink& sink);

// The time since `start` in seconds, with two decimals, for the summaries.
std::string secondsSince(std::chrono::steady_clock::time_point start);

// The AND-NOT network of `input` (Gatewright's input, as import writes it):
// the builder runs in this process, `report` and `log` receive its outputs,
// and export's strict readers read them back into `network`, so that every
// command sees the same network that the three commands in a row would.
// Anything the builder or the readers turn away is kStatusBuildFailed.
int buildNetwork(std::string_view input, reading::TextFile& report, reading::TextFile& log,
                 results::AndNotNetwork& network, std::ostream& err);
// The same for a model, when the texts between are not wanted.
int buildNetwork(const model::BooleanModel& model, results::AndNotNetwork& network, std::ostream& err);

// The name map of a model, as export reads it back from the written map.
model::NameMap nameMapOf(const model::BooleanModel& model);

// Checks `map` (read from `mapName`) against `network` and writes the
// network in the format and form of `choice` on `out`; nothing is written
// when they do not fit.
int writeExport(const results::AndNotNetwork& network, const model::NameMap& map, const std::string& mapName,
                const ExportChoice& choice, std::ostream& out, std::ostream& err);

}  // namespace gatekit
