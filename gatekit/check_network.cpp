// The network check reads the report, the tree log and the network, checks
// that report and log describe the same network, then encodes both sides into
// one solver: a variable per node of the network, literals of the log read
// through the inverted list, appended nodes expanded in dependency order.
// One switched clause asks whether any node can differ; each model found
// names differing nodes, which are shown and left out of the next question.
#include "gatekit/check_network.h"

#include <boolstuff/BoolExprParser.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gatekit/check_cnf.h"
#include "gatekit/check_encode.h"
#include "gatekit/check_infix.h"
#include "gatekit/check_messages.h"
#include "gatekit/check_text.h"
#include "tree/names.h"

using namespace gatecheck;

namespace {

struct Edge {
  std::int32_t source;
  std::int32_t target;
  bool complemented;  // sign -1
};

struct Report {
  std::uint64_t nodeCount = 0;           // N, the appended nodes included
  std::vector<Edge> edges;               // edge line i is report line 3 + i
  std::uint64_t initialCount = 0;        // n, the functions read
  std::vector<std::uint64_t> inverted;   // increasing node numbers
};

// The report's layout, line by line; every deviation is located.
bool readReport(const TextFile& file, Report& report, std::ostream& err) {
  const std::vector<std::string_view>& lines = file.lines;
  std::size_t next = 0;  // index of the next line to read
  std::string_view line;
  const auto take = [&](const char* what) {
    if (next >= lines.size()) return bad(err, file, lines.size(), std::string("ends before ") + what);
    line = lines[next++];
    return true;
  };
  const auto expect = [&](std::string_view text) {
    if (!take(quoted(text).c_str())) return false;
    if (line != text) return bad(err, file, next, "expected " + quoted(text) + ", found " + quoted(line));
    return true;
  };

  std::int32_t edgeCount = 0;
  if (!take("the node count")) return false;
  if (!readUnsigned(line, report.nodeCount) || report.nodeCount > INT32_MAX)
    return bad(err, file, next, "expected the node count, found " + quoted(line));
  if (!take("the edge count")) return false;
  if (!readSigned32(line, edgeCount) || edgeCount < 0)
    return bad(err, file, next, "expected the edge count, found " + quoted(line));
  for (std::int32_t i = 0; i < edgeCount; ++i) {
    if (!take("the last edge line")) return false;
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    Edge edge{};
    const std::string_view sign = second == std::string_view::npos ? "" : line.substr(second + 1);
    if (second == std::string_view::npos || !readSigned32(line.substr(0, first), edge.source) ||
        !readSigned32(line.substr(first + 1, second - first - 1), edge.target) ||
        (sign != "1" && sign != "-1"))
      return bad(err, file, next, "expected an edge line 'source target sign', found " + quoted(line));
    edge.complemented = sign == "-1";
    report.edges.push_back(edge);
  }
  if (!expect("") || !expect("ZERO_NODES") || !expect("") || !expect("INITIAL_NUMBER_OF_NODES_OF_BN"))
    return false;
  if (!take("the initial node count")) return false;
  if (!readUnsigned(line, report.initialCount))
    return bad(err, file, next, "expected the initial node count, found " + quoted(line));
  if (!expect("") || !expect("INVERTED_NODES_BN")) return false;
  while (next < lines.size()) {
    std::uint64_t node = 0;
    line = lines[next++];
    if (!readUnsigned(line, node)) return bad(err, file, next, "expected an inverted node, found " + quoted(line));
    if (node < 1 || node > report.nodeCount)
      return bad(err, file, next, "inverted node " + std::string(line) + " is not a node of the report");
    if (!report.inverted.empty() && node <= report.inverted.back())
      return bad(err, file, next, "the inverted nodes are not increasing");
    report.inverted.push_back(node);
  }
  if (!file.lastLineEnded) return bad(err, file, lines.size(), "the last line has no line end");
  if (report.initialCount > report.nodeCount)
    return bad(err, file, 0, "the initial node count is larger than the node count");
  return true;
}

// A reference of a network function to a node number in n+1..N: in the log,
// that number names an appended node instead.
struct Capture {
  std::size_t node;
  std::string name;
};

struct NetworkCheck {
  NetworkCheck(const TextFile& networkFile, const TextFile& reportText, const TextFile& logFile, std::ostream& outStream,
               std::ostream& errStream)
      : network(networkFile), reportFile(reportText), log(logFile), out(outStream), err(errStream) {}

  const TextFile& network;
  const TextFile& reportFile;
  const TextFile& log;
  std::ostream& out;
  std::ostream& err;

  Report report;
  std::int64_t n = 0;  // functions read
  std::int64_t N = 0;  // nodes, appended ones included
  std::vector<bool> inverted;       // by node number
  std::vector<bool> constant;       // by node number: the log line is 0
  std::vector<std::size_t> refBegin;  // by appended index (node - n - 1): its range in refs
  std::vector<std::int32_t> refs;     // appended nodes that appended nodes read
  std::vector<std::size_t> order;     // appended indices, every one after those it reads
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

