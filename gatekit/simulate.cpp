// `Gatekit simulate`: runs of a model's dynamics from a given or drawn
// state, one row per step. Reads the model as import does, applies --fix,
// and hands the model's own functions to simulation/. A row's text is kept
// between steps and only the columns that changed are rewritten, so an
// asynchronous step costs the row's copy and not its formatting.
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "gatekit/rows.h"
#include "gatekit/steps.h"
#include "help/gatekit.h"
#include "simulation/simulate.h"

namespace gatekit {

namespace {

// "run 2: step 9 repeats step 4: a cycle of 5".
std::string runSummary(std::uint64_t run, const simulation::RunEnd& end, simulation::Update update) {
  using Kind = simulation::RunEnd::Kind;
  const std::string head = "run " + std::to_string(run) + ": ";
  const std::string step = "step " + std::to_string(end.step);
  switch (end.kind) {
    case Kind::Steps:
      return head + msg::counted(end.step, "step", "steps");
    case Kind::SteadyState:
      if (update == simulation::Update::Async) return head + step + " is a steady state";
      return head + step + " repeats step " + std::to_string(end.since) + ": a steady state";
    case Kind::Cycle:
      return head + step + " repeats step " + std::to_string(end.since) + ": a cycle of " +
             std::to_string(end.cycleLength);
    case Kind::KnownCycle:
      if (end.cycleLength == 1)
        return head + step + " is the steady state that run " + std::to_string(end.since) + " found";
      return head + step + " is on the cycle of " + std::to_string(end.cycleLength) + " that run " +
             std::to_string(end.since) + " found";
  }
  return head;
}

}  // namespace

int runSimulate(const Arguments& args, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const char* prefix = msg::kSimulatePrefix;
  SimulateOptions options;
  const CommandLine line = readSimulateOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kSimulateHelp, prefix, out, err);

  model::BooleanModel model;
  if (const int status =
          readFixedModel(options.model, options.format, options.fixes, options.quiet, prefix, model, err);
      status != kStatusOk)
    return status;

  simulation::RunSettings settings;
  settings.update = options.update;
  settings.steps = options.steps;
  settings.runs = options.runs;
  settings.seed = options.seed;
  settings.randomStart = options.randomStart;
  settings.start.assign(model.nodeCount(), 0);
  for (const NodeFix& value : options.start) {
    const std::size_t node = model::nodeNamed(model, value.name);
    if (node == model.nodeCount()) {
      err << prefix << msg::unknownInitNode(value.name, nearestNodeName(model, value.name)) << '\n';
      return kStatusUsage;
    }
    settings.start[node] = value.value ? 1 : 0;
  }
  settings.held.assign(model.nodeCount(), -1);
  for (const NodeFix& fix : options.fixes)  // applyFixes has found every name
    settings.held[model::nodeNamed(model, fix.name)] = fix.value ? 1 : 0;

  const simulation::Functions functions(model);
  std::vector<simulation::RunEnd> ends;
  {
    RowSink sink(out);
    sink.append(model.nodeCount() == 0 ? "run\tstep" : "run\tstep\t");
    writeNameHeader(model, sink);
    // The values' text: column k at 2k, the columns separated by tabs.
    std::string row(model.nodeCount() == 0 ? 0 : 2 * model.nodeCount() - 1, '\t');
    ends = simulation::simulate(functions, settings,
                                [&](std::uint64_t run, std::uint64_t step, const simulation::State& state,
                                    const std::vector<std::uint32_t>& changed) {
                                  for (const std::uint32_t node : changed)
                                    row[2 * node] = static_cast<char>('0' + state[node]);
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
  if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
  if (!options.quiet) {
    for (std::size_t k = 0; k < ends.size(); ++k) err << runSummary(k + 1, ends[k], options.update) << '\n';
    err << msg::counted(ends.size(), "run", "runs") << " in " << secondsSince(start) << " s\n";
  }
  return kStatusOk;
}

}  // namespace gatekit
