// `Gatekit trapspaces`: the minimal (or, with --max, the maximal) trap spaces
// of a model. Reads the model as import does, applies --fix, and hands the
// model's own functions to the listing in trapspaces/. Each line goes out as
// soon as it is found, flushed, so that a reader such as `head` sees it while
// the search goes on.
#include <chrono>
#include <ostream>
#include <string>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "gatekit/options.h"
#include "gatekit/rows.h"
#include "gatekit/steps.h"
#include "help/gatekit.h"
#include "trapspaces/trapspaces.h"

namespace gatekit {

int runTrapspaces(const Arguments& args, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  const char* prefix = msg::kTrapspacesPrefix;
  TrapspacesOptions options;
  const CommandLine line = readTrapspacesOptions(args, options, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run) return answerHelp(line, help::gatekit::kTrapspacesHelp, prefix, out, err);

  model::BooleanModel model;
  if (const int status =
          readFixedModel(options.model, options.format, options.fixes, options.quiet, prefix, model, err);
      status != kStatusOk)
    return status;

  trapspaces::Options search;
  search.kind = options.maximal ? trapspaces::Kind::Maximal : trapspaces::Kind::Minimal;
  search.limit = options.limit;
  trapspaces::Result result;
  {
    RowSink sink(out, true);
    writeNameHeader(model, sink);
    if (!sink.flush()) return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
    result = trapspaces::listTrapSpaces(model, search, [&](const trapspaces::Subspace& space) {
      for (std::size_t column = 0; column < space.size(); ++column) {
        sink.put(space[column]);
        if (column + 1 < space.size()) sink.put('\t');
      }
      return sink.endRow();
    });
  }
  if (!files::flushStandardOutput(out, prefix, err)) return kStatusIo;
  if (!options.quiet)
    err << msg::trapSpacesSummary(result.found, options.maximal, result.complete, secondsSince(start))
        << '\n';
  return kStatusOk;
}

}  // namespace gatekit
