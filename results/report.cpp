// The report is read line by line in one pass. Both strictnesses walk the
// same sections in the same order; they differ in which numbers they accept,
// in where the edge lines end (at the empty line, or after the announced
// count), in what they check of nodes and their order, and in two checks
// that the lenient reading makes once the whole file is read (a missing last
// line end, an initial count above the node count).
#include "results/report.h"

#include <string>
#include <string_view>

#include "results/messages.h"
#include "results/numbers.h"

namespace results {

namespace {

class ReportReader {
 public:
  ReportReader(const reading::TextFile& file, Strictness strictness, GatewrightReport& report,
               reading::ReadFailure& failure)
      : file_(file),
        lines_(file.text, reading::LineEnds::CrLfToo),
        strict_(strictness == Strictness::Strict),
        report_(report),
        failure_(failure) {}

  bool read();

 private:
  bool failAt(std::size_t line, std::string message) {
    failure_ = reading::ReadFailure{reading::FailureKind::Malformed, file_.name, line, 0, std::move(message)};
    return false;
  }
  // Takes the next line, which should hold `what`; at the end of the file,
  // fails as the strictness words it.
  bool take(const msg::ReportItem& what) {
    if (lines_.next(line_)) return true;
    return strict_ ? failAt(lines_.number() + 1, msg::reportExpected(what.strict) + msg::fileEnds())
                   : failAt(lines_.number(), msg::endsBefore(what.lenient));
  }
  // The line taken does not hold `what`.
  bool reject(const msg::ReportItem& what) {
    return strict_ ? failAt(lines_.number(), msg::reportExpected(what.strict))
                   : failAt(lines_.number(), msg::expectedFound(what.lenient, line_));
  }
  // The next line must be `text`.
  bool expectLine(std::string_view text) {
    const std::string strict = msg::reportLine(text);
    const std::string lenient = reading::msg::quoted(text);
    const msg::ReportItem what{strict.c_str(), lenient.c_str()};
    if (!take(what)) return false;
    return line_ == text || reject(what);
  }
  // A node number or count: strict, at most kMaxNodeNumber.
  bool readCount(std::uint64_t& value) const {
    return readUnsigned(line_, value) && (!strict_ || value <= kMaxNodeNumber);
  }
  bool readEdge(ReportEdge& edge) const;
  bool strictEdges(std::uint64_t announced);
  bool lenientEdges(std::uint64_t announced);
  bool invertedNodes();

