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
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "attractors/attractors.h"
#include "attractors/input_groups.h"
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

// The groups of the summary, "1 steady state", "2 cycles of 5", by size.
std::vector<std::string> bySize(const std::vector<std::string>& sizes, attractors::Update update) {
  std::map<std::pair<std::size_t, std::string>, std::size_t> counts;  // (digits, size) sorts by number
  for (const std::string& size : sizes) ++counts[{size.size(), size}];
  std::vector<std::string> groups;
  for (const auto& [size, number] : counts)
    groups.push_back(msg::attractorsOfSize(number, size.second, update == attractors::Update::Sync));
  return groups;
}

// --bdd-nodes: a positive whole number; beyond what an int counts, the
// limit is what memory allows.
bool readNodeLimit(const std::string& value, int& nodeLimit, const Complaint& complain, std::ostream& err) {
  std::uint64_t read = 0;
  if (!wholeNumber(value, "--bdd-nodes", false, read, complain, err)) return false;
  nodeLimit = static_cast<int>(std::min<std::uint64_t>(read, INT_MAX));
  return true;
}

// Disjoint cubes over the inputs, merged: input by input, two cubes that
// differ only in that input's value become one with it free; the sweep
// repeats until nothing merges. The cubes stay disjoint and cover the same
// valuations; sorted.
std::vector<model::Subspace> mergedCubes(const std::vector<model::Subspace>& cubes) {
  std::set<model::Subspace> merged(cubes.begin(), cubes.end());
  const std::size_t inputs = cubes.empty() ? 0 : cubes.front().size();
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t k = 0; k < inputs; ++k) {
      std::set<model::Subspace> next;
      for (const model::Subspace& cube : merged) {
        model::Subspace other = cube;
        if (cube[k] != model::kFree) other[k] = static_cast<signed char>(1 - cube[k]);
        if (cube[k] == model::kFree || merged.count(other) == 0) {
          next.insert(cube);
          continue;
        }
        other[k] = model::kFree;
        next.insert(std::move(other));
        changed = true;
      }
      merged.swap(next);
    }
  }
  return {merged.begin(), merged.end()};
}

// Beyond this many groups of input valuations, one search of the whole
// model (which splits at every input) costs less than a search per group.
constexpr std::size_t kMostGroupSearches = 4096;

