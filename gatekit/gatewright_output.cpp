// The report and the log are read line by line, with every count and every
// section checked, and the log's literals compared with the report's edges,
// so that a report and a log from different runs, or a truncated file, are
// turned away with the line that shows it.
#include "gatekit/gatewright_output.h"

#include <istream>
#include <string>

#include "gatekit/messages.h"

namespace {

// Parses the report into a node count, edges and inversion flags, then parses the log into one
// flat list of literals while checking it against that report. The report has to be read first,
// since the log reader takes its node range, its x and s names and its expected edges from it. Log
// line n describes node n, and its literals must match the next unused edges one by one. Nodes
// count from 1 in both files and in ReportEdge, but from 0 in the literals.
constexpr std::uint32_t kMaxNode = 0x7fffffff;

// A plain decimal number (no sign, no blanks) of at most kMaxNode.
bool parseNumber(const std::string& text, std::size_t begin, std::size_t end,
                 std::uint32_t& value) {
  if (begin >= end) return false;
  std::uint64_t number = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // Tested after each digit, so number is at most kMaxNode before it is multiplied and cannot
    // overflow 64 bits, however many digits follow.
    if (number > kMaxNode) return false;
  }
  value = static_cast<std::uint32_t>(number);
  return true;
}

bool parseNumber(const std::string& text, std::uint32_t& value) {
  return parseNumber(text, 0, text.size(), value);
}

// Counts lines as it hands them out, so messages can name them; a failed read leaves the count
// unchanged.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}
  bool next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++number_;
    return true;
  }
  std::size_t number() const { return number_; }
  bool bad() const { return in_.bad(); }

 private:
  std::istream& in_;
  std::size_t number_ = 0;
};

// Splits at the first two blanks and takes all the rest as the sign, so a doubled blank or
// trailing text fails. "3 5 -1" gives source 3, target 5 and inhibits true.
bool parseEdge(const std::string& line, ReportEdge& edge) {
  const std::size_t blank1 = line.find(' ');
  if (blank1 == std::string::npos) return false;
  const std::size_t blank2 = line.find(' ', blank1 + 1);
  if (blank2 == std::string::npos) return false;
  const std::string sign = line.substr(blank2 + 1);
  if (sign != "1" && sign != "-1") return false;
  edge.inhibits = sign == "-1";
  return parseNumber(line, 0, blank1, edge.source) &&
         parseNumber(line, blank1 + 1, blank2, edge.target);
}

}  // namespace

bool readGatewrightReport(std::istream& in, GatewrightReport& report, ReadFailure& failure) {
  LineReader lines(in);
  std::string line;
  bool ended = false;
  // Once set, ended stays set; fail uses it to tell a file that is too short from a wrong line.
  auto next = [&]() {
    if (!lines.next(line)) {
      ended = true;
      line.clear();
    }
    return !ended;
  };
  auto fail = [&](std::string message) {
    // A file that ends early because a read failed is unreadable, not short.
    if (ended && lines.bad()) {
      failure = ReadFailure{0, 0, msg::readFailed("the report could not be read to its end")};
      return false;
    }
    failure = ReadFailure{lines.number() + (ended ? 1 : 0), 0, std::move(message)};
    if (ended) failure.message += msg::fileEnds();
    return false;
  };
  auto expectLine = [&](const char* text) {
    next();
    if (ended || line != text) return fail(msg::reportExpectedLine(text));
    return true;
  };
  auto expectNumber = [&](const char* what, std::uint32_t& value) {
    next();
    if (ended || !parseNumber(line, value)) return fail(msg::reportExpectedNumber(what));
    return true;
  };

  std::uint32_t nodes = 0;
  std::uint32_t announced = 0;
  if (!expectNumber("the number of nodes", nodes) ||
      !expectNumber("the number of edges", announced))
    return false;
  report.nodeCount = nodes;
  report.edges.clear();
  // An empty line closes the edge list. The end of the file stops the loop too, and the test after
  // it tells the two apart.
  while (next() && !line.empty()) {
    ReportEdge edge{};
    if (!parseEdge(line, edge)) return fail(msg::reportEdgeLine(line));
    if (edge.source == 0 || edge.source > nodes)
      return fail(msg::reportNodeOutOfRange(edge.source, nodes));
    if (edge.target == 0 || edge.target > nodes)
      return fail(msg::reportNodeOutOfRange(edge.target, nodes));
    // Targets may repeat but not fall, which keeps the edges of a node together; readTreeLog
    // relies on this to walk them with a single index.
    if (!report.edges.empty() && edge.target < report.edges.back().target)
      return fail(msg::reportEdgesUnordered());
    report.edges.push_back(edge);
  }
  if (ended) return fail(msg::reportExpectedLine(""));
  if (report.edges.size() != announced) {
    failure = ReadFailure{2, 0, msg::reportEdgeCount(announced, report.edges.size())};
    return false;
  }
  std::uint32_t initial = 0;
  if (!expectLine("ZERO_NODES") || !expectLine("") ||
      !expectLine("INITIAL_NUMBER_OF_NODES_OF_BN") ||
      !expectNumber("the initial number of nodes", initial))
    return false;
  if (initial > nodes) return fail(msg::reportInitialCount(initial, nodes));
  report.initialCount = initial;
  if (!expectLine("") || !expectLine("INVERTED_NODES_BN")) return false;
  report.inverted.assign(nodes, false);
  std::uint32_t previous = 0;
  while (next()) {
    std::uint32_t node = 0;
    // This section runs to the end of the file, so even an empty line is refused here.
    if (!parseNumber(line, node)) return fail(msg::reportTrailing());
    if (node == 0 || node > nodes) return fail(msg::reportNodeOutOfRange(node, nodes));
    // The numbers must rise strictly, which also refuses duplicates.
    if (node <= previous) return fail(msg::reportInvertedUnordered());
    report.inverted[node - 1] = true;
    previous = node;
  }
  // The list has no announced count, so without this test one cut short by a read failure would
  // pass as complete.
  if (lines.bad()) {
    failure = ReadFailure{0, 0, msg::readFailed("the report could not be read to its end")};
    return false;
  }
  return true;
}