  // What a literal of the log (not a constant line) reads.
  int logVariable(std::string_view nameView) {
    const std::string name(nameView);
    if (name.size() == 1) return freeInput(name);
    const std::int32_t j = nodeNumberOf(name);
    if (j >= 1 && j <= n) {
      const int value = firstNodeVariable + j - 1;
      return inverted[static_cast<std::size_t>(j)] ? -value : value;
    }
    if (isAppended(j)) return logLiteral[static_cast<std::size_t>(j)];
    return freeInput(name);
  }

  bool readLogStructure();
  bool orderAppended();
  bool readNetwork();
  void encodeLog();
  int prove();
  void showDifference(std::size_t k, boolstuff::BoolExprParser& parser, std::ostream& shown);
};

// Shapes, edges against the report, and which appended nodes read which.
bool NetworkCheck::readLogStructure() {
  constant.assign(static_cast<std::size_t>(N) + 1, false);
  refBegin.assign(static_cast<std::size_t>(N - n) + 1, 0);
  std::size_t e = 0;
  for (std::int64_t t = 1; t <= N; ++t) {
    const std::size_t lineNumber = static_cast<std::size_t>(t);
    if (t > n) refBegin[static_cast<std::size_t>(t - n - 1)] = refs.size();
    if (!readInfix(log.lines[lineNumber - 1], line))
      return bad(err, log, lineNumber,
                 "column " + std::to_string(line.errorColumn) + ": expected " + line.error);
    const InfixTerm& root = line.terms.back();
    if (root.kind == VAR && root.name.size() == 1) {
      if (root.name != "0" || root.nega) return bad(err, log, lineNumber, "a node without inputs is written 0");
      constant[lineNumber] = true;
      continue;
    }
    for (const InfixTerm& term : line.terms) {
      if (term.kind == OR) return bad(err, log, lineNumber, "an OR: the function is not an AND of literals");
      if (term.kind != VAR || term.name.size() == 1) continue;
      const std::int32_t j = nodeNumberOf(std::string(term.name));
      const Edge expected{j, static_cast<std::int32_t>(t), term.nega};
      const std::string shown = std::to_string(expected.source) + " " + std::to_string(expected.target) +
                                (expected.complemented ? " -1" : " 1");
      if (e >= report.edges.size())
        return bad(err, reportFile, 0,
                   "the log has more edges than the report lists: the next is '" + shown + "' (node " +
                       std::to_string(t) + ", literal " + std::string(term.name) + ")");
      const Edge& listed = report.edges[e];
      if (listed.source != expected.source || listed.target != expected.target ||
          listed.complemented != expected.complemented)
        return bad(err, reportFile, 3 + e,
                   "the log gives the edge '" + shown + "' here (node " + std::to_string(t) + ", literal " +
                       (term.nega ? "~" : "") + std::string(term.name) + ")");
      ++e;
      if (t > n && isAppended(j)) refs.push_back(j);
    }
  }
  refBegin.back() = refs.size();
  if (e != report.edges.size())
    return bad(err, reportFile, 3 + e, "an edge that the log does not have (it has " + std::to_string(e) + ")");
  return true;
}

// Depth-first over the appended nodes, without recursion; a node is ordered
// after everything it reads. A loop would let the solver pick any value for
// the nodes on it, so it is refused.
bool NetworkCheck::orderAppended() {
  const std::size_t count = static_cast<std::size_t>(N - n);
  std::vector<std::uint8_t> state(count, 0);  // 0 not seen, 1 on the path, 2 ordered
  std::vector<std::pair<std::size_t, std::size_t>> path;  // appended index, next ref to follow
  order.reserve(count);
  for (std::size_t start = 0; start < count; ++start) {
    if (state[start] != 0) continue;
    path.push_back({start, refBegin[start]});
    state[start] = 1;
    while (!path.empty()) {
      const std::size_t a = path.back().first;
      if (path.back().second == refBegin[a + 1]) {
        state[a] = 2;
        order.push_back(a);
        path.pop_back();
        continue;
      }
      const std::size_t b = static_cast<std::size_t>(refs[path.back().second++] - n - 1);
      if (state[b] == 2) continue;
      if (state[b] == 1) {
        std::string loop;
        auto onPath = std::find_if(path.begin(), path.end(), [&](const auto& p) { return p.first == b; });
        for (; onPath != path.end(); ++onPath) loop += "node " + std::to_string(onPath->first + n + 1) + " -> ";
        loop += "node " + std::to_string(b + n + 1);
        return bad(err, log, 0, "the appended nodes read each other in a loop: " + loop);
      }
      state[b] = 1;
      path.push_back({b, refBegin[b]});
    }
  }
  return true;
}

// The network's accepted lines, encoded. The reading rules are the network
// builder's: a line the parser rejects is no node; a function that is one
// name of one character is a constant, 0 for "0" and 1 for any other, with
// any NOTs over it ignored.
bool NetworkCheck::readNetwork() {
  boolstuff::BoolExprParser parser;
  firstNodeVariable = cnf.newVariable();
  for (std::int64_t k = 2; k <= n; ++k) cnf.newVariable();
  networkLiteral.assign(static_cast<std::size_t>(n) + 1, Cnf::kFalse);
  std::size_t k = 0;
  for (const std::string_view text : network.lines) {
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
      const std::int32_t j = nodeNumberOf(name);
      if (name.size() > 1 && j >= 1 && j <= n) return firstNodeVariable + j - 1;
      if (name.size() > 1 && isAppended(j)) captures.push_back({k, name});
      return freeInput(name);
    };
    networkLiteral[k] = encodeParserTree(cnf, expr.get(), resolve);
  }
  if (static_cast<std::int64_t>(k) != n)
    return bad(err, network, 0,
               std::to_string(k) + " functions, but the report's initial node count is " + std::to_string(n));
  return true;
}

