// `Gatekit trapspaces`: the minimal (or, with --max, the maximal) trap spaces
// of a model. runAnalysis reads the model as import does and applies --fix;
// the model's own functions go to the listing in trapspaces/. Each line goes
// out as soon as it is found, flushed, so that a reader such as `head` sees
// it while the search goes on; --count only counts them, and --nodes writes
// the chosen columns (gatekit/projection.h). SIGINT and SIGTERM end the
// listing with the lines written.
#include <signal.h>

#include <ostream>
#include <string>

#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/projection.h"
#include "gatekit/stop_signals.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"
#include "model/state.h"
#include "trapspaces/trapspaces.h"

namespace gatekit {

int runTrapspaces(const Arguments& args, std::ostream& out, std::ostream& err) {
  AnalysisOptions options;
  bool maximal = false;  // --max: the maximal trap spaces instead of the minimal ones
  bool count = false;    // --count: their number only
  AnalysisCommand command{msg::kTrapspacesPrefix,
                          help::gatekit::kTrapspacesHelp,
                          true,
                          {{"--max", nullptr, &maximal}, {"--count", nullptr, &count}},
                          nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    return readLimitAndCount(limit, count, options, complain, lineErr);
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    AnalysisEnd end;
    trapspaces::Options search;
    search.kind = maximal ? trapspaces::Kind::Maximal : trapspaces::Kind::Minimal;
    search.limit = options.limit;
    const StopSignals signals;
    search.stop = signals.flag();
    trapspaces::Result result;
    if (count) {
      result = trapspaces::listTrapSpaces(model, search, [](const trapspaces::Subspace&) { return true; });
      // A listing stopped early has no number to give.
      if (result.outcome != runtime::Outcome::Stopped) out << result.found << '\n';
    } else if (!options.nodes.empty()) {
      // The chosen columns; the trap spaces come sorted, the first node
      // most significant.
      RowSink sink(out, true);
      writeProjectedHeader(model, options.nodes, "", true, sink);
      if (!sink.flush()) return end;
      ProjectedRows rows(sink, options.nodes, mergingOf(options.nodes, model.nodeCount(), true));
      const std::string leading;
      result = trapspaces::listTrapSpaces(model, search, [&](const trapspaces::Subspace& space) {
        return rows.add(leading, [&](std::size_t node) { return model::symbolOf(space[node]); });
      });
      rows.finish();
    } else {
      RowSink sink(out, true);
      writeNameHeader(model, sink);
      // Standard output has failed: runAnalysis reports it.
      if (!sink.flush()) return end;
      result = trapspaces::listTrapSpaces(model, search, [&](const trapspaces::Subspace& space) {
        for (std::size_t column = 0; column < space.size(); ++column) {
          sink.put(model::symbolOf(space[column]));
          if (column + 1 < space.size()) sink.put('\t');
        }
        return sink.endRow();
      });
    }
    if (result.outcome == runtime::Outcome::Stopped) {
      const int sig = signals.signal() != 0 ? signals.signal() : SIGTERM;
      end.status = 128 + sig;
      end.message = msg::trapSpacesStopped(signalName(sig), result.found, maximal, count);
      return end;
    }
    const msg::TrapSpacesEnd how = count ? msg::TrapSpacesEnd::Counted
                                   : result.outcome == runtime::Outcome::Complete
                                       ? msg::TrapSpacesEnd::All
                                       : msg::TrapSpacesEnd::StoppedAtLimit;
    end.summary = [result, maximal, how](std::ostream& summaryErr, const std::string& seconds) {
      summaryErr << msg::trapSpacesSummary(result.found, maximal, how, seconds) << '\n';
    };
    return end;
  });
}

}  // namespace gatekit
