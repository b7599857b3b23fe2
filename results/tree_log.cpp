// Both strictnesses walk the log line by line against one cursor over the
// report's edge lines: each literal that is an edge must be the next edge
// line, so a report and a log from different runs, or a truncated file, are
// turned away at the line that shows it. They differ in the grammar of a
// line (see tree_log.h) and in when the line count is compared: the lenient
// reading compares it first, the strict one once the lines it could read
// have been read.
#include "results/tree_log.h"

#include <string>
#include <string_view>

#include "results/infix.h"
#include "results/messages.h"
#include "results/numbers.h"
#include "tree/names.h"

namespace results {

namespace {

// One strictly read log line: "0", or literals x<k>/s<k> (with ~) joined by
// '&', with any parentheses and blanks. Each literal is checked against the
// report as soon as it is read. A failure gets its column and message here,
// its file and line from the caller.
class StrictLineParser {
 public:
  StrictLineParser(std::string_view line, const GatewrightReport& report,
                   std::vector<AndNotLiteral>& literals, reading::ReadFailure& failure)
      : line_(line), report_(report), literals_(literals), failure_(failure) {}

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
        return fail(i, msg::logSyntax(reading::msg::quoted(std::string(1, c))));
      }
    }
    if (wantOperand || depth > 0) return fail(i, msg::logSyntax(reading::msg::endOfLine()));
    return true;
  }

 private:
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
      return fail(i, msg::logSyntax(i == line_.size() ? std::string(reading::msg::endOfLine())
                                                      : reading::msg::quoted(std::string(1, line_[i]))));
    const bool namedS = line_[i] == 's';
    const std::size_t digits = ++i;
    while (i < line_.size() && line_[i] >= '0' && line_[i] <= '9') ++i;
    const std::string_view text = line_.substr(begin, i - begin);
    std::uint64_t node = 0;
    if (!readUnsigned(line_.substr(digits, i - digits), node) || node > kMaxNodeNumber)
      return fail(begin, msg::logSyntax(reading::msg::quoted(text)));
    if (node == 0 || node > report_.nodeCount)
      return fail(begin, msg::reportNodeOutOfRange(node, report_.nodeCount));
    if (namedS != report_.inverted[node - 1])
      return fail(begin, msg::logInversionMismatch(text, report_.inverted[node - 1]));
    literals_.push_back({static_cast<std::uint32_t>(node - 1), complemented});
    return true;
  }

  std::string_view line_;
  const GatewrightReport& report_;
  std::vector<AndNotLiteral>& literals_;
  reading::ReadFailure& failure_;
};

class LogReader {
 public:
  LogReader(const reading::TextFile& log, const GatewrightReport& report, Strictness strictness,
            TreeLog& treeLog, reading::ReadFailure& failure)
      : log_(log),
        report_(report),
        strict_(strictness == Strictness::Strict),
        treeLog_(treeLog),
        failure_(failure) {}

  bool read();

 private:
  bool failIn(const std::string& file, std::size_t line, std::string message) {
    failure_ = reading::ReadFailure{reading::FailureKind::Malformed, file, line, 0, std::move(message)};
    return false;
  }
  bool strictLine(std::size_t node, std::string_view line);
  bool lenientLine(std::size_t node, std::string_view line);
  bool appended(std::size_t number) const {
    return number > report_.initialCount && number <= report_.nodeCount;
  }

  const reading::TextFile& log_;
  const GatewrightReport& report_;
  bool strict_;
  TreeLog& treeLog_;
  reading::ReadFailure& failure_;
  std::size_t edge_ = 0;  // the next edge line of the report to match
  InfixLine infix_;
};

// The node's edge lines are the next ones in the report, one per literal,
// and no more of them target the node.
bool LogReader::strictLine(std::size_t node, std::string_view line) {
  const std::size_t first = treeLog_.literals.size();
  StrictLineParser parser(line, report_, treeLog_.literals, failure_);
  if (!parser.parse()) {
    failure_.kind = reading::FailureKind::Malformed;
    failure_.file = log_.name;
    failure_.line = node;
    return false;
  }
  treeLog_.constant[node - 1] = treeLog_.literals.size() == first;
  const std::vector<ReportEdge>& edges = report_.edges;
  for (std::size_t i = first; i < treeLog_.literals.size(); ++i, ++edge_) {
    const AndNotLiteral& literal = treeLog_.literals[i];
    if (edge_ == edges.size() || edges[edge_].target != static_cast<std::int32_t>(node) ||
        edges[edge_].source != static_cast<std::int32_t>(literal.node + 1) ||
        edges[edge_].inhibits != literal.complemented)
      return failIn(log_.name, node, msg::logEdgesMismatch(node));
    if (appended(node) && appended(literal.node + 1))
      treeLog_.appendedReads.add(static_cast<std::uint32_t>(literal.node - report_.initialCount));
  }
  if (edge_ < edges.size() && edges[edge_].target == static_cast<std::int32_t>(node))
    return failIn(log_.name, node, msg::logEdgesMismatch(node));
  treeLog_.firstLiteral.push_back(treeLog_.literals.size());
  return true;
}

