// Every message that Gatekit import and export write, in one place: the model
// readers, the readers of Gatewright's report, tree log and the name map, and
// the command lines. Located messages are put together by the callers as
// "FILE:LINE:COLUMN: " (or "FILE:LINE: ") followed by one of these texts.
#pragma once

#include <cstddef>
#include <string>

namespace msg {

inline std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Model readers.
inline std::string emptyFunction(const std::string& target) {
  return "the function of " + quoted(target) + " is empty";
}
inline std::string expectedOperand(const std::string& found, bool words) {
  return std::string(words ? "expected a name, a constant, 'not' or '('"
                           : "expected a name, a constant, '!' or '('") +
         " but found " + found;
}
inline std::string expectedOperator(const std::string& found, bool words) {
  return std::string(words ? "expected 'and', 'or', ')' or the end of the rule"
                           : "expected '&', '|', ')' or the end of the rule") +
         " but found " + found;
}
inline const char* unmatchedClose() { return "')' has no matching '('"; }
inline const char* unclosedOpen() { return "'(' is never closed"; }
inline std::string unexpectedCharacter(char c) {
  return "unexpected character " + quoted(std::string(1, c));
}
inline std::string badName(const std::string& word) {
  return "a name must start with a letter or '_': " + quoted(word);
}
inline std::string expectedTarget(const std::string& found) {
  return "expected a target name but found " + found;
}
inline std::string expectedComma(const std::string& found) {
  return "expected ',' after the target name but found " + found;
}
inline std::string definedTwice(const std::string& target, std::size_t line) {
  return quoted(target) + " is already defined in line " + std::to_string(line);
}
inline const char* boolnetHeaderMissing() {
  return "a BoolNet file starts with the header 'targets, factors'";
}
inline const char* probabilisticBoolnet() {
  return "probabilistic BoolNet networks (a 'probabilities' column) are not supported";
}
inline std::string unexpectedHeaderColumn(const std::string& found) {
  return "expected the header 'targets, factors' but found " + found;
}
inline const char* timeDelay() { return "time delays such as 'A[-2]' are not supported"; }
inline std::string predicate(const std::string& name) {
  return "predicates such as " + quoted(name + "(...)") + " are not supported";
}
inline std::string symbolInBooleanNet(char c) {
  return "BooleanNet writes 'and', 'or', 'not' where this file has " + quoted(std::string(1, c));
}
inline std::string expectedRuleOrValue(const std::string& found) {
  return "expected '*=' (a rule) or '=' (an initial value) after the name but found " + found;
}
inline std::string expectedInitialValue(const std::string& found) {
  return "expected 'True', 'False' or 'Random' as an initial value but found " + found;
}
inline std::string readFailed(const std::string& reason) { return "read error: " + reason; }

// Name map.
inline const char* mapHeader() { return "node\tname\tkind"; }
inline const char* mapHeaderMissing() { return "expected the header 'node<TAB>name<TAB>kind'"; }
inline const char* mapRowShape() { return "expected 'node<TAB>name<TAB>kind'"; }
inline std::string mapNodeNumber(std::size_t expected, const std::string& found) {
  return "expected node number " + std::to_string(expected) + " but found " + quoted(found);
}
inline std::string mapBadName(const std::string& name) {
  return quoted(name) + " is not a name (letters, digits and '_', not starting with a digit)";
}
inline std::string mapDuplicateName(const std::string& name, std::size_t line) {
  return quoted(name) + " already names the node in line " + std::to_string(line);
}
inline std::string mapBadKind(const std::string& kind) {
  return "kind must be 'defined' or 'input', not " + quoted(kind);
}

// Gatewright's report.
inline std::string reportExpectedNumber(const char* what) {
  return std::string("expected ") + what;
}
inline std::string reportExpectedLine(const char* text) {
  return *text == '\0' ? std::string("expected an empty line") : "expected the line " + quoted(text);
}
inline const char* fileEnds() { return ", but the file ends"; }
inline std::string reportEdgeLine(const std::string& line) {
  return "expected an edge line 'source target sign' but found " + quoted(line);
}
inline std::string reportEdgeCount(std::size_t announced, std::size_t found) {
  return "the report announces " + std::to_string(announced) + " edges but holds " +
         std::to_string(found) + " edge lines";
}
inline std::string reportNodeOutOfRange(std::size_t node, std::size_t nodes) {
  return "node " + std::to_string(node) + " is outside the network's nodes 1.." +
         std::to_string(nodes);
}
inline const char* reportEdgesUnordered() { return "edge lines are not ordered by target node"; }
inline std::string reportInitialCount(std::size_t initial, std::size_t nodes) {
  return "the initial node count " + std::to_string(initial) + " exceeds the node count " +
         std::to_string(nodes);
}
inline const char* reportInvertedUnordered() { return "inverted nodes are not increasing"; }
inline const char* reportTrailing() { return "unexpected text after the inverted nodes"; }

// Gatewright's tree log.
inline std::string logLineCount(std::size_t lines, std::size_t nodes) {
  return "the log has " + std::to_string(lines) + " lines but the report announces " +
         std::to_string(nodes) + " nodes";
}
inline std::string logSyntax(const std::string& found) {
  return "expected a literal (x<k>, s<k>, ~x<k>, ~s<k>), '(', '&', ')' or a whole-line 0 but found " +
         found;
}
inline const char* logNotAnd() { return "the function is not an AND of literals"; }
inline std::string logInversionMismatch(const std::string& literal, bool inverted) {
  return "literal " + quoted(literal) + " does not fit the report, where the node is " +
         (inverted ? "inverted" : "not inverted");
}
inline std::string logCycle(std::size_t node) {
  return "appended node " + std::to_string(node) + " depends on itself";
}
inline std::string logEdgesMismatch(std::size_t node) {
  return "the function of node " + std::to_string(node) +
         " does not match the report's edge lines for that node";
}

// Map against report.
inline std::string mapSizeMismatch(std::size_t mapNodes, std::size_t initial) {
  return "the map lists " + std::to_string(mapNodes) + " nodes but the report's network has " +
         std::to_string(initial) + " model nodes";
}

// Command lines.
inline std::string unknownOption(const std::string& option) {
  return "unknown option " + quoted(option);
}
inline std::string missingValue(const std::string& option) {
  return "option " + quoted(option) + " needs a value";
}
inline std::string unknownFormat(const std::string& format, const char* choices) {
  return "unknown format " + quoted(format) + " (choose " + choices + ")";
}
inline std::string formatFromExtension(const std::string& path) {
  return "cannot tell the format of " + quoted(path) +
         " from its extension (.bnet, .booleannet, .boolnet, .sbml, .xml): give --format";
}
inline const char* oneModel() { return "expects exactly one MODEL file"; }
inline std::string missingOption(const char* option) {
  return std::string("option ") + option + " is required";
}
inline std::string cannotOpen(const std::string& path, const std::string& reason) {
  return "cannot open " + quoted(path) + ": " + reason;
}
inline std::string cannotWrite(const std::string& path, const std::string& reason) {
  return "cannot write " + quoted(path) + ": " + reason;
}

}  // namespace msg