namespace {

// One log line: "0", or literals joined by '&' within parentheses.
class LogLineParser {
 public:
  LogLineParser(const std::string& line, const GatewrightReport& report,
                std::vector<AndNotLiteral>& literals, ReadFailure& failure)
      : line_(line), report_(report), literals_(literals), failure_(failure) {}

  // wantOperand says whether an operand or an operator may come next, and depth counts open
  // parentheses. Grouping does not change an AND, so only the literals are kept: "(x1&(~x2))"
  // appends node 0 plain and node 1 complemented.
  bool parse() {
    if (line_ == "0") return true;
    std::size_t depth = 0;
    bool wantOperand = true;
    std::size_t i = 0;
    for (;;) {
      while (i < line_.size() && line_[i] == ' ') ++i;
      if (i == line_.size()) break;
      const char c = line_[i];
      if (wantOperand && c == '(') {
        ++depth;
        ++i;
      } else if (wantOperand && (c == '~' || c == 'x' || c == 's')) {
        if (!literal(i)) return false;
        wantOperand = false;
      } else if (!wantOperand && c == '&') {
        wantOperand = true;
        ++i;
      } else if (!wantOperand && c == ')' && depth > 0) {
        --depth;
        ++i;
      } else if (c == '|') {
        return fail(i, msg::logNotAnd());
      } else {
        return fail(i, msg::logSyntax(msg::quoted(std::string(1, c))));
      }
    }
    // Refuses an empty line, a trailing '&' and an unclosed parenthesis.
    if (wantOperand || depth > 0) return fail(i, msg::logSyntax("the end of the line"));
    return true;
  }

 private:
  // Sets just the column, counted from 1, and the message; readTreeLog has set the line before
  // parsing.
  bool fail(std::size_t column0, std::string message) {
    failure_.column = column0 + 1;
    failure_.message = std::move(message);
    return false;
  }

  bool literal(std::size_t& i) {
    const std::size_t begin = i;
    const bool complemented = line_[i] == '~';
    if (complemented) ++i;
    if (i == line_.size() || (line_[i] != 'x' && line_[i] != 's'))
      return fail(i, msg::logSyntax(i == line_.size() ? "the end of the line"
                                                      : msg::quoted(std::string(1, line_[i]))));
    const bool named_s = line_[i] == 's';
    const std::size_t digits = ++i;
    while (i < line_.size() && line_[i] >= '0' && line_[i] <= '9') ++i;
    std::uint32_t node = 0;
    const std::string text = line_.substr(begin, i - begin);
    // A letter without digits gives an empty range, which parseNumber refuses.
    if (!parseNumber(line_, digits, i, node)) return fail(begin, msg::logSyntax(msg::quoted(text)));
    if (node == 0 || node > report_.nodeCount)
      return fail(begin, msg::reportNodeOutOfRange(node, report_.nodeCount));
    // The letter has to agree with the report: s for a node listed as inverted, x for the others.
    if (named_s != report_.inverted[node - 1])
      return fail(begin, msg::logInversionMismatch(text, report_.inverted[node - 1]));
    literals_.push_back({node - 1, complemented});
    return true;
  }

