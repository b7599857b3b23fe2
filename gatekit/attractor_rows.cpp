// The attractor rows and summary of attractor_rows.h. A row is the
// attractor's number, its size and one value per column, separated by tabs.
#include "gatekit/attractor_rows.h"

#include <map>
#include <ostream>
#include <utility>

#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "model/state.h"

namespace gatekit {

// Turns attractors into tab-separated rows as they arrive, then sums up the finished result. The
// constructor puts out the header, so it comes before any row; write() takes the next number and
// sends its rows straight to the sink or, when columns were chosen, through projected_, which is
// built on the same sink. attractorListingEnd numbers attractors by their position in the result,
// so its numbers match the rows only when they are written in that order.
AttractorRows::AttractorRows(RowSink& sink, const model::BooleanModel& model,
                             const std::vector<std::size_t>& nodes, bool count)
    : sink_(sink),
      nodes_(nodes),
      count_(count),
      values_(model.nodeCount()),
      projected_(sink, nodes, mergingOf(nodes, model.nodeCount(), false)) {
  if (!nodes_.empty()) {
    writeProjectedHeader(model, nodes_, "attractor\tsize\t", true, sink_);
  } else if (!count_) {
    // With no nodes the header ends at size, without a tab that would open an empty column.
    sink_.append(model.nodeCount() == 0 ? "attractor\tsize" : "attractor\tsize\t");
    writeNameHeader(model, sink_);
  }
}

void AttractorRows::write(const attractors::Attractor& attractor) {
  ++written_;
  // The number has already gone up, so written() still gives the count when no row goes out.
  if (count_) return;
  if (!nodes_.empty()) {
    const std::string leading = std::to_string(written_) + '\t' + attractor.size + '\t';
    if (attractor.states.empty())
      projected_.add(leading, [&](std::size_t node) { return model::symbolOf(attractor.subspace[node]); });
    for (const attractors::State& state : attractor.states)
      projected_.add(leading, [&](std::size_t node) { return static_cast<char>('0' + state[node]); });
    projected_.finish();
    return;
  }
  const auto row = [&] {
    sink_.number(written_);
    sink_.put('\t');
    sink_.append(attractor.size);
    for (const char value : values_) {
      sink_.put('\t');
      sink_.put(value);
    }
    sink_.endRow();
  };
  if (attractor.states.empty()) {
    for (std::size_t node = 0; node < values_.size(); ++node)
      values_[node] = model::symbolOf(attractor.subspace[node]);
    row();
    return;
  }
  for (const attractors::State& state : attractor.states) {
    for (std::size_t node = 0; node < values_.size(); ++node)
      values_[node] = static_cast<char>('0' + state[node]);
    row();
  }
}

AnalysisEnd attractorListingEnd(const attractors::Result& result, const attractors::Settings& settings,
                                const char* prefix) {
  // The groups of the summary, "1 steady state", "2 cycles of 5", by size.
  std::map<std::pair<std::size_t, std::string>, std::size_t> sizes;  // (digits, size) sorts by number
  // Sizes are decimal text, so their length is compared first: (1, "5") comes before (2, "12"),
  // where text order alone would put 12 first.
  for (const attractors::Attractor& attractor : result.attractors)
    ++sizes[{attractor.size.size(), attractor.size}];
  std::vector<std::string> groups;
  for (const auto& [size, count] : sizes)
    groups.push_back(msg::attractorsOfSize(count, size.second, settings.update == attractors::Update::Sync));
  std::vector<std::size_t> outside;
  for (std::size_t k = 0; k < result.attractors.size(); ++k)
    if (result.attractors[k].outsideMinimalTrapSpaces) outside.push_back(k + 1);
  AnalysisEnd end;
  // runAnalysis calls the summary after the body has returned, so it holds copies of what it needs
  // from the result; prefix is copied as a pointer, and its text must still exist then.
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
  }
  return end;
}

}  // namespace gatekit
