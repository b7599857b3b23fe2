// `Gatekit fixpoints`: the steady states of a model. runAnalysis reads the
// model as import does and applies --fix; this file builds the AND-NOT
// network in this process as convert does (gatekit/network_step.h) and
// hands it to the analysis in fixpoints/, which lists the states in order
// or counts them. The states go out as they are found, so a consumer can
// stop early; --nodes writes the chosen columns (gatekit/projection.h).
// SIGINT and SIGTERM end the listing with the states written.
#include <signal.h>

#include <ostream>
#include <string>

#include "fixpoints/count.h"
#include "fixpoints/enumerate.h"
#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/network_step.h"
#include "gatekit/projection.h"
#include "gatekit/stop_signals.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"
#include "runtime/large_stack.h"

namespace gatekit {

int runFixpoints(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kFixpointsPrefix;
  AnalysisOptions options;
  bool count = false;  // --count: the number of states only
  AnalysisCommand command{
      prefix, help::gatekit::kFixpointsHelp, true, {{"--count", nullptr, &count}}, nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    return readLimitAndCount(limit, count, options, complain, lineErr);
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    AnalysisEnd end;
    fixpoints::Network network;
    if (const StepOutcome built = buildNetwork(model, network, err); !built.ok()) {
      end.status = built;
      return end;
    }
    const StopSignals signals;
    // A signal ends the run with what was written and says so.
    const auto stopped = [&](std::uint64_t written) {
      const int sig = signals.signal() != 0 ? signals.signal() : SIGTERM;
      end.status = 128 + sig;
      end.message = msg::fixpointsStopped(signalName(sig), written, count);
      return end;
    };
    if (count) {
      const fixpoints::CountResult counted = fixpoints::countSteadyStates(
          network, fixpoints::kCountNodeLimit, fixpoints::kCountRebuildBelow, signals.flag());
      if (counted.outcome == runtime::Outcome::Stopped) return stopped(0);
      if (counted.outcome == runtime::Outcome::ResourceLimit) {
        err << prefix << msg::kCountGivesUp << '\n';
        end.status = runtime::kStatusOutOfMemory;
        return end;
      }
      const std::string number = counted.count.decimal();
      out << number << '\n';
      end.summary = [number](std::ostream& summaryErr, const std::string& seconds) {
        summaryErr << msg::fixpointsSummary(number, msg::FixpointsEnd::Counted, seconds) << '\n';
      };
      return end;
    }

    // The header of model names, then one line of 0/1 columns per state.
    fixpoints::EnumerationResult result;
    if (!options.nodes.empty()) {
      // The chosen columns; the states come sorted, the first node most
      // significant.
      RowSink sink(out);
      writeProjectedHeader(model, options.nodes, "", true, sink);
      ProjectedRows rows(sink, options.nodes, mergingOf(options.nodes, model.nodeCount(), true));
      const std::string leading;
      result = fixpoints::enumerateSteadyStates(
          network, options.limit,
          [&](const fixpoints::State& state) {
            return rows.add(leading, [&](std::size_t node) { return state[node] ? '1' : '0'; });
          },
          fixpoints::ListingMethod::Mixed, fixpoints::SolverMemory::KeptToExit, signals.flag());
      rows.finish();
    } else {
      RowSink sink(out);
      // A model without nodes has an empty header and one empty state.
      writeNameHeader(model, sink);
      result = fixpoints::enumerateSteadyStates(
          network, options.limit,
          [&](const fixpoints::State& state) {
            for (std::size_t column = 0; column < state.size(); ++column) {
              if (column != 0) sink.put('\t');
              sink.put(state[column] ? '1' : '0');
            }
            return sink.endRow();
          },
          fixpoints::ListingMethod::Mixed, fixpoints::SolverMemory::KeptToExit, signals.flag());
    }
    if (result.outcome == runtime::Outcome::Stopped) return stopped(result.found);
    end.summary = [result](std::ostream& summaryErr, const std::string& seconds) {
      summaryErr << msg::fixpointsSummary(std::to_string(result.found),
                                          result.outcome == runtime::Outcome::Complete
                                              ? msg::FixpointsEnd::All
                                              : msg::FixpointsEnd::StoppedAtLimit,
                                          seconds)
                 << '\n';
    };
    return end;
  });
}

}  // namespace gatekit