// The edges are every literal of more than one character, in the order the
// line shows them; edge line i of the report is its line 3 + i.
bool LogReader::lenientLine(std::size_t node, std::string_view line) {
  if (!readInfix(line, infix_))
    return failIn(log_.name, node, msg::expectedAtColumn(infix_.errorColumn, infix_.error));
  const InfixTerm& root = infix_.terms.back();
  if (root.kind == InfixTermKind::Literal && root.name.size() == 1) {
    if (root.name != "0" || root.nega) return failIn(log_.name, node, msg::constantNotZero());
    treeLog_.constant[node - 1] = true;
    return true;
  }
  const std::vector<ReportEdge>& edges = report_.edges;
  for (const InfixTerm& term : infix_.terms) {
    if (term.kind == InfixTermKind::Or) return failIn(log_.name, node, msg::logOr());
    if (term.kind != InfixTermKind::Literal || term.name.size() == 1) continue;
    const std::int32_t source = filters::nodeNumberOf(term.name);
    // the edge line the literal stands for, as the report would show it
    const auto shown = [&] {
      return std::to_string(source) + " " + std::to_string(node) + (term.nega ? " -1" : " 1");
    };
    if (edge_ >= edges.size())
      return failIn(report_.file, 0, msg::logEdgeBeyondReport(shown(), node, term.name));
    const ReportEdge& listed = edges[edge_];
    if (listed.source != source || listed.target != static_cast<std::int32_t>(node) ||
        listed.inhibits != term.nega)
      return failIn(report_.file, 3 + edge_,
                    msg::logEdgeDiffers(shown(), node, (term.nega ? "~" : "") + std::string(term.name)));
    ++edge_;
    if (appended(node) && source > 0 && appended(static_cast<std::size_t>(source)))
      treeLog_.appendedReads.add(
          static_cast<std::uint32_t>(static_cast<std::size_t>(source) - report_.initialCount - 1));
  }
  return true;
}

bool LogReader::read() {
  const std::size_t nodes = report_.nodeCount;
  if (!strict_ && reading::countLines(log_.text) != nodes)
    return failIn(log_.name, 0, msg::logLines(reading::countLines(log_.text), nodes));
  treeLog_.constant.assign(nodes, false);
  treeLog_.appendedReads = Dependencies();
  treeLog_.firstLiteral.assign(1, 0);
  treeLog_.literals.clear();
  reading::LineCursor lines(log_.text, reading::LineEnds::CrLfToo);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t node = lines.number();
    if (node > nodes) return failIn(log_.name, 0, msg::logLineCount(reading::countLines(log_.text), nodes));
    if (!(strict_ ? strictLine(node, line) : lenientLine(node, line))) return false;
    if (appended(node)) treeLog_.appendedReads.closeNode();
  }
  if (lines.number() != nodes) return failIn(log_.name, 0, msg::logLineCount(lines.number(), nodes));
  if (!strict_ && edge_ != report_.edges.size())
    return failIn(report_.file, 3 + edge_, msg::edgeNotInLog(edge_));
  return true;
}

}  // namespace

bool readTreeLog(const reading::TextFile& log, const GatewrightReport& report, Strictness strictness,
                 TreeLog& treeLog, reading::ReadFailure& failure) {
  LogReader reader(log, report, strictness, treeLog, failure);
  return reader.read();
}

bool readAndNotNetwork(const reading::TextFile& log, const GatewrightReport& report, AndNotNetwork& network,
                       reading::ReadFailure& failure) {
  TreeLog treeLog;
  if (!readTreeLog(log, report, Strictness::Strict, treeLog, failure)) return false;
  std::vector<std::uint32_t> loop;
  if (!orderDependencies(treeLog.appendedReads, network.appendedOrder, loop)) {
    const std::size_t node = report.initialCount + loop.front() + 1;
    failure = reading::ReadFailure{reading::FailureKind::Malformed, log.name, node, 0, msg::logCycle(node)};
    return false;
  }
  for (std::uint32_t& appendedNode : network.appendedOrder)
    appendedNode += static_cast<std::uint32_t>(report.initialCount);
  network.initialCount = report.initialCount;
  network.inverted = report.inverted;
  network.firstLiteral = std::move(treeLog.firstLiteral);
  network.literals = std::move(treeLog.literals);
  return true;
}

}  // namespace results
