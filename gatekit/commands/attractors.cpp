// `Gatekit attractors`: every attractor of a model under synchronous or
// asynchronous update. runAnalysis reads the model as import does and
// applies --fix; the model's own functions go to attractors/. Writes one
// row per state (or one row of the enclosing subspace for a large
// attractor) and a summary; --count writes their number instead, and
// --nodes the chosen columns (gatekit/projection.h).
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
#include "gatekit/projection.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"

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

// The groups of the summary, "1 steady state", "2 cycles of 5", by size.
std::vector<std::string> bySize(const std::vector<attractors::Attractor>& found, attractors::Update update) {
  std::map<std::pair<std::size_t, std::string>, std::size_t> sizes;  // (digits, size) sorts by number
  for (const attractors::Attractor& attractor : found) ++sizes[{attractor.size.size(), attractor.size}];
  std::vector<std::string> groups;
  for (const auto& [size, count] : sizes)
    groups.push_back(msg::attractorsOfSize(count, size.second, update == attractors::Update::Sync));
  return groups;
}

// The rows on the chosen columns: an attractor's states that agree on them
// are one row, with their number in count.
void writeProjected(const model::BooleanModel& model, const attractors::Result& result,
                    const std::vector<std::size_t>& columns, std::ostream& out) {
  RowSink sink(out);
  writeProjectedHeader(model, columns, "attractor\tsize\t", true, sink);
  ProjectedRows rows(sink, columns, mergingOf(columns, model.nodeCount(), false));
  for (std::size_t k = 0; k < result.attractors.size(); ++k) {
    const attractors::Attractor& attractor = result.attractors[k];
    const std::string leading = std::to_string(k + 1) + '\t' + attractor.size + '\t';
    if (attractor.states.empty())
      rows.add(leading, [&](std::size_t node) {
        return attractor.subspace[node] < 0 ? '*' : static_cast<char>('0' + attractor.subspace[node]);
      });
    for (const attractors::State& state : attractor.states)
      rows.add(leading, [&](std::size_t node) { return static_cast<char>('0' + state[node]); });
  }
  rows.finish();
}

}  // namespace

int runAttractors(const Arguments& args, std::ostream& out, std::ostream& err) {
  AnalysisOptions options;
  std::string updateName, maxStates;
  attractors::Settings settings;
  bool count = false;  // --count: their number only
  AnalysisCommand command{
      msg::kAttractorsPrefix,
      help::gatekit::kAttractorsHelp,
      true,
      {{"--update", &updateName}, {"--max-states", &maxStates}, {"--count", nullptr, &count}},
      nullptr};
  command.takesNodes = true;
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    return readUpdate(updateName, settings.update, complain, lineErr) &&
           readLimit(limit, options.limit, complain, lineErr) &&
           (maxStates.empty() ||
            wholeNumber(maxStates, "--max-states", true, settings.maxStates, complain, lineErr)) &&
           (!count || options.nodeNames.empty() || complain(lineErr, msg::kCountWithNodes)) &&
           (!count || limit.empty() || complain(lineErr, msg::kCountWithLimit));
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    settings.limit = options.limit;
    const attractors::Result result = attractors::findAttractors(model, settings);
    if (count) {
      // A search stopped at a resource limit has no number to give.
      if (result.outcome != attractors::Outcome::ResourceLimit) out << result.attractors.size() << '\n';
    } else if (!options.nodes.empty()) {
      writeProjected(model, result, options.nodes, out);
    } else {
      RowSink sink(out);
      sink.append(model.nodeCount() == 0 ? "attractor\tsize" : "attractor\tsize\t");
      writeNameHeader(model, sink);
      std::vector<char> values(model.nodeCount());
      for (std::size_t k = 0; k < result.attractors.size(); ++k) {
        const attractors::Attractor& attractor = result.attractors[k];
        if (attractor.states.empty()) {
          for (std::size_t node = 0; node < values.size(); ++node)
            values[node] =
                attractor.subspace[node] < 0 ? '*' : static_cast<char>('0' + attractor.subspace[node]);
          writeRow(sink, k + 1, attractor.size, values);
          continue;
        }
        for (const attractors::State& state : attractor.states) {
          for (std::size_t node = 0; node < values.size(); ++node)
            values[node] = static_cast<char>('0' + state[node]);
          writeRow(sink, k + 1, attractor.size, values);
        }
      }
    }
    AnalysisEnd end;
    std::vector<std::size_t> outside;
    for (std::size_t k = 0; k < result.attractors.size(); ++k)
      if (result.attractors[k].outsideMinimalTrapSpaces) outside.push_back(k + 1);
    end.summary = [count = result.attractors.size(), groups = bySize(result.attractors, settings.update),
                   limit = result.outcome == attractors::Outcome::Limit,
                   outside](std::ostream& summaryErr, const std::string& seconds) {
      summaryErr << msg::attractorsSummary(count, groups, limit, seconds) << '\n';
      for (const std::size_t attractor : outside)
        summaryErr << msg::kAttractorsPrefix << msg::outsideMinimalTrapSpaces(attractor) << '\n';
    };
    if (result.outcome == attractors::Outcome::ResourceLimit) {
      end.status = kStatusIncomplete;
      end.message = msg::stoppedAtResource(result.limitReached);
    }
    return end;
  });
}

}  // namespace gatekit
