// Every text that `Gatekit check` writes itself: the prefix of its messages
// on standard error, the refusals that only the proof can find, and the
// layout of a verdict on standard output (what was proven, or each
// difference with its counterexample). The readers' messages are in
// results/messages.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reading/messages.h"

namespace check {

namespace msg {

// Ends in a space because the message text follows it on the same line.
inline constexpr const char* kCheckPrefix = "Gatekit check: ";

// The network check.
inline std::string functionCount(std::size_t functions, std::size_t initial) {
  return std::to_string(functions) + " functions, but the report's initial node count is " +
         std::to_string(initial);
}
// Ends in a newline because it goes straight to the output, with the outcome Different, not
// Refused. With 3 functions and 2 appended nodes, a function reading x5 is reported here: the log
// would take x5 for its second appended node.
inline std::string capturedReference(std::size_t node, std::string_view name, std::size_t functions) {
  return "node " + std::to_string(node) + " reads " + std::string(name) +
         ", which names no node of the network's " + std::to_string(functions) +
         "; in the log that number is an appended node, so the reference is not kept apart\n";
}
inline std::string nodeDiffers(std::size_t node) { return "node " + std::to_string(node) + " differs\n"; }
// Labels followed by one text are padded to 18 columns so that the texts line up.
inline constexpr const char* kNetworkLabel = "  network:        ";
inline constexpr const char* kLogLabel = "  log:            ";
inline constexpr const char* kInvertedLabel = "  inverted:       ";
// One column shorter than the padded labels: each value written after it brings its own leading
// space.
inline constexpr const char* kAppendedLabel = "  appended nodes:";
// `network` is the value before inversion and `expected` the one after it: for an inverted node
// whose network gives 1, the log should give 0.
inline std::string networkVerdict(bool network, bool log, bool expected) {
  return std::string("  the network gives ") + (network ? "1" : "0") + ", the log " + (log ? "1" : "0") +
         ", where it should give " + (expected ? "1" : "0") + "\n";
}
inline std::string networkProven(std::size_t functions, std::size_t appended) {
  return "proven: " + std::to_string(functions) + " nodes equal their network functions (" +
         std::to_string(appended) + " appended nodes expanded)\n";
}

// The model check.
inline std::string modelNodeCount(std::size_t nodes, std::size_t initial) {
  return std::to_string(nodes) + " model nodes, but the report's initial node count is " +
         std::to_string(initial);
}
// `rows` leaves out the map's header line.
inline std::string mapReportCount(std::size_t rows, std::size_t initial) {
  return "the map lists " + std::to_string(rows) + " nodes but the report's initial node count is " +
         std::to_string(initial);
}
inline std::string notAModelNode(std::string_view name) {
  return reading::msg::quoted(name) + " names no node of the model";
}
// Refuses a left-out node unless its function is just itself and no listed node reads it.
inline std::string notInTheMap(std::string_view name) {
  return "the model's node " + reading::msg::quoted(name) +
         " is not in the map, but the model reads it or defines it";
}
inline std::string modelNodeDiffers(std::string_view name) {
  return "node " + reading::msg::quoted(name) + " differs\n";
}
inline constexpr const char* kModelLabel = "  model:          ";
inline std::string modelVerdict(bool model, bool log, bool expected) {
  return std::string("  the model gives ") + (model ? "1" : "0") + ", the log " + (log ? "1" : "0") +
         ", where it should give " + (expected ? "1" : "0") + "\n";
}
// `appended` counts every appended node of the log, read by another or not.
inline std::string modelProven(std::size_t nodes, std::size_t appended) {
  return "proven: " + std::to_string(nodes) + " model nodes equal their functions in the network (" +
         std::to_string(appended) + " appended nodes expanded)\n";
}

// The entries check.
inline std::string entryNameClash(std::size_t inputLine, std::string_view name) {
  return "input line " + std::to_string(inputLine) + " reads " + std::string(name) +
         ", which is also the name of one of its entries, so the reference is not kept apart\n";
}
inline std::string lineDiffers(std::size_t inputLine) {
  return "input line " + std::to_string(inputLine) + " differs\n";
}
inline constexpr const char* kInputLabel = "  input:          ";
inline constexpr const char* kEntriesLabel = "  entries:       ";
inline std::string entriesVerdict(bool input, bool f1) {
  return std::string("  the input gives ") + (input ? "1" : "0") + ", F1 " + (f1 ? "1" : "0") + "\n";
}
inline std::string entriesProven(std::size_t lines, std::size_t entries) {
  return "proven: " + std::to_string(lines) + " lines, " + std::to_string(entries) + " entries\n";
}

// Both checks.
inline constexpr const char* kCounterexampleLabel = "  counterexample:";
// Starts with a space to follow the counterexample label, and stands in for the values when
// neither side reads a variable.
inline constexpr const char* kNoVariables = " (no variables)";
// Among captured references it is written only when one more than the limit exists; exactly the
// limit ends without it.
inline constexpr const char* kMoreDifferences = "more differences were not searched for\n";

}  // namespace msg

}  // namespace check
