// The network check reads the report and the tree log leniently (which also
// checks that they describe the same network, check/log_encoding.h) and the
// network by Gatewright's rules, then encodes both sides into one AND graph: a
// variable per node of the network, literals of the log read through the
// inverted list, appended nodes expanded in dependency order. The miters that hashing
// does not settle go to the solver in batches, each in a fresh solver; each
// model found names differing nodes, which are shown and left out of the
// next question.
#include "check/check.h"

#include <boolstuff/BoolExprParser.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/cnf.h"
#include "check/differences.h"
#include "check/encode.h"
#include "check/log_encoding.h"
#include "check/messages.h"

namespace check {

namespace {

// A reference of a network function to a node number in n+1..N: in the log,
// that number names an appended node instead.
struct Capture {
  std::size_t node;
  std::string name;
};

struct NetworkCheck {
  NetworkCheck(const reading::TextFile& networkFile, const reading::TextFile& logFile,
               std::ostream& outStream)
      : network(networkFile), run(logFile), out(outStream) {}

  const reading::TextFile& network;
  LogEncoding run;  // the report and the log
  std::ostream& out;

  std::int64_t n = 0;                          // functions read
  std::vector<std::string_view> networkLines;  // the accepted lines, node k at k - 1
  std::vector<Capture> captures;

  Cnf cnf;
  std::vector<int> networkLiteral;  // by node number

  int freeInput(const std::string& name) { return cnf.variableNamed(name); }

