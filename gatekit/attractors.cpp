// `Gatekit attractors`: every attractor of a model under synchronous or
// asynchronous update. Reads the model as import does, applies --fix, and
// hands the model's own functions to attractors/; writes one row per state
// (or one row of the enclosing subspace for a large attractor) and a summary.
#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "attractors/attractors.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "gatekit/steps.h"
#include "help/gatekit.h"
#include "runtime/text_sink.h"

namespace gatekit {

namespace {

// Runs the analysis from command line to exit status in a fixed order: options, model with its
// fixes, search, rows, flush, summary, resource message. Rows go to out, the summary and warnings
// to err. The search returns its whole result before the first row is written, and rows and
// warnings both number attractors by their position in it, from 1, so a warning can be matched to
// its rows.
void writeRow(runtime::TextSink& sink, std::size_t number, const std::string& size,
              const std::vector<char>& values) {
  sink.number(number);
  sink.put('\t');
  sink.append(size);
  for (const char value : values) {
    sink.put('\t');
    sink.put(value);
  }
  sink.put('\n');
}

// "1 steady state, 2 cycles of 5, 1 cycle of 12": the attractors by size.
std::string bySize(const std::vector<attractors::Attractor>& found, attractors::Update update) {
  std::map<std::pair<std::size_t, std::string>, std::size_t> sizes;  // (digits, size) sorts by number
  for (const attractors::Attractor& attractor : found) ++sizes[{attractor.size.size(), attractor.size}];
  std::string text;
  std::size_t groups = 0;
  for (const auto& [size, count] : sizes) {
    // At most four groups are spelled out: with sizes 1, 2, 3, 5 and 8, the fifth becomes ", ..."
    // and the loop ends.
    if (++groups > 4) {
      text += ", ...";
      break;
    }
    text += text.empty() ? "" : ", ";
    // One state is a steady state under either update. Two attractors of size 12 read "2 cycles of
    // 12" under synchronous update and "2 attractors of 12 states" otherwise.
    if (size.second == "1")
      text += msg::counted(count, "steady state", "steady states");
    else if (update == attractors::Update::Sync)
      text += msg::counted(count, "cycle", "cycles") + " of " + size.second;
    else
      text += msg::counted(count, "attractor", "attractors") + " of " + size.second + " states";
  }
  return text;
}

}  // namespace

int runAttractors(const Arguments& args, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const char* prefix = msg::kAttractorsPrefix;
  AttractorsOptions options;
  const CommandLine line = readAttractorsOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kAttractorsHelp, prefix, out, err);

  model::BooleanModel model;
  if (const int status = readFixedModel(options.model, options.format, options.fixes, prefix, model, err);
      status != kStatusOk)
    return status;

  attractors::Settings settings;
  settings.update = options.update;
  settings.limit = options.limit;
  settings.maxStates = options.maxStates;
  // Beyond what an int counts, the limit is what memory allows.
  settings.nodeLimit = static_cast<int>(std::min<std::uint64_t>(options.bddNodes, INT_MAX));
  const attractors::Result result = attractors::findAttractors(model, settings);

  {
    // The sink has its own block so that it is destroyed before standard output is flushed below;
    // anything it still held would otherwise miss that flush.
    runtime::TextSink sink(out);
    sink.append(model.nodeCount() == 0 ? "attractor\tsize" : "attractor\tsize\t");
    writeNameHeader(model, sink);
    std::vector<char> values(model.nodeCount());
    for (std::size_t k = 0; k < result.attractors.size(); ++k) {
      const attractors::Attractor& attractor = result.attractors[k];
      // Without listed states the attractor gets a single row from its subspace, where a negative
      // entry marks a node that is not fixed: 0, 1, -1 prints as 0, 1, *.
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
  // A failed flush ends the command here, so no summary speaks of rows that may not have been
  // written.
  if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
  if (!options.quiet) {
    std::string summary = msg::attractorsFound(result.attractors.size());
    if (!result.attractors.empty()) summary += " (" + bySize(result.attractors, options.update) + ")";
    if (result.outcome == attractors::Outcome::Limit)
      summary += std::string(", ") + msg::kStoppedAtLimit + ",";
    err << summary << " in " << secondsSince(start) << " s\n";
    for (std::size_t k = 0; k < result.attractors.size(); ++k)
      if (result.attractors[k].outsideMinimalTrapSpaces)
        err << prefix << msg::outsideMinimalTrapSpaces(k + 1) << '\n';
  }
  // This stands outside the quiet check, so a search cut short is reported even without a summary.
  // The rows found until then are already out, and the status tells this end from a complete one.
  if (result.outcome == attractors::Outcome::ResourceLimit) {
    err << prefix << msg::stoppedAtResource(result.limitReached, settings.nodeLimit) << '\n';
    return kStatusIncomplete;
  }
  return kStatusOk;
}

}  // namespace gatekit
