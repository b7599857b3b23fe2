// The network check reads the report and the tree log leniently (which also
// checks that they describe the same network) and the network by
// Gatewright's rules, then encodes both sides into one AND graph: a variable
// per node of the network, literals of the log read through the inverted
// list, appended nodes expanded in dependency order. The miters that hashing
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
#include "check/encode.h"
#include "check/messages.h"
#include "results/dependency_order.h"
#include "results/infix.h"
#include "results/messages.h"
#include "results/numbers.h"
#include "results/report.h"
#include "results/tree_log.h"

namespace {

// A reference of a network function to a node number in n+1..N: in the log,
// that number names an appended node instead.
struct Capture {
  std::size_t node;
  std::string name;
};

struct NetworkCheck {
  NetworkCheck(const TextFile& networkFile, const TextFile& logFile, std::ostream& outStream)
      : network(networkFile), logName(logFile.name), log(splitLines(logFile.text)), out(outStream) {}

  const TextFile& network;
  const std::string& logName;
  std::vector<std::string_view> log;  // the log's lines, node k at k - 1
  std::ostream& out;

  GatewrightReport report;
  TreeLog treeLog;
  std::int64_t n = 0;  // functions read
  std::int64_t N = 0;  // nodes, appended ones included
  std::vector<bool> inverted;          // by node number
  std::vector<std::uint32_t> order;    // appended indices (node - n - 1), every one after those it reads
  std::vector<std::string_view> networkLines;  // the accepted lines, node k at k - 1
  std::vector<Capture> captures;

  Cnf cnf;
  int firstNodeVariable = 0;             // node k's value is firstNodeVariable + k - 1
  std::vector<int> networkLiteral;       // by node number
  std::vector<int> logLiteral;           // by node number, appended ones included
  InfixLine line;
  std::vector<int> scratch;

  int freeInput(const std::string& name) { return cnf.variableNamed(name); }

  bool isAppended(std::int64_t j) const { return j > n && j <= N; }
  bool isConstant(std::size_t node) const { return treeLog.constant[node - 1]; }

  // What a literal of the log (not a constant line) reads.
  int logVariable(std::string_view nameView) {
    const std::string name(nameView);
    if (name.size() == 1) return freeInput(name);
    const std::int32_t j = nodeOfName(name);
    if (j >= 1 && j <= n) {
      const int value = firstNodeVariable + j - 1;
      return inverted[static_cast<std::size_t>(j)] ? -value : value;
    }
    if (isAppended(j)) return logLiteral[static_cast<std::size_t>(j)];
    return freeInput(name);
  }