  bool readNetwork(reading::ReadFailure& refusal);
  CheckOutcome prove();
  void showDifference(std::size_t k, boolstuff::BoolExprParser& parser, std::ostream& shown);
};

// The network's accepted lines, encoded. The reading rules are the network
// builder's: a line the parser rejects is no node; a function that is one
// name of one character is a constant, 0 for "0" and 1 for any other, with
// any NOTs over it ignored.
bool NetworkCheck::readNetwork(reading::ReadFailure& refusal) {
  boolstuff::BoolExprParser parser;
  run.firstNodeVariable = cnf.newVariable();
  for (std::int64_t k = 2; k <= n; ++k) cnf.newVariable();
  networkLiteral.assign(static_cast<std::size_t>(n) + 1, Cnf::kFalse);
  std::size_t k = 0;
  reading::LineCursor lines(network.text);
  for (std::string_view text; lines.next(text);) {
    std::unique_ptr<filters::ParserTree> expr;
    try {
      expr.reset(parser.parse(std::string(text)));
    } catch (const boolstuff::BoolExprParser::Error&) {
      continue;
    }
    if (!expr) continue;
    ++k;
    if (static_cast<std::int64_t>(k) > n) continue;
    networkLines.push_back(text);
    const filters::ParserTree* core = expr.get();
    while (core->getType() == filters::ParserTree::NOT) core = core->getRight();
    if (core->getType() == filters::ParserTree::VALUE && core->getValue().size() == 1) {
      networkLiteral[k] = core->getValue() == "0" ? Cnf::kFalse : Cnf::kTrue;
      continue;
    }
    const auto resolve = [&](const std::string& name) {
      std::int32_t j = 0;
      const LogEncoding::NameRole role = run.roleOf(name, j);
      if (role == LogEncoding::NameRole::Original) return run.firstNodeVariable + j - 1;
      if (role == LogEncoding::NameRole::Appended) captures.push_back({k, name});
      return freeInput(name);
    };
    networkLiteral[k] = encodeParserTree(cnf, expr.get(), resolve);
  }
  if (static_cast<std::int64_t>(k) == n) return true;
  refusal = reading::ReadFailure{reading::FailureKind::Malformed, network.name, 0, 0,
                                 msg::functionCount(k, static_cast<std::size_t>(n))};
  return false;
}

// Node k's variables and the appended nodes it expands, with their values in
// the solver's current model.
void NetworkCheck::showDifference(std::size_t k, boolstuff::BoolExprParser& parser, std::ostream& text) {
  // A name of the network line that spells an appended node's number is a
  // free input there: the network has no appended nodes.
  LogEncoding::Reads reads;
  {
    std::vector<std::string> names;
    const std::unique_ptr<filters::ParserTree> expr(parser.parse(std::string(networkLines[k - 1])));
    const filters::ParserTree* core = expr.get();
    while (core->getType() == filters::ParserTree::NOT) core = core->getRight();
    if (!(core->getType() == filters::ParserTree::VALUE && core->getValue().size() == 1))
      collectNames(expr.get(), names);
    for (std::string& name : names) {
      std::int32_t j = 0;
      if (run.roleOf(name, j) == LogEncoding::NameRole::Original)
        reads.originals.push_back(j);
      else
        reads.frees.push_back(std::move(name));
    }
  }
  run.collectReads(k, reads);
  const std::vector<std::int32_t>& nodes = reads.originals;
  const std::vector<std::string>& frees = reads.frees;
  const std::vector<std::int32_t>& appended = reads.appended;

  const bool isInverted = run.inverted[k];
  text << msg::nodeDiffers(k);
  text << msg::kNetworkLabel << networkLines[k - 1] << '\n';
  text << msg::kLogLabel << run.log[k - 1] << '\n';
  text << msg::kInvertedLabel << (isInverted ? "yes" : "no") << '\n';
  text << msg::kCounterexampleLabel;
  for (const std::int32_t j : nodes) text << " x" << j << '=' << cnf.value(run.firstNodeVariable + j - 1);
  for (const std::string& name : frees) text << ' ' << name << '=' << cnf.value(freeInput(name));
  if (nodes.empty() && frees.empty()) text << msg::kNoVariables;
  text << '\n';
  if (!appended.empty()) {
    text << msg::kAppendedLabel;
    for (const std::int32_t j : appended)
      text << " x" << j << '=' << cnf.value(run.logLiteral[static_cast<std::size_t>(j)]);
    text << '\n';
  }
  const bool networkValue = cnf.value(networkLiteral[k]);
  text << msg::networkVerdict(networkValue, cnf.value(run.logLiteral[k]), networkValue != isInverted);
}

CheckOutcome NetworkCheck::prove() {
  std::vector<std::pair<int, int>> miters;  // expected and log literal of a node not settled by hashing
  std::vector<std::size_t> miterNodes;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
    const int expected = run.inverted[k] ? -networkLiteral[k] : networkLiteral[k];
    if (expected == run.logLiteral[k]) continue;  // built alike: equal without search
    miters.push_back({expected, run.logLiteral[k]});
    miterNodes.push_back(k);
  }
  boolstuff::BoolExprParser parser;
  const auto show = [&](std::size_t k, std::ostream& text) { showDifference(k, parser, text); };
  if (writeDifferences(cnf, miters, miterNodes, show, out)) return CheckOutcome::Different;
  out << msg::networkProven(static_cast<std::size_t>(n), static_cast<std::size_t>(run.N - n));
  return CheckOutcome::Proven;
}

}  // namespace

CheckOutcome checkNetwork(const reading::TextFile& network, const reading::TextFile& report,
                          const reading::TextFile& log, std::ostream& out, reading::ReadFailure& refusal) {
  NetworkCheck check(network, log, out);
  if (!check.run.read(report, log, refusal)) return CheckOutcome::Refused;
  check.n = check.run.n;
  if (!check.readNetwork(refusal)) return CheckOutcome::Refused;
  if (!check.captures.empty()) {
    std::size_t shown = 0;
    for (const Capture& capture : check.captures) {
      if (shown++ == kMaxDifferences) {
        out << msg::kMoreDifferences;
        break;
      }
      out << msg::capturedReference(capture.node, capture.name, static_cast<std::size_t>(check.n));
    }
    return CheckOutcome::Different;
  }
  if (!check.run.orderAppended(refusal)) return CheckOutcome::Refused;
  check.run.encode(check.cnf);
  return check.prove();
}

}  // namespace check
