// `Gatekit simulate`: runs of a model's dynamics from a given or drawn
// state, one row per step. runAnalysis reads the model as import does and
// applies --fix; the model's own functions go to simulation/. A row's text
// is kept between steps and only the columns that changed are rewritten, so
// an asynchronous step costs the row's copy and not its formatting. With
// --nodes the row holds the chosen columns only; steps are never merged.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "gatekit/model_step.h"
#include "gatekit/projection.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"
#include "simulation/simulate.h"

namespace gatekit {

namespace {

msg::RunEnd endOf(simulation::RunEnd::Kind kind) {
  using Kind = simulation::RunEnd::Kind;
  switch (kind) {
    case Kind::Steps:
      return msg::RunEnd::Steps;
    case Kind::SteadyState:
      return msg::RunEnd::SteadyState;
    case Kind::Cycle:
      return msg::RunEnd::Cycle;
    case Kind::KnownCycle:
      return msg::RunEnd::KnownCycle;
  }
  return msg::RunEnd::Steps;
}

}  // namespace

int runSimulate(const Arguments& args, std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kSimulatePrefix;
  AnalysisOptions options;
  std::string updateName, init, steps, runs, seed;
  simulation::RunSettings settings;
  std::vector<NodeFix> start;  // --init NAME=0|1,...: the nodes named
  AnalysisCommand command{prefix,
                          help::gatekit::kSimulateHelp,
                          false,
                          {{"--update", &updateName},
                           {"--init", &init},
                           {"--steps", &steps},
                           {"--runs", &runs},
                           {"--seed", &seed}},
                          nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string&, std::ostream& lineErr) {
    if (!readUpdate(updateName, settings.update, complain, lineErr) ||
        (!steps.empty() && !wholeNumber(steps, "--steps", true, settings.steps, complain, lineErr)) ||
        (!runs.empty() && !wholeNumber(runs, "--runs", false, settings.runs, complain, lineErr)) ||
        (!seed.empty() && !wholeNumber(seed, "--seed", true, settings.seed, complain, lineErr)))
      return false;
    settings.randomStart = init == "random";
    // The names are checked against the model once it is read.
    return init.empty() || settings.randomStart || nodeValuesOf(init, start) ||
           complain(lineErr, msg::badInit(init));
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    AnalysisEnd end;
    if (const StepOutcome named = initialState(model, start, settings.start, prefix, err); !named.ok()) {
      end.status = named;
      return end;
    }
    settings.held.assign(model.nodeCount(), -1);
    for (const NodeFix& fix : options.fixes)  // applyFixes has found every name
      settings.held[model::nodeNamed(model, fix.name)] = fix.value ? 1 : 0;

    const simulation::Functions functions(model);
    std::vector<simulation::RunEnd> ends;
    {
      RowSink sink(out);
      // The columns written: every node, or those --nodes chose; `at` is
      // each node's column (the number of columns for a node not written).
      const std::size_t columns = options.nodes.empty() ? model.nodeCount() : options.nodes.size();
      std::vector<std::size_t> at(model.nodeCount(), columns);
      if (options.nodes.empty()) {
        sink.append(model.nodeCount() == 0 ? "run\tstep" : "run\tstep\t");
        writeNameHeader(model, sink);
        for (std::size_t node = 0; node < at.size(); ++node) at[node] = node;
      } else {
        writeProjectedHeader(model, options.nodes, "run\tstep\t", false, sink);
        for (std::size_t k = 0; k < options.nodes.size(); ++k) at[options.nodes[k]] = k;
      }
      // The values' text: column k at 2k, the columns separated by tabs.
      std::string row(columns == 0 ? 0 : 2 * columns - 1, '\t');
      ends = simulation::simulate(functions, settings,
                                  [&](std::uint64_t run, std::uint64_t step, const simulation::State& state,
                                      const std::vector<std::uint32_t>& changed) {
                                    for (const std::uint32_t node : changed)
                                      if (at[node] != columns)
                                        row[2 * at[node]] = static_cast<char>('0' + state[node]);
                                    sink.number(run);
                                    sink.put('\t');
                                    sink.number(step);
                                    if (!row.empty()) {
                                      sink.put('\t');
                                      sink.append(row);
                                    }
                                    return sink.endRow();
                                  });
    }
    end.summary = [ends, sync = settings.update == simulation::Update::Sync](std::ostream& summaryErr,
                                                                             const std::string& seconds) {
      for (std::size_t k = 0; k < ends.size(); ++k)
        summaryErr << msg::runSummary(k + 1, endOf(ends[k].kind), ends[k].step, ends[k].since,
                                      ends[k].cycleLength, sync)
                   << '\n';
      summaryErr << msg::simulateSummary(ends.size(), seconds) << '\n';
    };
    return end;
  });
}

}  // namespace gatekit