  const reading::TextFile& file_;
  reading::LineCursor lines_;
  std::string_view line_;
  bool strict_;
  GatewrightReport& report_;
  reading::ReadFailure& failure_;
};

// "source target sign", split at the first two blanks.
bool ReportReader::readEdge(ReportEdge& edge) const {
  const std::size_t first = line_.find(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t second = line_.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view sign = line_.substr(second + 1);
  if (sign != "1" && sign != "-1") return false;
  edge.inhibits = sign == "-1";
  const std::string_view source = line_.substr(0, first);
  const std::string_view target = line_.substr(first + 1, second - first - 1);
  if (!strict_) return readSigned32(source, edge.source) && readSigned32(target, edge.target);
  std::uint64_t s = 0, t = 0;
  if (!readUnsigned(source, s) || s > kMaxNodeNumber || !readUnsigned(target, t) || t > kMaxNodeNumber)
    return false;
  edge.source = static_cast<std::int32_t>(s);
  edge.target = static_cast<std::int32_t>(t);
  return true;
}

// Edge lines up to the empty line, each naming nodes of the report, in
// target order, as many as announced.
bool ReportReader::strictEdges(std::uint64_t announced) {
  const std::string blank = msg::reportLine("");
  const auto nodes = static_cast<std::int32_t>(report_.nodeCount);
  for (;;) {
    if (!take({blank.c_str(), ""})) return false;
    if (line_.empty()) break;
    ReportEdge edge{};
    if (!readEdge(edge)) return failAt(lines_.number(), msg::reportEdgeLine(line_));
    for (const std::int32_t node : {edge.source, edge.target})
      if (node == 0 || node > nodes)
        return failAt(lines_.number(), msg::reportNodeOutOfRange(node, report_.nodeCount));
    if (!report_.edges.empty() && edge.target < report_.edges.back().target)
      return failAt(lines_.number(), msg::reportEdgesUnordered());
    report_.edges.push_back(edge);
  }
  if (report_.edges.size() != announced)
    return failAt(2, msg::reportEdgeCount(announced, report_.edges.size()));
  return true;
}

// Exactly the announced number of edge lines, then the empty line.
bool ReportReader::lenientEdges(std::uint64_t announced) {
  const msg::ReportItem edgeLine{msg::kEdgeLine, msg::kEdgeLine};
  for (std::uint64_t i = 0; i < announced; ++i) {
    if (!take({"", msg::lastEdgeLine()})) return false;
    ReportEdge edge{};
    if (!readEdge(edge)) return reject(edgeLine);
    report_.edges.push_back(edge);
  }
  return expectLine("");
}

// The rest of the file: increasing node numbers of the report.
bool ReportReader::invertedNodes() {
  report_.inverted.assign(report_.nodeCount, false);
  std::uint64_t previous = 0;
  while (lines_.next(line_)) {
    std::uint64_t node = 0;
    if (!readCount(node))
      return strict_ ? failAt(lines_.number(), msg::reportTrailing())
                     : failAt(lines_.number(), msg::expectedFound(msg::invertedNode(), line_));
    if (node == 0 || node > report_.nodeCount)
      return strict_ ? failAt(lines_.number(), msg::reportNodeOutOfRange(node, report_.nodeCount))
                     : failAt(lines_.number(), msg::notANodeOfTheReport(line_));
    if (node <= previous)
      return failAt(lines_.number(), strict_ ? msg::reportInvertedUnordered() : msg::invertedNotIncreasing());
    report_.inverted[node - 1] = true;
    previous = node;
  }
  return true;
}

bool ReportReader::read() {
  std::uint64_t nodes = 0, announced = 0, initial = 0;
  report_.file = file_.name;
  if (!take(msg::kNodeCount)) return false;
  if (!readUnsigned(line_, nodes) || nodes > kMaxNodeNumber) return reject(msg::kNodeCount);
  report_.nodeCount = nodes;
  if (!take(msg::kEdgeCount)) return false;
  if (strict_) {
    if (!readCount(announced)) return reject(msg::kEdgeCount);
  } else {
    std::int32_t count = 0;
    if (!readSigned32(line_, count) || count < 0) return reject(msg::kEdgeCount);
    announced = static_cast<std::uint64_t>(count);
  }
  report_.edges.clear();
  if (!(strict_ ? strictEdges(announced) : lenientEdges(announced))) return false;
  if (!expectLine("ZERO_NODES") || !expectLine("") || !expectLine("INITIAL_NUMBER_OF_NODES_OF_BN"))
    return false;
  if (!take(msg::kInitialCount)) return false;
  if (!readCount(initial)) return reject(msg::kInitialCount);
  if (strict_ && initial > nodes) return failAt(lines_.number(), msg::reportInitialCount(initial, nodes));
  if (!expectLine("") || !expectLine("INVERTED_NODES_BN") || !invertedNodes()) return false;
  if (!strict_) {
    if (!reading::lastLineEnded(file_.text)) return failAt(lines_.number(), msg::lastLineWithoutEnd());
    if (initial > nodes) return failAt(0, msg::initialAboveNodes());
  }
  report_.initialCount = static_cast<std::size_t>(initial);
  return true;
}

}  // namespace

bool readGatewrightReport(const reading::TextFile& file, Strictness strictness, GatewrightReport& report,
                          reading::ReadFailure& failure) {
  ReportReader reader(file, strictness, report, failure);
  return reader.read();
}

}  // namespace results