  const std::string& line_;
  const GatewrightReport& report_;
  std::vector<AndNotLiteral>& literals_;
  ReadFailure& failure_;
};

// Orders the appended nodes so that each follows the appended nodes it reads
// (iterative depth-first search); false when they read each other in a cycle.
bool orderAppended(AndNotNetwork& network, std::size_t& cycleNode) {
  const std::size_t count = network.nodeCount();
  // kOpen marks nodes still on the stack, kDone those already placed in the order.
  enum : std::uint8_t { kNew, kOpen, kDone };
  std::vector<std::uint8_t> state(count, kNew);
  std::vector<std::pair<std::uint32_t, std::size_t>> stack;  // node, next literal
  network.appendedOrder.clear();
  for (std::size_t start = network.initialCount; start < count; ++start) {
    if (state[start] != kNew) continue;
    stack.push_back({static_cast<std::uint32_t>(start), network.firstLiteral[start]});
    state[start] = kOpen;
    while (!stack.empty()) {
      // This reference points into the stack and must not be used after the push_back below, which
      // may move the elements.
      auto& top = stack.back();
      if (top.second == network.firstLiteral[top.first + 1]) {
        state[top.first] = kDone;
        network.appendedOrder.push_back(top.first);
        stack.pop_back();
        continue;
      }
      // Steps to the next literal before anything is pushed, so the walk resumes there when this
      // node is on top again.
      const std::uint32_t read = network.literals[top.second++].node;
      // Initial nodes need no place in the order. With initialCount 2, if node 2 reads 3 and node
      // 3 reads 0, the order becomes 3, 2.
      if (read < network.initialCount || state[read] == kDone) continue;
      // A node still open is being read by one that it depends on, or by itself.
      if (state[read] == kOpen) {
        cycleNode = read;
        return false;
      }
      state[read] = kOpen;
      stack.push_back({read, network.firstLiteral[read]});
    }
  }
  return true;
}

}  // namespace

bool readTreeLog(std::istream& in, const GatewrightReport& report, AndNotNetwork& network,
                 ReadFailure& failure) {
  network.initialCount = report.initialCount;
  network.inverted = report.inverted;
  // The literals of node n run from firstLiteral[n] up to firstLiteral[n + 1], hence the leading
  // 0. Lines with 2, 0 and 1 literals give 0, 2, 2, 3.
  network.firstLiteral.assign(1, 0);
  network.literals.clear();
  LineReader lines(in);
  std::string line;
  std::size_t edge = 0;
  while (lines.next(line)) {
    const std::size_t node = lines.number();
    if (node > report.nodeCount) {
      // Count the rest, for a message that says how long the log is.
      while (lines.next(line)) {
      }
      failure = ReadFailure{0, 0, msg::logLineCount(lines.number(), report.nodeCount)};
      return false;
    }
    failure.line = node;
    const std::size_t first = network.literals.size();
    LogLineParser parser(line, report, network.literals, failure);
    if (!parser.parse()) return false;
    // The node's edge lines are the next ones in the report, one per literal.
    for (std::size_t i = first; i < network.literals.size(); ++i, ++edge) {
      const AndNotLiteral& literal = network.literals[i];
      if (edge == report.edges.size() || report.edges[edge].target != node ||
          report.edges[edge].source != literal.node + 1 ||
          report.edges[edge].inhibits != literal.complemented) {
        failure = ReadFailure{node, 0, msg::logEdgesMismatch(node)};
        return false;
      }
    }
    // An edge left over for this node means the line has too few literals, as when it is "0" but
    // the report lists an input.
    if (edge < report.edges.size() && report.edges[edge].target == node) {
      failure = ReadFailure{node, 0, msg::logEdgesMismatch(node)};
      return false;
    }
    network.firstLiteral.push_back(network.literals.size());
  }
  if (lines.bad()) {
    failure = ReadFailure{0, 0, msg::readFailed("the log could not be read to its end")};
    return false;
  }
  // With the right number of lines no edge can be left unmatched, since targets lie between 1 and
  // nodeCount and never fall.
  if (lines.number() != report.nodeCount) {
    failure = ReadFailure{0, 0, msg::logLineCount(lines.number(), report.nodeCount)};
    return false;
  }
  std::size_t cycleNode = 0;
  if (!orderAppended(network, cycleNode)) {
    failure = ReadFailure{cycleNode + 1, 0, msg::logCycle(cycleNode + 1)};
    return false;
  }
  return true;
}
