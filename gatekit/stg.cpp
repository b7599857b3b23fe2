// `Gatekit stg`: the state transition graph of a small model as DOT, with
// its attractors grouped and coloured (stg/). Reads the model as import
// does, holds the --fix nodes at their values, and refuses a graph of more
// than 2^12 states before it builds anything. The graph goes to standard
// output or, with -o, to a file put in place once it is whole.
#include <ostream>
#include <vector>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "gatekit/steps.h"
#include "help/gatekit.h"
#include "stg/state_graph.h"

namespace gatekit {

int runStg(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kStgPrefix;
  StgOptions options;
  const CommandLine line = readStgOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kStgHelp, prefix, out, err);
  const bool toStandardOutput = options.output.empty() || options.output == kStandardInputName;

  InputFile in;
  if (!in.open(options.model)) {
    err << prefix << msg::cannotOpen(options.model, in.reason()) << '\n';
    return kStatusIo;
  }
  if (!files::outputsApart({{"-o", &options.output}}, toStandardOutput, in, options.model, prefix, err))
    return kStatusUsage;
  model::BooleanModel model;
  if (const int status =
          readModelFile(in, options.model, options.format, ModelSummary::None, prefix, model, err);
      status != kStatusOk)
    return status;
  if (const int status = applyFixes(model, options.fixes, prefix, err); status != kStatusOk) return status;

  std::vector<int> held(model.nodeCount(), -1);
  std::size_t free = model.nodeCount();
  for (const NodeFix& fix : options.fixes) {
    std::size_t node = 0;
    while (model.names[node] != fix.name) ++node;  // applyFixes has found every name
    free -= held[node] < 0 ? 1 : 0;
    held[node] = fix.value ? 1 : 0;
  }
  if (free > stg::kMostFreeNodes) {
    err << prefix << msg::tooManyStates(free, stg::kMostFreeNodes) << '\n';
    return kStatusUsage;
  }

  const simulation::Functions functions(model);
  const stg::StateGraph graph = stg::buildStateGraph(functions, held, options.update);
  OutputFile result;
  if (!toStandardOutput && !files::open(result, options.output, prefix, err)) return kStatusIo;
  stg::writeDot(toStandardOutput ? out : result.stream(), graph, model);
  if (toStandardOutput ? !files::flushStandardOutput(out, prefix, err)
                       : !files::close(result, options.output, prefix, err) ||
                             !files::commit(result, options.output, prefix, err))
    return kStatusIo;
  if (!options.quiet)
    err << prefix << msg::stgSummary(graph.stateCount(), graph.graph.edgeCount(), graph.attractors.size())
        << '\n';
  return kStatusOk;
}

}  // namespace gatekit