// --group-inputs: one search per group of input valuations that share
// their attractors (attractors/input_groups.h); each attractor's rows
// without the inputs are its family, written once with the input
// valuations under which it exists, as cubes.
AnalysisEnd writeFamilies(const model::BooleanModel& model, attractors::Settings settings, bool count,
                          RowSink& sink, std::ostream& out, const StopSignals& signals) {
  const std::vector<std::size_t> inputs = attractors::freeInputsOf(model);
  std::vector<bool> isInput(model.nodeCount(), false);
  for (const std::size_t input : inputs) isInput[input] = true;
  const std::vector<model::Subspace> groups = attractors::inputGroups(model, inputs, kMostGroupSearches);
  struct Family {
    std::string size;
    std::vector<model::Subspace> cubes;
  };
  std::map<std::vector<std::string>, Family> families;  // by their rows over the other nodes
  settings.proven = nullptr;
  settings.progress = nullptr;
  settings.limit = 0;
  std::size_t searched = 0;
  attractors::Outcome outcome = attractors::Outcome::Complete;
  std::string limitReached;
  // Many groups: one search, each attractor under the valuation of its
  // inputs (which keep their values).
  const bool whole = groups.size() > kMostGroupSearches;
  for (; searched < (whole ? 1 : groups.size()) && outcome == attractors::Outcome::Complete; ++searched) {
    const attractors::Result result = attractors::findAttractors(
        whole ? model : attractors::withInputs(model, inputs, groups[searched]), settings);
    outcome = result.outcome;
    limitReached = result.limitReached;
    for (const attractors::Attractor& attractor : result.attractors) {
      model::Subspace group = whole ? model::Subspace(inputs.size()) : groups[searched];
      if (whole)
        for (std::size_t k = 0; k < inputs.size(); ++k)
          group[k] = static_cast<signed char>(attractor.smallest[inputs[k]]);
      std::vector<std::string> rows;
      const auto row = [&](const auto& valueOf) {
        std::string text;
        for (std::size_t node = 0; node < model.nodeCount(); ++node)
          if (!isInput[node]) text += valueOf(node);
        rows.push_back(std::move(text));
      };
      if (attractor.states.empty())
        row([&](std::size_t node) { return model::symbolOf(attractor.subspace[node]); });
      for (const attractors::State& state : attractor.states)
        row([&](std::size_t node) { return static_cast<char>('0' + state[node]); });
      Family& family = families[rows];
      family.size = attractor.size;
      family.cubes.push_back(std::move(group));
    }
  }
  if (count) {
    if (outcome == attractors::Outcome::Complete) out << families.size() << '\n';
  } else {
    sink.append("attractor\tsize\tinputs");
    for (std::size_t node = 0; node < model.nodeCount(); ++node)
      if (!isInput[node]) {
        sink.put('\t');
        sink.append(model.names[node]);
      }
    sink.endRow();
    std::size_t number = 0;
    for (const auto& [rows, family] : families) {
      std::string cubes;
      for (const model::Subspace& cube : mergedCubes(family.cubes)) {
        if (!cubes.empty()) cubes += ',';
        for (const signed char value : cube) cubes += model::symbolOf(value);
      }
      ++number;
      for (const std::string& row : rows) {
        sink.number(number);
        sink.put('\t');
        sink.append(family.size);
        sink.put('\t');
        sink.append(cubes);
        for (const char value : row) {
          sink.put('\t');
          sink.put(value);
        }
        sink.endRow();
      }
    }
  }
  sink.flush();
  AnalysisEnd end;
  std::vector<std::string> sized;
  for (const auto& [rows, family] : families) sized.push_back(family.size);
  end.summary = [count = families.size(), bySizes = bySize(sized, settings.update), inputs = inputs.size(),
                 searched](std::ostream& summaryErr, const std::string& seconds) {
    summaryErr << msg::attractorFamiliesSummary(count, bySizes, inputs, searched, seconds) << '\n';
  };
  if (outcome == attractors::Outcome::ResourceLimit) {
    end.status = kStatusIncomplete;
    end.message = msg::stoppedAtResource(limitReached, settings.nodeLimit);
  }
  if (outcome == attractors::Outcome::Stopped) {
    const int sig = signals.signal() != 0 ? signals.signal() : SIGTERM;
    end.status = 128 + sig;
    end.message = msg::familiesStopped(signalName(sig), families.size(), whole ? 0 : searched - 1,
                                       whole ? 1 : groups.size());
  }
  return end;
}

}  // namespace

int runAttractors(const Arguments& args, std::ostream& out, std::ostream& err) {
  AnalysisOptions options;
  std::string updateName, maxStates, bddNodes;
  attractors::Settings settings;
  bool count = false;    // --count: their number only
  bool grouped = false;  // --group-inputs: families with the input valuations they exist under
  bool exactSizes = false;
  AnalysisCommand command{msg::kAttractorsPrefix,
                          help::gatekit::kAttractorsHelp,
                          true,
                          {{"--update", &updateName},
                           {"--max-states", &maxStates},
                           {"--bdd-nodes", &bddNodes},
                           {"--count", nullptr, &count},
                           {"--group-inputs", nullptr, &grouped},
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
           (!count || limit.empty() || complain(lineErr, msg::kCountWithLimit)) &&
           (!grouped || limit.empty() || complain(lineErr, msg::kGroupInputsWithLimit)) &&
           (!grouped || options.nodeNames.empty() || complain(lineErr, msg::kGroupInputsWithNodes));
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    settings.limit = options.limit;
    settings.exactSizes = exactSizes;
    if (grouped) {
      RowSink sink(out);
      const StopSignals signals;
      settings.stop = signals.flag();
      return writeFamilies(model, settings, count, sink, out, signals);
    }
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
