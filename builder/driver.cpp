// Reading loop and end-of-input phases of the network builder. The k-th
// accepted line becomes node k, named xk. Negations are pushed down to the
// variables as NOTtest would do it, within its retry limit, in one walk.
#include "builder/driver.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "builder/messages.h"
#include "builder/passes.h"
#include "builder/report.h"
#include "runtime/fd_streams.h"
#include "tree/import.h"
#include "tree/lists.h"
#include "tree/node.h"
#include "tree/text_sink.h"

using namespace gatewright;

namespace {

// Owns the network's trees for the whole run, whichever way it ends.
struct Network {
  FunctionList Functions;
  NameList Names;
  ~Network() { freeEntries(Functions, Names); }
};

}  // namespace

int runBuilder(std::istream& in, std::ostream& out, std::ostream& err, std::ostream& log) {
  boolstuff::BoolExprParser parser;
  Network network;
  std::string line;
  std::size_t counter = 0;
  bool rejected = false;

  while (std::getline(in, line)) {
    std::unique_ptr<ParserTree> expr;
    try {
      expr.reset(parser.parse(line));
    } catch (const boolstuff::BoolExprParser::Error& e) {
      err << "Column " << e.index + 1 << ": error #" << static_cast<int>(e.code) << std::endl;
      rejected = true;
      continue;
    }
    // The parser raises its error rather than return no tree; should it ever
    // return none, the line is skipped without a node number.
    if (!expr) continue;
    // NOTtest is called once, then up to kNotRetries times while it makes a
    // step, then once more as the final check: a line needing at most
    // kNotRetries + 1 steps is accepted.
    if (countNOTsteps(expr.get(), kNotRetries + 2) > kNotRetries + 1) {
      err << kNotProblems << std::endl;
      return kStatusNotProblems;
    }
    bNode* Fi = CloneTreePushed(expr.get());
    appendEntry(network.Functions, network.Names, Fi, nodeName('x', ++counter));
  }
  if (in.bad()) {
    err << kReadFailed << streamErrorText(in) << std::endl;
    return kStatusIoError;
  }

  AssemblyResult assembly = assembleNetwork(network.Functions, network.Names);
  if (assembly.firstStageFailed) {
    err << kFirstStageProblems << std::endl;
    return kStatusFirstStage;
  }

  TextSink report(out);
  writeReport(report, network.Functions, assembly.NumEdges, assembly.nitial_n_nodes,
              assembly.Negatives);
  if (!report.flush()) {
    err << kWriteFailed << streamErrorText(out) << std::endl;
    return kStatusIoError;
  }

  TextSink logText(log);
  for (const bNode* root : network.Functions) {
    printTree(logText, root);
    logText.put('\n');
  }
  if (!logText.flush()) {
    err << kLogWriteFailed << streamErrorText(log) << std::endl;
    return kStatusIoError;
  }
  return rejected ? kStatusLinesRejected : kStatusOk;
}
