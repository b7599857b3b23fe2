// libFuzzer target for the network builder: the input bytes are Gatewright's
// standard input, run in-process through runBuilder with string streams.
// Besides the sanitizers it checks what can be predicted exactly: the status
// and the parser error lines from an independent parse, the report's layout,
// and that the edge lines are the literals of the tree log, node by node.
// tools/fuzz.sh builds and runs it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "builder/driver.h"
#include "fuzz_support.h"
#include "tests/reference/import.h"

using namespace fuzzsupport;

namespace {

// A literal's node number as the builder reads it: the digits after the
// first character, 0 when there are none or the value leaves 32 bits.
std::int64_t numberOf(const std::string& name) {
  std::int64_t value = 0;
  for (std::size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    value = value * 10 + (name[i] - '0');
    if (value > 2147483647) return 0;
  }
  return value;
}

bool isNumber(const std::string& s) {
  if (s.empty() || s.size() > 18) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return s.size() == 1 || s[0] != '0';
}

// The NOTtest steps the line needs, by the plain one-step loop, stopped one
// past the limit.
unsigned notSteps(ParserTreeOf* tree) {
  unsigned steps = 0;
  while (steps <= gatewright::kNotRetries + 1 && !NOTtest(tree)) ++steps;
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::ostringstream out, err, log;
  const int status = gatewright::runBuilder(in, out, err, log);

  // What the run must have done, from the parser alone.
  boolstuff::BoolExprParser parser;
  std::string expectedErr;
  std::int64_t accepted = 0;
  bool rejected = false;
  bool notStop = false;
  for (const std::string& line : splitLines(text)) {
    ParsedLine parsed = parseLine(parser, line);
    if (parsed.rejected) {
      expectedErr += parsed.report + "\n";
      rejected = true;
      continue;
    }
    if (!parsed.tree) continue;
    if (notSteps(parsed.tree.get()) > gatewright::kNotRetries + 1) {
      notStop = true;
      break;
    }
    ++accepted;
  }

  if (notStop) {
    require(status == gatewright::kStatusNotProblems,
            "a line beyond the NOT step limit must stop with status 3");
    require(err.str() == expectedErr + gatewright::kStops.messageOf(gatewright::Stop::NotProblems) + "\n",
            "stderr of the NOT stop");
    require(out.str().empty() && log.str().empty(), "the NOT stop writes no report and no log");
    return 0;
  }
  // String streams never fail, and the first-stage stop is a consistency
  // check that no parsed input reaches.
  require(status == (rejected ? gatewright::kStatusLinesRejected : gatewright::kStatusOk),
          "status must be 0, or 2 when a line was rejected");
  require(err.str() == expectedErr, "stderr must be exactly the parser error lines");

  // The report, line by line.
  const std::vector<std::string> report = splitLines(out.str());
  require(!out.str().empty() && out.str().back() == '\n', "the report ends with a line feed");
  require(report.size() >= 9, "the report has at least nine lines");
  require(isNumber(report[0]) && isNumber(report[1]), "node and edge counts are plain numbers");
  const std::int64_t nodes = std::stoll(report[0]);
  const std::int64_t edges = std::stoll(report[1]);
  require(report.size() >= static_cast<std::size_t>(edges) + 9, "the report holds every edge line");
  const std::size_t tail = static_cast<std::size_t>(edges) + 2;
  require(report[tail].empty() && report[tail + 1] == "ZERO_NODES" && report[tail + 2].empty() &&
              report[tail + 3] == "INITIAL_NUMBER_OF_NODES_OF_BN" && report[tail + 5].empty() &&
              report[tail + 6] == "INVERTED_NODES_BN",
          "the report's sections follow the edge lines, which the edge count counts");
  require(report[tail + 4] == std::to_string(accepted),
          "the initial node count is the number of accepted lines");
  require(nodes >= accepted, "no node is lost");
  std::vector<bool> inverted(static_cast<std::size_t>(nodes) + 1, false);
  std::int64_t last = 0;
  for (std::size_t i = tail + 7; i < report.size(); ++i) {
    require(isNumber(report[i]), "an inverted node is a plain number");
    const std::int64_t k = std::stoll(report[i]);
    require(k > last && k <= nodes, "inverted nodes are increasing node numbers");
    inverted[static_cast<std::size_t>(k)] = true;
    last = k;
  }

  // The tree log: one AND-only function per node, and its literals with a
  // name longer than one character are the node's edge lines, in order.
  const std::vector<std::string> functions = splitLines(log.str());
  require(static_cast<std::int64_t>(functions.size()) == nodes, "the log has one line per node");
  require(log.str().empty() || log.str().back() == '\n', "the log ends with a line feed");
  std::size_t edge = 2;
  std::vector<Literal> literals;
  for (std::size_t i = 0; i < functions.size(); ++i) {
    require(literalsOf(functions[i], literals), "every final function is an AND of literals");
    const std::string target = std::to_string(i + 1);
    for (const Literal& literal : literals) {
      if (literal.name.size() <= 1) continue;
      const std::int64_t source = numberOf(literal.name);
      if (source >= 1 && source <= nodes && inverted[static_cast<std::size_t>(source)])
        require(literal.name == "s" + std::to_string(source), "a literal of an inverted node is named s<k>");
      require(edge < tail, "no more literals than edge lines");
      const std::string expected =
          std::to_string(source) + " " + target + (literal.complemented ? " -1" : " 1");
      require(report[edge] == expected, "an edge line is the literal of the log at its place");
      ++edge;
    }
  }
  require(edge == tail, "no more edge lines than literals");
  return 0;
}
