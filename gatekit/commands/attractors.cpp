// `Gatekit attractors`: every attractor of a model under synchronous or
// asynchronous update. runAnalysis reads the model as import does and
// applies --fix; the model's own functions go to attractors/. Writes one
// row per state (or one row of the enclosing subspace for a large
// attractor) and a summary (gatekit/attractor_rows.h, which reach shares);
// --count writes their number instead, and --nodes the chosen columns.
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "attractors/attractors.h"
#include "gatekit/analysis.h"
#include "gatekit/attractor_rows.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/progress_line.h"
#include "gatekit/stop_signals.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"

namespace gatekit {

namespace {

// --bdd-nodes: a positive whole number; beyond what an int counts, the
// limit is what memory allows.
bool readNodeLimit(const std::string& value, int& nodeLimit, const Complaint& complain, std::ostream& err) {
  std::uint64_t read = 0;
  if (!wholeNumber(value, "--bdd-nodes", false, read, complain, err)) return false;
  nodeLimit = static_cast<int>(std::min<std::uint64_t>(read, INT_MAX));
  return true;
}

}  // namespace

int runAttractors(const Arguments& args, std::ostream& out, std::ostream& err) {
  AnalysisOptions options;
  std::string updateName, maxStates, bddNodes;
  attractors::Settings settings;
  bool count = false;  // --count: their number only
  bool exactSizes = false;
  AnalysisCommand command{msg::kAttractorsPrefix,
                          help::gatekit::kAttractorsHelp,
                          true,
                          {{"--update", &updateName},
                           {"--max-states", &maxStates},
                           {"--bdd-nodes", &bddNodes},
                           {"--count", nullptr, &count},
                           {"--exact-sizes", nullptr, &exactSizes}},
                          nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    return readUpdate(updateName, settings.update, complain, lineErr) &&
           readLimit(limit, options.limit, complain, lineErr) &&
           (maxStates.empty() ||
            wholeNumber(maxStates, "--max-states", true, settings.maxStates, complain, lineErr)) &&
           (bddNodes.empty() || readNodeLimit(bddNodes, settings.nodeLimit, complain, lineErr)) &&
           (!count || options.nodeNames.empty() || complain(lineErr, msg::kCountWithNodes)) &&
           (!count || limit.empty() || complain(lineErr, msg::kCountWithLimit));
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    settings.limit = options.limit;
    settings.exactSizes = exactSizes;
    RowSink sink(out);
    AttractorRows rows(sink, model, options.nodes, count);
    // Those whose place is final go out during the search.
    settings.proven = [&](const attractors::Attractor& attractor) { rows.write(attractor); };
    // SIGINT and SIGTERM end the search with what it proved.
    const StopSignals signals;
    settings.stop = signals.flag();
    ProgressLine progress(err, msg::kAttractorsPrefix, options.quiet);
    settings.progress = [&](const attractors::Progress& done) {
      if (progress.due())
        progress.show(msg::attractorsProgress(done.leaves, done.openBranches, done.attractors));
    };
    const attractors::Result result = attractors::findAttractors(model, settings);
    progress.erase();
    for (std::size_t k = rows.written(); k < result.attractors.size(); ++k) rows.write(result.attractors[k]);
    // A search stopped early (a resource limit, a signal) has no number to give.
    if (count && result.outcome == attractors::Outcome::Complete) out << result.attractors.size() << '\n';
    sink.flush();
    AnalysisEnd end = attractorListingEnd(result, settings, msg::kAttractorsPrefix);
    if (result.outcome == attractors::Outcome::Stopped) {
      const int sig = signals.signal() != 0 ? signals.signal() : SIGTERM;
      end.status = 128 + sig;
      end.message = msg::attractorsStopped(signalName(sig), result.attractors.size(), result.progress.leaves,
                                           result.progress.openBranches, result.progress.trapSpaces,
                                           result.progress.trapSpacesSearched);
    }
    return end;
  });
}

}  // namespace gatekit
