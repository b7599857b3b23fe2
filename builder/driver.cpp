// Reading loop and end-of-input phases of the network builder. The k-th
// accepted line becomes node k, named xk. Negations are pushed down to the
// variables as NOTtest would do it, within its retry limit, in one walk.
#include "builder/driver.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "builder/assembly.h"
#include "builder/report.h"
#include "runtime/fd_streams.h"
#include "runtime/text_sink.h"
#include "tree/import.h"

namespace gatewright {

int runBuilder(std::istream& in, std::ostream& out, std::ostream& err, std::ostream& log) {
  boolstuff::BoolExprParser parser;
  NetworkAssembly network(err);  // holds the network read so far, whichever way the run ends
  std::string line;
  bool rejected = false;

  while (runtime::readLine(in, line)) {
    std::unique_ptr<filters::ParserTree> expr;
    try {
      expr.reset(parser.parse(line));
    } catch (const boolstuff::BoolExprParser::Error& e) {
      filters::writeParseError(err, e);
      rejected = true;
      continue;
    }
    // The parser raises its error rather than return no tree; should it ever
    // return none, the line is skipped without a node number.
    if (!expr) continue;
    // NOTtest is called once, then up to kNotRetries times while it makes a
    // step, then once more as the final check: a line needing at most
    // kNotRetries + 1 steps is accepted.
    if (network.importFunction(expr.get()) > kNotRetries + 1) return kStops.stopRun(err, Stop::NotProblems);
    network.addImported();
  }
  if (in.bad()) return kStops.stopRun(err, Stop::ReadFailed, runtime::streamErrorText(in));

  if (!network.finish()) return kStops.stopRun(err, Stop::FirstStage);

  runtime::TextSink report(out);
  writeReport(report, network.size(), network.NumEdges, network.nitial_n_nodes, network.Negatives,
              [&network](runtime::TextSink& edges, std::size_t i) { network.completeNode(i, edges); });
  if (!report.flush()) return kStops.stopRun(err, Stop::WriteFailed, runtime::streamErrorText(out));

  runtime::TextSink logText(log);
  for (std::size_t i = 0; i < network.size(); ++i) {
    network.writeTree(logText, i);
    logText.put('\n');
  }
  if (!logText.flush()) return kStops.stopRun(err, Stop::LogWriteFailed, runtime::streamErrorText(log));
  return rejected ? kStatusLinesRejected : kStatusOk;
}

}  // namespace gatewright
