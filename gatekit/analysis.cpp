// The order of the checks on a command line is the commands' own: one
// MODEL, its format, the --fix values, the --nodes list, then the command's
// rules; the names --nodes gives are found in the model once it is read. The time a
// summary gives runs from the start of the command to its last row.
#include "gatekit/analysis.h"

#include <cstdio>
#include <ostream>
#include <utility>

#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"

namespace gatekit {

namespace {

// --nodes A,B --nodes C is --nodes A,B,C: each name once, none empty.
bool readNodeList(const std::vector<std::string>& lists, std::vector<std::string>& names,
                  const Complaint& complain, std::ostream& err) {
  for (const std::string& list : lists)
    for (std::string& name : commaSeparated(list)) {
      if (name.empty()) return complain(err, msg::badNodes(list));
      for (const std::string& earlier : names)
        if (earlier == name) return complain(err, msg::nodeListedTwice(name));
      names.push_back(std::move(name));
    }
  return true;
}

// The nodes that --nodes names, in its order; a name that is no node of the
// model is a wrong command line, with the node it may stand for.
StepOutcome findNodes(const model::BooleanModel& model, AnalysisOptions& options, const char* prefix,
                      std::ostream& err) {
  for (const std::string& name : options.nodeNames) {
    const std::size_t node = model::nodeNamed(model, name);
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownListedNode(name, nearestNodeName(model, name)) << '\n';
      return Failure::Usage;
    }
    options.nodes.push_back(node);
  }
  return {};
}

}  // namespace

CommandLine readAnalysisOptions(const Arguments& args, const AnalysisCommand& command,
                                AnalysisOptions& options, std::ostream& err) {
  const Complaint complain{command.prefix, nullptr};
  std::string format, limit;
  std::vector<std::string> fixes, nodes;
  std::vector<OptionRow> rows{{"--format", &format}, {"--fix", nullptr, nullptr, &fixes}};
  if (command.takesLimit) rows.push_back({"--limit", &limit});
  if (command.takesNodes) rows.push_back({"--nodes", nullptr, nullptr, &nodes});
  rows.push_back({"--quiet", nullptr, &options.quiet});
  rows.insert(rows.end(), command.rows.begin(), command.rows.end());
  Arguments files;
  const CommandLine line = scanArguments(args, rows, files, complain, err);
  if (line != CommandLine::Run) return line;
  // --fix A=0,B=1 is --fix A=0 --fix B=1, as --init takes its list.
  std::vector<std::string> pieces;
  for (const std::string& fix : fixes)
    for (std::string& piece : commaSeparated(fix)) pieces.push_back(std::move(piece));
  const bool right = oneModel(files, options.model, complain, err) &&
                     modelFormat(options.model, format, "--format", options.format, complain, err) &&
                     readFixes(pieces, options.fixes, complain, err) &&
                     readNodeList(nodes, options.nodeNames, complain, err) &&
                     (!command.rules || command.rules(complain, limit, err));
  return right ? CommandLine::Run : CommandLine::Wrong;
}

int runAnalysis(const Arguments& args, const AnalysisCommand& command, AnalysisOptions& options,
                std::ostream& out, std::ostream& err,
                const std::function<AnalysisEnd(model::BooleanModel& model)>& body) {
  const auto start = std::chrono::steady_clock::now();
  const CommandLine line = readAnalysisOptions(args, command, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, command.help, command.prefix, out, err);

  model::BooleanModel model;
  if (const StepOutcome read = readFixedModel(options.model, options.format, options.fixes, options.quiet,
                                              command.prefix, model, err);
      !read.ok())
    return read;
  if (const StepOutcome found = findNodes(model, options, command.prefix, err); !found.ok()) return found;
  const AnalysisEnd end = body(model);
  if (!files::flushStandardOutput(out, command.prefix, err)) return kStatusIo;
  if (!options.quiet && end.summary) end.summary(err, secondsSince(start));
  if (!end.message.empty()) err << command.prefix << end.message << '\n';
  return end.status;
}

bool readLimitAndCount(const std::string& limit, bool count, AnalysisOptions& options,
                       const Complaint& complain, std::ostream& err) {
  if (!readLimit(limit, options.limit, complain, err)) return false;
  if (count && !options.nodeNames.empty()) return complain(err, msg::kCountWithNodes);
  return limit.empty() || !count || complain(err, msg::kCountWithLimit);
}

StepOutcome initialState(const model::BooleanModel& model, const std::vector<NodeFix>& init,
                         std::vector<char>& state, const char* prefix, std::ostream& err) {
  state.assign(model.nodeCount(), 0);
  for (const NodeFix& value : init) {
    const std::size_t node = model::nodeNamed(model, value.name);
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownInitNode(value.name, nearestNodeName(model, value.name)) << '\n';
      return Failure::Usage;
    }
    state[node] = value.value ? 1 : 0;
  }
  return {};
}

std::string secondsSince(std::chrono::steady_clock::time_point start) {
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", elapsed);
  return text;
}

}  // namespace gatekit
