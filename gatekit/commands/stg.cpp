// `Gatekit stg`: the state transition graph of a small model as DOT, with
// its attractors grouped and coloured (stg/). runAnalysis reads the model as
// import does and applies --fix; this file holds the fixed nodes at their
// values and refuses a graph of more than 2^12 states before it builds
// anything. The graph goes to standard output or, with -o, to a file put in
// place once it is whole.
#include <ostream>
#include <string>
#include <vector>

#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "help/gatekit.h"
#include "stg/state_graph.h"

namespace gatekit {

int runStg(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kStgPrefix;
  AnalysisOptions options;
  std::string updateName, output;
  simulation::Update update = simulation::Update::Async;
  AnalysisCommand command{
      prefix, help::gatekit::kStgHelp, false, {{"--update", &updateName}, {"-o", &output}}, nullptr};
  command.rules = [&](const Complaint& complain, const std::string&, std::ostream& lineErr) {
    return readUpdate(updateName, update, complain, lineErr);
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    AnalysisEnd end;
    const bool toStandardOutput = output.empty() || output == kStandardInputName;
    if (!toStandardOutput) {
      // The model is read by now; -o must still not name it.
      InputFile in;
      if (in.open(options.model) &&
          !files::outputsApart({{"-o", &output}}, false, in, options.model, prefix, err)) {
        end.status = kStatusUsage;
        return end;
      }
    }
    std::vector<int> held(model.nodeCount(), -1);
    std::size_t free = model.nodeCount();
    for (const NodeFix& fix : options.fixes) {  // applyFixes has found every name
      const std::size_t node = model::nodeNamed(model, fix.name);
      free -= held[node] < 0 ? 1 : 0;
      held[node] = fix.value ? 1 : 0;
    }
    if (free > stg::kMostFreeNodes) {
      end.status = kStatusUsage;
      end.message = msg::tooManyStates(free, stg::kMostFreeNodes);
      return end;
    }

    const simulation::Functions functions(model);
    const stg::StateGraph graph = stg::buildStateGraph(functions, held, update);
    OutputFile result;
    if (!toStandardOutput && !files::open(result, output, prefix, err)) {
      end.status = kStatusIo;
      return end;
    }
    stg::writeDot(toStandardOutput ? out : result.stream(), graph, model);
    if (!toStandardOutput &&
        (!files::close(result, output, prefix, err) || !files::commit(result, output, prefix, err))) {
      end.status = kStatusIo;
      return end;
    }
    end.summary = [text =
                       msg::stgSummary(graph.stateCount(), graph.graph.edgeCount(), graph.attractors.size())](
                      std::ostream& summaryErr, const std::string& seconds) {
      summaryErr << text << " in " << seconds << " s\n";
    };
    return end;
  });
}

}  // namespace gatekit
