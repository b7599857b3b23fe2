// `Gatekit reach`: the attractors reachable from one state, under
// synchronous or asynchronous update (attractors/reach.cpp), written in
// the rows of `Gatekit attractors`: the same columns, order and summary,
// and with --nodes the same merged rows (gatekit/projection.h).
// runAnalysis reads the model and applies --fix; --init names the state.
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "attractors/attractors.h"
#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/projection.h"
#include "gatekit/stop_signals.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"
#include "model/state.h"

namespace gatekit {

namespace {

void writeRow(RowSink& sink, std::size_t number, const std::string& size, const std::vector<char>& values) {
  sink.number(number);
  sink.put('\t');
  sink.append(size);
  for (const char value : values) {
    sink.put('\t');
    sink.put(value);
  }
  sink.endRow();
}

// --init: NAME=0|1 pairs, each name once, checked against the model later.
bool readState(const std::string& init, std::vector<NodeFix>& start, const Complaint& complain,
               std::ostream& err) {
  if (init.empty()) return complain(err, msg::kReachNeedsInit);
  for (const std::string& pair : commaSeparated(init)) {
    NodeFix read;
    if (!nodeBitOf(pair, read)) return complain(err, msg::badReachInit(init));
    for (const NodeFix& earlier : start)
      if (earlier.name == read.name) return complain(err, msg::badReachInit(init));
    start.push_back(read);
  }
  return true;
}

}  // namespace

int runReach(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kReachPrefix;
  AnalysisOptions options;
  std::string updateName, init, maxStates, bddNodes;
  attractors::Settings settings;
  std::vector<NodeFix> start;
  AnalysisCommand command{prefix,
                          help::gatekit::kReachHelp,
                          true,
                          {{"--update", &updateName},
                           {"--init", &init},
                           {"--max-states", &maxStates},
                           {"--bdd-nodes", &bddNodes}},
                          nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    std::uint64_t nodes = 0;
    if (!readUpdate(updateName, settings.update, complain, lineErr) ||
        !readLimit(limit, options.limit, complain, lineErr) ||
        (!maxStates.empty() &&
         !wholeNumber(maxStates, "--max-states", true, settings.maxStates, complain, lineErr)) ||
        (!bddNodes.empty() && !wholeNumber(bddNodes, "--bdd-nodes", false, nodes, complain, lineErr)))
      return false;
    if (!bddNodes.empty()) settings.nodeLimit = static_cast<int>(std::min<std::uint64_t>(nodes, INT_MAX));
    return readState(init, start, complain, lineErr);
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    AnalysisEnd end;
    attractors::State state(model.nodeCount(), 0);
    for (const NodeFix& value : start) {
      const std::size_t node = model::nodeNamed(model, value.name);
      if (node == model.nodeCount()) {
        err << prefix << msg::unknownInitNode(value.name, nearestNodeName(model, value.name)) << '\n';
        end.status = kStatusUsage;
        return end;
      }
      state[node] = value.value ? 1 : 0;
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
    std::vector<char> values(model.nodeCount());
    RowSink sink(out);
    // --nodes: the rows of one attractor that agree on the chosen nodes are
    // one, as in attractors.
    ProjectedRows projected(sink, options.nodes, mergingOf(options.nodes, model.nodeCount(), false));
    if (!options.nodes.empty()) {
      writeProjectedHeader(model, options.nodes, "attractor\tsize\t", true, sink);
    } else {
      sink.append(model.nodeCount() == 0 ? "attractor\tsize" : "attractor\tsize\t");
      writeNameHeader(model, sink);
    }
    std::size_t number = 0;
    std::map<std::pair<std::size_t, std::string>, std::size_t> sizes;  // (digits, size) sorts by number
    std::vector<std::size_t> outside;
    for (const attractors::Attractor& attractor : result.attractors) {
      ++number;
      ++sizes[{attractor.size.size(), attractor.size}];
      if (attractor.outsideMinimalTrapSpaces) outside.push_back(number);
      if (!options.nodes.empty()) {
        const std::string leading = std::to_string(number) + '\t' + attractor.size + '\t';
        if (attractor.states.empty())
          projected.add(leading, [&](std::size_t node) { return model::symbolOf(attractor.subspace[node]); });
        for (const attractors::State& visited : attractor.states)
          projected.add(leading, [&](std::size_t node) { return static_cast<char>('0' + visited[node]); });
        projected.finish();
        continue;
      }
      if (attractor.states.empty()) {
        for (std::size_t node = 0; node < values.size(); ++node)
          values[node] = model::symbolOf(attractor.subspace[node]);
        writeRow(sink, number, attractor.size, values);
        continue;
      }
      for (const attractors::State& visited : attractor.states) {
        for (std::size_t node = 0; node < values.size(); ++node)
          values[node] = static_cast<char>('0' + visited[node]);
        writeRow(sink, number, attractor.size, values);
      }
    }
    sink.flush();
    std::vector<std::string> groups;
    for (const auto& [size, count] : sizes)
      groups.push_back(
          msg::attractorsOfSize(count, size.second, settings.update == attractors::Update::Sync));
    end.summary = [count = result.attractors.size(), groups,
                   limit = result.outcome == attractors::Outcome::Limit, outside,
                   prefix](std::ostream& summaryErr, const std::string& seconds) {
      summaryErr << msg::attractorsSummary(count, groups, limit, seconds) << '\n';
      for (const std::size_t attractor : outside)
        summaryErr << prefix << msg::outsideMinimalTrapSpaces(attractor) << '\n';
    };
    if (result.outcome == attractors::Outcome::ResourceLimit) {
      end.status = kStatusIncomplete;
      end.message = msg::stoppedAtResource(result.limitReached, settings.nodeLimit);
    } else if (result.outcome == attractors::Outcome::Stopped) {
      if (sig == 0) sig = SIGTERM;
      end.status = 128 + sig;
      end.message = std::string("INCOMPLETE: stopped by ") + signalName(sig) + ": " +
                    msg::attractorsFound(result.attractors.size()) + " written; more may be reachable";
    }
    return end;
  });
}

}  // namespace gatekit
