// `Gatekit reach`: the attractors reachable from one state, under
// synchronous or asynchronous update (attractors/reach.cpp), written as
// `Gatekit attractors` writes them (gatekit/attractor_rows.h): the same
// columns, order, summary, --nodes and --count. runAnalysis reads the model
// and applies --fix; --init names the state.
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "attractors/attractors.h"
#include "gatekit/analysis.h"
#include "gatekit/attractor_rows.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/stop_signals.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"

namespace gatekit {

int runReach(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kReachPrefix;
  AnalysisOptions options;
  std::string updateName, init, maxStates, bddNodes;
  attractors::Settings settings;
  std::vector<NodeFix> start;
  bool count = false;  // --count: their number only
  AnalysisCommand command{prefix,
                          help::gatekit::kReachHelp,
                          true,
                          {{"--update", &updateName},
                           {"--init", &init},
                           {"--max-states", &maxStates},
                           {"--bdd-nodes", &bddNodes},
                           {"--count", nullptr, &count}},
                          nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    std::uint64_t nodes = 0;
    if (!readUpdate(updateName, settings.update, complain, lineErr) ||
        !readLimitAndCount(limit, count, options, complain, lineErr) ||
        (!maxStates.empty() &&
         !wholeNumber(maxStates, "--max-states", true, settings.maxStates, complain, lineErr)) ||
        (!bddNodes.empty() && !wholeNumber(bddNodes, "--bdd-nodes", false, nodes, complain, lineErr)))
      return false;
    if (!bddNodes.empty()) settings.nodeLimit = static_cast<int>(std::min<std::uint64_t>(nodes, INT_MAX));
    // The names are checked against the model once it is read.
    if (init.empty()) return complain(lineErr, msg::kReachNeedsInit);
    return nodeValuesOf(init, start) || complain(lineErr, msg::badReachInit(init));
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    attractors::State state;
    if (const StepOutcome named = initialState(model, start, state, prefix, err); !named.ok()) {
      AnalysisEnd end;
      end.status = named;
      return end;
    }
    // A node that --fix holds has its value from the start, as in simulate.
    for (const NodeFix& fix : options.fixes) state[model::nodeNamed(model, fix.name)] = fix.value ? 1 : 0;
    settings.limit = options.limit;

    attractors::Result result;
    int sig = 0;
    {
      const StopSignals signals;
      settings.stop = signals.flag();
      result = attractors::reachableAttractors(model, state, settings);
      sig = signals.signal();
    }
    RowSink sink(out);
    AttractorRows rows(sink, model, options.nodes, count);
    for (const attractors::Attractor& attractor : result.attractors) rows.write(attractor);
    // A search stopped early (a resource limit, a signal) has no number to give.
    if (count && result.outcome == attractors::Outcome::Complete) out << result.attractors.size() << '\n';
    sink.flush();
    AnalysisEnd end = attractorListingEnd(result, settings, prefix);
    if (result.outcome == attractors::Outcome::Stopped) {
      if (sig == 0) sig = SIGTERM;
      end.status = 128 + sig;
      end.message = msg::reachStopped(signalName(sig), result.attractors.size());
    }
    return end;
  });
}

}  // namespace gatekit
