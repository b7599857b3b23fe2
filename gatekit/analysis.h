// The skeleton that every analysis command shares: the options they all
// have (the model, its format, --fix, --limit, --nodes, --quiet), read by one set of
// rows, and runAnalysis(), which answers --help and --version, reads the
// model, runs the command's body, flushes standard output and writes the
// summary with its time. Each file in gatekit/commands/ that analyses a
// model calls runAnalysis with its own rows and body.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/options.h"
#include "model/model.h"
#include "model/model_reader.h"

namespace gatekit {

struct AnalysisOptions {
  std::string model;
  model::ModelFormat format;   // from --format, or from the model's extension
  std::vector<NodeFix> fixes;  // --fix, in command-line order, lists split
  std::uint64_t limit = 0;     // --limit, where the command takes it; 0: none
  bool quiet = false;          // no summary on standard error
  // --nodes, where the command takes it: the names in command-line order,
  // lists split, and (once the model is read) their nodes; empty: every node.
  std::vector<std::string> nodeNames;
  std::vector<std::size_t> nodes;
};

// What the command adds to the shared options: its prefix and help text,
// whether it takes --limit, its own rows, the rules those must hold,
// checked after the model's (in the command's order; `limit` is --limit's
// text, for readLimit where the command wants it checked).
struct AnalysisCommand {
  const char* prefix;
  const char* help;
  bool takesLimit = true;
  std::vector<OptionRow> rows;
  std::function<bool(const Complaint& complain, const std::string& limit, std::ostream& err)> rules;
  bool takesNodes = false;  // --nodes N1,N2,...: the columns to write
};

// What a command's body reports once its rows are written: its status, the
// summary that --quiet leaves out (given the seconds the run took), and a
// message written after it whatever --quiet says (after the prefix).
struct AnalysisEnd {
  int status = kStatusOk;
  std::function<void(std::ostream& err, const std::string& seconds)> summary;  // empty: none
  std::string message;                                                         // empty: none
};

// Reads an analysis command line into `options` (see AnalysisCommand).
CommandLine readAnalysisOptions(const Arguments& args, const AnalysisCommand& command,
                                AnalysisOptions& options, std::ostream& err);

// The whole command: the command line, --help and --version, the model
// with its fixes (gatekit/model_step.h) and the nodes --nodes names, then
// `body` on it, standard output flushed, and the summary. Returns the exit
// status.
int runAnalysis(const Arguments& args, const AnalysisCommand& command, AnalysisOptions& options,
                std::ostream& out, std::ostream& err,
                const std::function<AnalysisEnd(model::BooleanModel& model)>& body);

// The rules of a listing that --count may replace by its number
// (fixpoints, trapspaces, reach): --limit read into options.limit, and
// --count refused with --nodes or with --limit.
bool readLimitAndCount(const std::string& limit, bool count, AnalysisOptions& options,
                       const Complaint& complain, std::ostream& err);

// The state --init names (simulate, reach): every node it names at its
// value, the others at 0. A name that is no node of the model is a wrong
// command line, reported after `prefix` with the node it may stand for.
StepOutcome initialState(const model::BooleanModel& model, const std::vector<NodeFix>& init,
                         std::vector<char>& state, const char* prefix, std::ostream& err);

// The time since `start` in seconds, with two decimals, for the summaries.
std::string secondsSince(std::chrono::steady_clock::time_point start);

}  // namespace gatekit