void NetworkCheck::encodeLog() {
  logLiteral.assign(static_cast<std::size_t>(N) + 1, Cnf::kTrue);
  const auto resolve = [&](const InfixTerm& term) { return logVariable(term.name); };
  const auto encodeNode = [&](std::size_t t) {
    if (constant[t]) return;  // a node without inputs: the empty AND, true
    readInfix(log.lines[t - 1], line);
    logLiteral[t] = encodeInfix(cnf, line, resolve, scratch);
  };
  for (const std::size_t a : order) encodeNode(a + static_cast<std::size_t>(n) + 1);
  for (std::size_t t = 1; t <= static_cast<std::size_t>(n); ++t) encodeNode(t);
}

// Node k's variables and the appended nodes it expands, with their values in
// the solver's current model.
void NetworkCheck::showDifference(std::size_t k, boolstuff::BoolExprParser& parser, std::ostream& text) {
  std::vector<std::int32_t> nodes;
  std::vector<std::string> frees;
  std::vector<std::int32_t> appended;
  const auto classify = [&](const std::string& name, bool inLog) {
    const std::int32_t j = nodeNumberOf(name);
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
    if (constant[t]) continue;
    readInfix(log.lines[t - 1], line);
    const std::size_t before = appended.size();
    for (const InfixTerm& term : line.terms)
      if (term.kind == VAR) classify(std::string(term.name), true);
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
  text << "node " << k << " differs\n";
  text << "  network:        " << networkLines[k - 1] << '\n';
  text << "  log:            " << log.lines[k - 1] << '\n';
  text << "  inverted:       " << (isInverted ? "yes" : "no") << '\n';
  text << "  counterexample:";
  for (const std::int32_t j : nodes) text << " x" << j << '=' << cnf.value(firstNodeVariable + j - 1);
  for (const std::string& name : frees) text << ' ' << name << '=' << cnf.value(freeInput(name));
  if (nodes.empty() && frees.empty()) text << " (no variables)";
  text << '\n';
  if (!appended.empty()) {
    text << "  appended nodes:";
    for (const std::int32_t j : appended) text << " x" << j << '=' << cnf.value(logLiteral[static_cast<std::size_t>(j)]);
    text << '\n';
  }
  const bool networkValue = cnf.value(networkLiteral[k]);
  text << "  the network gives " << networkValue << ", the log " << cnf.value(logLiteral[k])
      << ", where it should give " << (networkValue != isInverted) << '\n';
}

int NetworkCheck::prove() {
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
    if (unsearched) out << kMoreDifferences;
    return kStatusDifferent;
  }
  out << "proven: " << n << " nodes equal their network functions (" << (N - n) << " appended nodes expanded)\n";
  return kStatusProven;
}

}  // namespace

int checkNetwork(const std::string& networkPath, const std::string& reportPath, const std::string& logPath,
                 std::ostream& out, std::ostream& err) {
  TextFile network, reportFile, log;
  for (auto [path, file] : {std::pair{&networkPath, &network}, {&reportPath, &reportFile}, {&logPath, &log}}) {
    if (!readTextFile(*path, *file)) {
      err << kCheckPrefix << kCannotRead << *path << '\n';
      return kStatusBadInput;
    }
  }
  NetworkCheck check(network, reportFile, log, out, err);
  if (!readReport(reportFile, check.report, err)) return kStatusBadInput;
  check.n = static_cast<std::int64_t>(check.report.initialCount);
  check.N = static_cast<std::int64_t>(check.report.nodeCount);
  check.inverted.assign(check.report.nodeCount + 1, false);
  for (const std::uint64_t k : check.report.inverted) check.inverted[k] = true;
  if (log.lines.size() != check.report.nodeCount) {
    bad(err, log, 0,
        std::to_string(log.lines.size()) + " lines, but the report counts " + std::to_string(check.N) + " nodes");
    return kStatusBadInput;
  }
  if (!check.readLogStructure() || !check.readNetwork()) return kStatusBadInput;
  if (!check.captures.empty()) {
    std::size_t shown = 0;
    for (const Capture& capture : check.captures) {
      if (shown++ == kMaxDifferences) {
        out << kMoreDifferences;
        break;
      }
      out << "node " << capture.node << " reads " << capture.name << ", which names no node of the network's "
          << check.n << "; in the log that number is an appended node, so the reference is not kept apart\n";
    }
    return kStatusDifferent;
  }
  if (!check.orderAppended()) return kStatusBadInput;
  check.encodeLog();
  return check.prove();
}