  bool readNetwork(ReadFailure& refusal);
  bool orderAppended(ReadFailure& refusal);
  void encodeLog();
  CheckOutcome prove();
  void showDifference(std::size_t k, boolstuff::BoolExprParser& parser, std::ostream& shown);
};

// The network's accepted lines, encoded. The reading rules are the network
// builder's: a line the parser rejects is no node; a function that is one
// name of one character is a constant, 0 for "0" and 1 for any other, with
// any NOTs over it ignored.
bool NetworkCheck::readNetwork(ReadFailure& refusal) {
  boolstuff::BoolExprParser parser;
  firstNodeVariable = cnf.newVariable();
  for (std::int64_t k = 2; k <= n; ++k) cnf.newVariable();
  networkLiteral.assign(static_cast<std::size_t>(n) + 1, Cnf::kFalse);
  std::size_t k = 0;
  LineCursor lines(network.text);
  for (std::string_view text; lines.next(text);) {
    std::unique_ptr<ParserTree> expr;
    try {
      expr.reset(parser.parse(std::string(text)));
    } catch (const boolstuff::BoolExprParser::Error&) {
      continue;
    }
    if (!expr) continue;
    ++k;
    if (static_cast<std::int64_t>(k) > n) continue;
    networkLines.push_back(text);
    const ParserTree* core = expr.get();
    while (core->getType() == ParserTree::NOT) core = core->getRight();
    if (core->getType() == ParserTree::VALUE && core->getValue().size() == 1) {
      networkLiteral[k] = core->getValue() == "0" ? Cnf::kFalse : Cnf::kTrue;
      continue;
    }
    const auto resolve = [&](const std::string& name) {
      const std::int32_t j = nodeOfName(name);
      if (name.size() > 1 && j >= 1 && j <= n) return firstNodeVariable + j - 1;
      if (name.size() > 1 && isAppended(j)) captures.push_back({k, name});
      return freeInput(name);
    };
    networkLiteral[k] = encodeParserTree(cnf, expr.get(), resolve);
  }
  if (static_cast<std::int64_t>(k) == n) return true;
  refusal = ReadFailure{FailureKind::Malformed, network.name, 0, 0,
                        msg::functionCount(k, static_cast<std::size_t>(n))};
  return false;
}

// A loop would let the solver pick any value for the nodes on it, so it is
// refused.
bool NetworkCheck::orderAppended(ReadFailure& refusal) {
  std::vector<std::uint32_t> loop;
  if (orderDependencies(treeLog.appendedReads, order, loop)) return true;
  std::vector<std::size_t> nodes;
  for (const std::uint32_t a : loop) nodes.push_back(a + static_cast<std::size_t>(n) + 1);
  refusal = ReadFailure{FailureKind::Malformed, logName, 0, 0, msg::appendedLoop(nodes)};
  return false;
}

void NetworkCheck::encodeLog() {
  logLiteral.assign(static_cast<std::size_t>(N) + 1, Cnf::kTrue);
  const auto resolve = [&](const InfixTerm& term) { return logVariable(term.name); };
  const auto encodeNode = [&](std::size_t t) {
    if (isConstant(t)) return;  // a node without inputs: the empty AND, true
    readInfix(log[t - 1], line);
    logLiteral[t] = encodeInfix(cnf, line, resolve, scratch);
  };
  for (const std::uint32_t a : order) encodeNode(a + static_cast<std::size_t>(n) + 1);
  for (std::size_t t = 1; t <= static_cast<std::size_t>(n); ++t) encodeNode(t);
}

// Node k's variables and the appended nodes it expands, with their values in
// the solver's current model.
void NetworkCheck::showDifference(std::size_t k, boolstuff::BoolExprParser& parser, std::ostream& text) {
  std::vector<std::int32_t> nodes;
  std::vector<std::string> frees;
  std::vector<std::int32_t> appended;
  const auto classify = [&](const std::string& name, bool inLog) {
    const std::int32_t j = nodeOfName(name);
    if (name.size() > 1 && j >= 1 && j <= n)
      nodes.push_back(j);
    else if (inLog && name.size() > 1 && isAppended(j))
      appended.push_back(j);
    else
      frees.push_back(name);
  };
  {
    std::vector<std::string> names;
    const std::unique_ptr<ParserTree> expr(parser.parse(std::string(networkLines[k - 1])));
    const ParserTree* core = expr.get();
    while (core->getType() == ParserTree::NOT) core = core->getRight();
    if (!(core->getType() == ParserTree::VALUE && core->getValue().size() == 1)) collectNames(expr.get(), names);
    for (const std::string& name : names) classify(name, false);
  }
  std::vector<std::size_t> pending{k};
  std::vector<bool> seen(static_cast<std::size_t>(N) + 1, false);
  while (!pending.empty()) {
    const std::size_t t = pending.back();
    pending.pop_back();
    if (isConstant(t)) continue;
    readInfix(log[t - 1], line);
    const std::size_t before = appended.size();
    for (const InfixTerm& term : line.terms)
      if (term.kind == InfixTerm::Literal) classify(std::string(term.name), true);
    for (std::size_t i = before; i < appended.size(); ++i) {
      const std::size_t j = static_cast<std::size_t>(appended[i]);
      if (!seen[j]) pending.push_back(j);
      seen[j] = true;
    }
  }
  const auto tidy = [](auto& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  };
  tidy(nodes);
  tidy(frees);
  tidy(appended);

  const bool isInverted = inverted[k];
  text << msg::nodeDiffers(k);
  text << msg::kNetworkLabel << networkLines[k - 1] << '\n';
  text << msg::kLogLabel << log[k - 1] << '\n';
  text << msg::kInvertedLabel << (isInverted ? "yes" : "no") << '\n';
  text << msg::kCounterexampleLabel;
  for (const std::int32_t j : nodes) text << " x" << j << '=' << cnf.value(firstNodeVariable + j - 1);
  for (const std::string& name : frees) text << ' ' << name << '=' << cnf.value(freeInput(name));
  if (nodes.empty() && frees.empty()) text << msg::kNoVariables;
  text << '\n';
  if (!appended.empty()) {
    text << msg::kAppendedLabel;
    for (const std::int32_t j : appended) text << " x" << j << '=' << cnf.value(logLiteral[static_cast<std::size_t>(j)]);
    text << '\n';
  }
  const bool networkValue = cnf.value(networkLiteral[k]);
  text << msg::networkVerdict(networkValue, cnf.value(logLiteral[k]), networkValue != isInverted);
}

CheckOutcome NetworkCheck::prove() {
  std::vector<std::pair<int, int>> miters;  // expected and log literal of a node not settled by hashing
  std::vector<std::size_t> miterNodes;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
    const int expected = inverted[k] ? -networkLiteral[k] : networkLiteral[k];
    if (expected == logLiteral[k]) continue;  // built alike: equal without search
    miters.push_back({expected, logLiteral[k]});
    miterNodes.push_back(k);
  }
  boolstuff::BoolExprParser parser;
  // differences in node order, each with the assignment that showed it
  std::map<std::size_t, std::string> differences;
  bool unsearched = false;  // miters left when kMaxDifferences were found
  std::vector<int> switches;
  std::vector<std::size_t> switchNodes;
  for (std::size_t begin = 0; begin < miters.size(); begin += kBatchSize) {
    if (differences.size() == kMaxDifferences) {
      unsearched = true;
      break;
    }
    const std::size_t end = std::min(miters.size(), begin + kBatchSize);
    cnf.beginBatch();
    switches.clear();
    switchNodes.clear();
    for (std::size_t i = begin; i < end; ++i) {
      switches.push_back(cnf.miterOf(miters[i].first, miters[i].second));
      switchNodes.push_back(miterNodes[i]);
    }
    // each assignment found shows every node it sets apart; those leave the
    // next question
    while (differences.size() < kMaxDifferences && cnf.anyCanHold(switches)) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < switches.size(); ++i) {
        if (differences.size() < kMaxDifferences && cnf.holds(switches[i])) {
          std::ostringstream text;
          showDifference(switchNodes[i], parser, text);
          differences.emplace(switchNodes[i], text.str());
          continue;
        }
        switches[kept] = switches[i];
        switchNodes[kept] = switchNodes[i];
        ++kept;
      }
      switches.resize(kept);
      switchNodes.resize(kept);
    }
    if (differences.size() == kMaxDifferences && !switches.empty()) unsearched = true;
  }
  for (const auto& difference : differences) out << difference.second;
  if (!differences.empty()) {
    if (unsearched) out << msg::kMoreDifferences;
    return CheckOutcome::Different;
  }
  out << msg::networkProven(static_cast<std::size_t>(n), static_cast<std::size_t>(N - n));
  return CheckOutcome::Proven;
}

}  // namespace

CheckOutcome checkNetwork(const TextFile& network, const TextFile& report, const TextFile& log,
                          std::ostream& out, ReadFailure& refusal) {
  NetworkCheck check(network, log, out);
  if (!readGatewrightReport(report, Strictness::Lenient, check.report, refusal) ||
      !readTreeLog(log, check.report, Strictness::Lenient, check.treeLog, refusal))
    return CheckOutcome::Refused;
  check.n = static_cast<std::int64_t>(check.report.initialCount);
  check.N = static_cast<std::int64_t>(check.report.nodeCount);
  check.inverted.assign(check.report.nodeCount + 1, false);
  for (std::size_t k = 1; k <= check.report.nodeCount; ++k) check.inverted[k] = check.report.inverted[k - 1];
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
  if (!check.orderAppended(refusal)) return CheckOutcome::Refused;
  check.encodeLog();
  return check.prove();
}
