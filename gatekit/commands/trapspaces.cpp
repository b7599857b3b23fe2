// `Gatekit trapspaces`: the minimal (or, with --max, the maximal) trap spaces
// of a model. runAnalysis reads the model as import does and applies --fix;
// the model's own functions go to the listing in trapspaces/. Each line goes
// out as soon as it is found, flushed, so that a reader such as `head` sees
// it while the search goes on.
#include <ostream>
#include <string>

#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/messages.h"
#include "gatekit/tsv.h"
#include "help/gatekit.h"
#include "trapspaces/trapspaces.h"

namespace gatekit {

int runTrapspaces(const Arguments& args, std::ostream& out, std::ostream& err) {
  AnalysisOptions options;
  bool maximal = false;  // --max: the maximal trap spaces instead of the minimal ones
  AnalysisCommand command{
      msg::kTrapspacesPrefix, help::gatekit::kTrapspacesHelp, true, {{"--max", nullptr, &maximal}}, nullptr};
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    return readLimit(limit, options.limit, complain, lineErr);
  };
  return runAnalysis(args, command, options, out, err, [&](model::BooleanModel& model) {
    AnalysisEnd end;
    trapspaces::Options search;
    search.kind = maximal ? trapspaces::Kind::Maximal : trapspaces::Kind::Minimal;
    search.limit = options.limit;
    trapspaces::Result result;
    {
      RowSink sink(out, true);
      writeNameHeader(model, sink);
      // Standard output has failed: runAnalysis reports it.
      if (!sink.flush()) return end;
      result = trapspaces::listTrapSpaces(model, search, [&](const trapspaces::Subspace& space) {
        for (std::size_t column = 0; column < space.size(); ++column) {
          sink.put(space[column]);
          if (column + 1 < space.size()) sink.put('\t');
        }
        return sink.endRow();
      });
    }
    end.summary = [result, maximal](std::ostream& summaryErr, const std::string& seconds) {
      summaryErr << msg::trapSpacesSummary(result.found, maximal,
                                           result.outcome == runtime::Outcome::Complete, seconds)
                 << '\n';
    };
    return end;
  });
}

}  // namespace gatekit
