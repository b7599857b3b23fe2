// Every message of the readers of the programs' outputs: Gatewright's report
// and tree log, read strictly (for `Gatekit export`) or leniently (for
// `Gatekit check`), and Gatescribe's entry list. The readers put them after
// "FILE:LINE:COLUMN: " (or "FILE:LINE: ", "FILE: ").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reading/messages.h"

namespace results {

namespace msg {

// What a report line holds, as each reading names it in its messages.
struct ReportItem {
  // The pointers are borrowed: ReportReader::expectLine aims both at local strings, so a message
  // must be built before those go out of scope.
  const char* strict;   // "expected the number of nodes"
  // Also completes endsBefore when the file stops early, as in "ends before the node count", so it
  // has to read well after both openings.
  const char* lenient;  // "expected the node count, found ..."
};
inline constexpr ReportItem kNodeCount{"the number of nodes", "the node count"};
inline constexpr ReportItem kEdgeCount{"the number of edges", "the edge count"};
inline constexpr ReportItem kInitialCount{"the initial number of nodes", "the initial node count"};
inline constexpr const char* kEdgeLine = "an edge line 'source target sign'";

// Gatewright's report, strict reading.
inline std::string reportExpected(std::string_view what) { return "expected " + std::string(what); }
inline std::string reportLine(std::string_view text) {
  return text.empty() ? std::string("an empty line") : "the line " + reading::msg::quoted(text);
}
inline const char* fileEnds() { return ", but the file ends"; }
inline std::string reportEdgeLine(std::string_view line) {
  return reportExpected(kEdgeLine) + " but found " + reading::msg::quoted(line);
}
inline std::string reportEdgeCount(std::size_t announced, std::size_t found) {
  return "the report announces " + std::to_string(announced) + " edges but holds " + std::to_string(found) +
         " edge lines";
}
inline std::string reportNodeOutOfRange(std::size_t node, std::size_t nodes) {
  return "node " + std::to_string(node) + " is outside the network's nodes 1.." + std::to_string(nodes);
}
// Equal targets may follow each other: 1, 3, 3 passes and 3, 2 fails.
inline const char* reportEdgesUnordered() { return "edge lines are not ordered by target node"; }
inline std::string reportInitialCount(std::size_t initial, std::size_t nodes) {
  return "the initial node count " + std::to_string(initial) + " exceeds the node count " +
         std::to_string(nodes);
}
// A repeated node fails too, since each must be greater than the one before: 2, 2 is refused.
inline const char* reportInvertedUnordered() { return "inverted nodes are not increasing"; }
inline const char* reportTrailing() { return "unexpected text after the inverted nodes"; }

// Gatewright's report, lenient reading.
inline std::string endsBefore(std::string_view what) { return "ends before " + std::string(what); }
inline std::string expectedFound(std::string_view what, std::string_view found) {
  return "expected " + std::string(what) + ", found " + reading::msg::quoted(found);
}
inline const char* lastEdgeLine() { return "the last edge line"; }
inline const char* invertedNode() { return "an inverted node"; }
inline std::string notANodeOfTheReport(std::string_view node) {
  return "inverted node " + std::string(node) + " is not a node of the report";
}
inline std::string invertedNotIncreasing() { return std::string("the ") + reportInvertedUnordered(); }
inline const char* lastLineWithoutEnd() { return "the last line has no line end"; }
// Comes last in the lenient reading and without a line, while the strict one stops at the count's
// own line.
inline const char* initialAboveNodes() { return "the initial node count is larger than the node count"; }

// Gatewright's tree log, strict reading.
inline std::string logLineCount(std::size_t lines, std::size_t nodes) {
  return "the log has " + std::to_string(lines) + " lines but the report announces " + std::to_string(nodes) +
         " nodes";
}
// `found` goes in as it is: callers quote a character or literal themselves and pass the words for
// the line's end unquoted.
inline std::string logSyntax(std::string_view found) {
  return "expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 but "
         "found " +
         std::string(found);
}
inline const char* logNotAnd() { return "the function is not an AND of literals"; }
// `inverted` is what the report says, not what the letter says: x3 fails when node 3 is listed as
// inverted, s3 when it is not.
inline std::string logInversionMismatch(std::string_view literal, bool inverted) {
  return "literal " + reading::msg::quoted(literal) + " does not fit the report, where the node is " +
         (inverted ? "inverted" : "not inverted");
}
// `node` is 1-based: with 10 initial nodes, a loop starting at appended index 2 is reported as
// node 13.
inline std::string logCycle(std::size_t node) {
  return "appended node " + std::to_string(node) + " depends on itself";
}
// Covers a literal that differs from its edge line, a literal with no edge line left, and an edge
// line left over for the node.
inline std::string logEdgesMismatch(std::size_t node) {
  return "the function of node " + std::to_string(node) +
         " does not match the report's edge lines for that node";
}

// Gatewright's tree log, lenient reading. An edge is shown as its report
// line, "source target sign".
inline std::string logLines(std::size_t lines, std::size_t nodes) {
  return std::to_string(lines) + " lines, but the report counts " + std::to_string(nodes) + " nodes";
}
inline std::string expectedAtColumn(std::size_t column, const char* what) {
  return "column " + std::to_string(column) + ": expected " + what;
}
// Raised for a line that is a single one-character literal other than plain 0, such as 1 or ~0.
inline const char* constantNotZero() { return "a node without inputs is written 0"; }
inline std::string logOr() { return std::string("an OR: ") + logNotAnd(); }
// No edge line is left to point at, so this is placed in the report without a line; `literal`
// comes without its ~, which the sign in `edge` shows.
inline std::string logEdgeBeyondReport(std::string_view edge, std::size_t node, std::string_view literal) {
  return "the log has more edges than the report lists: the next is " + reading::msg::quoted(edge) +
         " (node " + std::to_string(node) + ", literal " + std::string(literal) + ")";
}
inline std::string logEdgeDiffers(std::string_view edge, std::size_t node, std::string_view literal) {
  return "the log gives the edge " + reading::msg::quoted(edge) + " here (node " + std::to_string(node) +
         ", literal " + std::string(literal) + ")";
}
inline std::string edgeNotInLog(std::size_t logEdges) {
  return "an edge that the log does not have (it has " + std::to_string(logEdges) + ")";
}
// `loop` holds the node numbers from the node met again to the one that reads it.
inline std::string appendedLoop(const std::vector<std::size_t>& loop) {
  std::string text = "the appended nodes read each other in a loop: ";
  for (const std::size_t node : loop) text += "node " + std::to_string(node) + " -> ";
  // Closes the loop by repeating its first node, so `loop` must not be empty: 5, 7 gives node 5 ->
  // node 7 -> node 5.
  return text + "node " + std::to_string(loop.front());
}

// What the reader of infix lines expected where a line went wrong.
inline constexpr const char* kInfixNameAfterNot = "a name after ~";
inline constexpr const char* kInfixOperand = "a literal or (";
// The escaped quotes show the blanks that belong to the operator.
inline constexpr const char* kInfixOperator = "\" & \" or \" | \"";
inline constexpr const char* kInfixClose = ")";

// Gatescribe's entry list.
inline constexpr const char* kStopMessage = "There is not variable after NOT ";
inline std::string expectedEntry(std::string_view prefix, std::size_t inputLine, std::string_view found) {
  return "expected entry " + reading::msg::quoted(prefix) + " of input line " + std::to_string(inputLine) +
         ", found " + reading::msg::quoted(found);
}
inline std::string expectedEntries(std::size_t inputLine) {
  return "expected the entries of input line " + std::to_string(inputLine);
}
inline std::string entryLoop(std::string_view entry, std::size_t inputLine) {
  return "entry " + std::string(entry) + " reads itself through the entries of input line " +
         std::to_string(inputLine);
}
inline std::string expectedStop(std::size_t inputLine) {
  // kStopMessage ends in a blank, which the quotes keep visible.
  return "input line " + std::to_string(inputLine) +
         " has a NOT over an operator; expected the converter's stop " + reading::msg::quoted(kStopMessage);
}
inline const char* outputAfterStop() { return "output after the converter's stop"; }
inline const char* unaccountedEntry() { return "an entry that no input line accounts for"; }

}  // namespace msg

}  // namespace results
