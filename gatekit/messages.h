// Every message of Gatekit's commands: the options, files that cannot be
// opened, read or written, outputs that would overwrite an input, import's
// summary of a model, the one check that export makes across files (the map
// against the report), names that are no node, and the analyses' summaries
// with their times. The commands write them after their prefix ("Gatekit
// import: "; check's is in check/messages.h); the usage and help texts come
// from the manual page (help/gatekit.h); the readers' messages are in each
// library's catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "reading/messages.h"

namespace gatekit {

namespace msg {

inline constexpr const char* kGatekitPrefix = "Gatekit: ";
inline constexpr const char* kImportPrefix = "Gatekit import: ";
inline constexpr const char* kExportPrefix = "Gatekit export: ";
inline constexpr const char* kConvertPrefix = "Gatekit convert: ";
inline constexpr const char* kFixpointsPrefix = "Gatekit fixpoints: ";
inline constexpr const char* kTrapspacesPrefix = "Gatekit trapspaces: ";
inline constexpr const char* kAttractorsPrefix = "Gatekit attractors: ";
inline constexpr const char* kSimulatePrefix = "Gatekit simulate: ";
inline constexpr const char* kReachPrefix = "Gatekit reach: ";
inline constexpr const char* kInfoPrefix = "Gatekit info: ";
inline constexpr const char* kStgPrefix = "Gatekit stg: ";
inline constexpr const char* kScreenPrefix = "Gatekit screen: ";

inline std::string unknownCommand(const std::string& command) {
  return "Gatekit: unknown command " + reading::msg::quoted(command) + "\n";
}

// Options.
inline std::string unknownOption(const std::string& option) {
  return "unknown option " + reading::msg::quoted(option);
}
inline std::string missingValue(const std::string& option) {
  return "option " + reading::msg::quoted(option) + " needs a value";
}
inline std::string givenTwice(const std::string& option) {
  return "option " + reading::msg::quoted(option) + " takes one value and is given twice";
}
inline std::string unknownFormat(const std::string& format, const std::string& choices) {
  return "unknown format " + reading::msg::quoted(format) + " (choose " + choices + ")";
}
inline std::string unknownForm(const std::string& form) {
  return "unknown form " + reading::msg::quoted(form) + " (choose network or model)";
}
// `choices` lists the formats that have a model form.
inline std::string noModelForm(const std::string& format, const std::string& choices) {
  return "the " + format + " format has no model form (choose " + choices + ")";
}
inline std::string formatFromExtension(const std::string& path, const std::string& extensions,
                                       const char* option) {
  return "cannot tell the format of " + reading::msg::quoted(path) + " from its extension (" + extensions +
         "): give " + option;
}
inline std::string formatOfStandardInput(const char* option) {
  return std::string("give ") + option + " for a model read from standard input ('-')";
}
inline const char* oneModel() { return "expects exactly one MODEL file"; }
inline std::string missingOption(const char* option) {
  return std::string("option ") + option + " is required";
}
inline const char* oneStandardInput() { return "standard input ('-') can be only one of the files read"; }
inline std::string outputNotStandard(const std::string& option) {
  return "option " + reading::msg::quoted(option) +
         " needs a file name: standard output ('-') carries the result";
}

// Files.
inline std::string cannotOpen(const std::string& path, const std::string& reason) {
  return "cannot open " + reading::msg::quoted(path) + ": " + reason;
}
inline std::string cannotWrite(const std::string& path, const std::string& reason) {
  return "cannot write " + reading::msg::quoted(path) + ": " + reason;
}
inline const char* standardOutput() { return "standard output"; }
inline const char* standardError() { return "standard error"; }
inline const char* standardInput() { return "standard input"; }
inline std::string cannotRead(const std::string& path) {
  return "cannot read " + reading::msg::escaped(path);
}
inline std::string outputIsInput(const std::string& option, const std::string& output,
                                 const std::string& input) {
  return "will not write " + option + " " + reading::msg::quoted(output) + ": it is the file read as " +
         reading::msg::quoted(input);
}
inline std::string standardOutputIsInput(const std::string& input) {
  return "will not write standard output: it is the file read as " + reading::msg::quoted(input);
}
inline std::string outputsShareFile(const std::string& option, const std::string& output,
                                    const std::string& otherOption, const std::string& otherOutput) {
  return "will not write " + option + " " + reading::msg::quoted(output) + ": it is the file written as " +
         otherOption + " " + reading::msg::quoted(otherOutput);
}
inline std::string outputIsStream(const std::string& option, const std::string& output, const char* stream) {
  return "will not write " + option + " " + reading::msg::quoted(output) + ": it is the file " + stream +
         " writes to";
}

// Import's summary of the model read: "12 targets, 2 free inputs (Bb, C),
// 1 constant folded". At most kSummaryNames free inputs are named, and the
// number of those one edit away from a target's name is given; --verbose
// names every free input instead, and writes a line for each such one.
inline constexpr std::size_t kSummaryNames = 5;
inline std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}
inline std::string modelSummary(std::size_t targets, const std::vector<std::string>& freeInputs,
                                std::size_t freeInputCount, std::size_t constantsFolded,
                                std::size_t nearTargets) {
  std::string text =
      counted(targets, "target", "targets") + ", " + counted(freeInputCount, "free input", "free inputs");
  if (freeInputCount > 0) {
    text += " (";
    for (std::size_t i = 0; i < freeInputs.size(); ++i)
      text += (i == 0 ? "" : ", ") + reading::msg::escaped(freeInputs[i]);
    text += freeInputCount > freeInputs.size() ? ", ...)" : ")";
  }
  text += ", " + counted(constantsFolded, "constant folded", "constants folded");
  if (nearTargets > 0)
    text += "; " + counted(nearTargets, "free input is", "free inputs are") +
            " one edit from a target's name (--verbose names them)";
  return text;
}

inline std::string nearTarget(const std::string& input, const std::string& target) {
  return "the free input " + reading::msg::quoted(input) + " is no target: did you mean " +
         reading::msg::quoted(target) + "?";
}

// The analyses' note on several free inputs one edit from a target's name
// (a single one gets nearTarget's line).
inline std::string nearTargets(std::size_t count) {
  return counted(count, "free input is", "free inputs are") +
         " one edit from a target's name (import --verbose names them)";
}

// What the texts of the steps between are called in a message about them.
inline constexpr const char* kReportName = "Gatewright's report";
inline constexpr const char* kLogName = "Gatewright.log";
inline constexpr const char* kMapName = "the name map";

// The map against the report.
inline std::string mapSizeMismatch(std::size_t mapNodes, std::size_t initial) {
  return "the map lists " + std::to_string(mapNodes) + " nodes but the report's network has " +
         std::to_string(initial) + " model nodes";
}

// The analyses' options and names: --fix, --limit and the other numbers.
inline std::string badFix(const std::string& value) {
  return "--fix takes NAME=0 or NAME=1, not " + reading::msg::quoted(value);
}
inline std::string contradictoryFix(const std::string& name) {
  return "--fix holds " + reading::msg::quoted(name) + " at both 0 and 1";
}
// A name that is no node of the model, with the node it may stand for
// (`nearest` empty: none).
inline std::string didYouMean(const std::string& nearest) {
  return nearest.empty() ? "" : ": did you mean " + reading::msg::quoted(nearest) + "?";
}
inline std::string unknownNode(const std::string& name, const std::string& nearest = "") {
  return "--fix names " + reading::msg::quoted(name) + ", which is no node of the model" +
         didYouMean(nearest);
}
inline std::string badNumber(const char* option, const std::string& value, bool zero) {
  return std::string(option) +
         (zero ? " takes a whole number, not " : " takes a positive whole number, not ") +
         reading::msg::quoted(value);
}
inline constexpr const char* kCountWithLimit = "--count and --limit exclude each other";
inline constexpr const char* kCountWithNodes = "--count and --nodes exclude each other";
inline constexpr const char* kGroupInputsWithLimit = "--group-inputs and --limit exclude each other";
inline constexpr const char* kGroupInputsWithNodes = "--group-inputs and --nodes exclude each other";
// --nodes: the columns to write.
inline std::string badNodes(const std::string& value) {
  return "--nodes takes node names separated by commas, not " + reading::msg::quoted(value);
}
inline std::string nodeListedTwice(const std::string& name) {
  return "--nodes names " + reading::msg::quoted(name) + " twice";
}
inline std::string unknownListedNode(const std::string& name, const std::string& nearest = "") {
  return "--nodes names " + reading::msg::quoted(name) + ", which is no node of the model" +
         didYouMean(nearest);
}
inline std::string fixedPoints(const std::string& number) {
  return number + (number == "1" ? " fixed point" : " fixed points");
}

// The summary of a run: the number of states, how they were found, and the
// time it took ("<seconds> s").
enum class FixpointsEnd { Counted, All, StoppedAtLimit };
inline std::string fixpointsSummary(const std::string& number, FixpointsEnd end, const std::string& seconds) {
  const char* how = end == FixpointsEnd::Counted ? " (counted)"
                    : end == FixpointsEnd::All   ? " (all)"
                                                 : " (stopped at --limit)";
  return fixedPoints(number) + how + " in " + seconds + " s";
}

// The summary of a trap-space listing: "3 minimal trap spaces (all) in 0.01 s",
// or "(counted)" under --count.
enum class TrapSpacesEnd { Counted, All, StoppedAtLimit };
inline std::string trapSpacesSummary(std::uint64_t number, bool maximal, TrapSpacesEnd end,
                                     const std::string& seconds) {
  const char* how = end == TrapSpacesEnd::Counted ? " (counted)"
                    : end == TrapSpacesEnd::All   ? " (all)"
                                                  : " (stopped at --limit)";
  return std::to_string(number) + (maximal ? " maximal" : " minimal") +
         (number == 1 ? " trap space" : " trap spaces") + how + " in " + seconds + " s";
}

// What a listing that a signal stopped had written, "INCOMPLETE: stopped by
// SIGINT: 12 fixed points written; more fixed points may exist", or, under
// --count, that no number is written.
inline std::string fixpointsStopped(const char* signal, std::uint64_t written, bool counting) {
  const std::string head = std::string("INCOMPLETE: stopped by ") + signal;
  if (counting) return head + " before the count was done";
  return head + ": " + fixedPoints(std::to_string(written)) + " written; more fixed points may exist";
}
inline std::string trapSpacesStopped(const char* signal, std::uint64_t found, bool maximal, bool counting) {
  const std::string spaces = std::to_string(found) + (maximal ? " maximal" : " minimal") +
                             (found == 1 ? " trap space" : " trap spaces");
  const std::string head = std::string("INCOMPLETE: stopped by ") + signal;
  if (counting) return head + " after " + spaces + ", before the count was done";
  return head + ": " + spaces + " written; more trap spaces may exist";
}

inline constexpr const char* kCountGivesUp =
    "--count gives up: its BDDs outgrow their limits (list the states, or hold inputs with --fix)";

// Attractors and simulate.
inline std::string badUpdate(const std::string& value) {
  return "--update takes sync or async, not " + reading::msg::quoted(value);
}
inline std::string badInit(const std::string& value) {
  return "--init takes random or NAME=0|1 pairs separated by commas, each name once, not " +
         reading::msg::quoted(value);
}
// Reach: its start is one state, never drawn.
inline std::string badReachInit(const std::string& value) {
  return "--init takes NAME=0|1 pairs separated by commas, each name once, not " +
         reading::msg::quoted(value);
}
inline constexpr const char* kReachNeedsInit = "--init STATE is required: NAME=0|1 pairs separated by commas";
inline std::string unknownInitNode(const std::string& name, const std::string& nearest = "") {
  return "--init names " + reading::msg::quoted(name) + ", which is no node of the model" +
         didYouMean(nearest);
}
inline std::string attractorsFound(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " attractor" : " attractors");
}
inline constexpr const char* kStoppedAtLimit = "stopped at --limit";

// Attractors of one size, for the summary: "1 steady state", "2 cycles of
// 5" (sync), "1 attractor of 12 states" (async).
inline std::string attractorsOfSize(std::size_t count, const std::string& size, bool sync) {
  if (size == "1") return counted(count, "steady state", "steady states");
  if (size == "uncounted") return counted(count, "attractor", "attractors") + " of uncounted size";
  if (sync) return counted(count, "cycle", "cycles") + " of " + size;
  return counted(count, "attractor", "attractors") + " of " + size + " states";
}
// "2 attractors (1 steady state, 1 cycle of 5) in 0.01 s": `bySize` lists
// the groups of attractorsOfSize, smallest first, at most four and then
// "...".
inline std::string attractorsSummary(std::size_t count, const std::vector<std::string>& bySize,
                                     bool stoppedAtLimit, const std::string& seconds) {
  std::string text = attractorsFound(count);
  if (!bySize.empty()) {
    text += " (";
    for (std::size_t k = 0; k < bySize.size() && k < 4; ++k) text += (k == 0 ? "" : ", ") + bySize[k];
    text += bySize.size() > 4 ? ", ...)" : ")";
  }
  if (stoppedAtLimit) text += std::string(", ") + kStoppedAtLimit + ",";
  return text + " in " + seconds + " s";
}

// --group-inputs: "3 attractor families (2 steady states, 1 cycle of 2)
// over 4 free inputs, 5 searches, in 0.01 s".
inline std::string attractorFamiliesSummary(std::size_t count, const std::vector<std::string>& bySize,
                                            std::size_t inputs, std::size_t searches,
                                            const std::string& seconds) {
  std::string text = counted(count, "attractor family", "attractor families");
  if (!bySize.empty()) {
    text += " (";
    for (std::size_t k = 0; k < bySize.size() && k < 4; ++k) text += (k == 0 ? "" : ", ") + bySize[k];
    text += bySize.size() > 4 ? ", ...)" : ")";
  }
  return text + " over " + counted(inputs, "free input", "free inputs") + ", " +
         counted(searches, "search", "searches") + ", in " + seconds + " s";
}
// --group-inputs stopped: what was written.
inline std::string familiesStopped(const std::string& signal, std::size_t families, std::size_t searched,
                                   std::size_t groups) {
  return "INCOMPLETE: stopped by " + signal + ": " +
         counted(families, "attractor family", "attractor families") + " written, from " +
         std::to_string(searched) + " of " + std::to_string(groups) +
         " groups of input valuations; their conditions and more families may be missing";
}

// How a run of simulate ended, "run 2: step 9 repeats step 4: a cycle of 5".
enum class RunEnd { Steps, SteadyState, Cycle, KnownCycle };
inline std::string runSummary(std::uint64_t run, RunEnd end, std::uint64_t step, std::uint64_t since,
                              std::uint64_t cycleLength, bool sync) {
  const std::string head = "run " + std::to_string(run) + ": ";
  const std::string at = "step " + std::to_string(step);
  switch (end) {
    case RunEnd::Steps:
      return head + counted(step, "step", "steps");
    case RunEnd::SteadyState:
      if (!sync) return head + at + " is a steady state";
      return head + at + " repeats step " + std::to_string(since) + ": a steady state";
    case RunEnd::Cycle:
      return head + at + " repeats step " + std::to_string(since) + ": a cycle of " +
             std::to_string(cycleLength);
    case RunEnd::KnownCycle:
      if (cycleLength == 1)
        return head + at + " is the steady state that run " + std::to_string(since) + " found";
      return head + at + " is on the cycle of " + std::to_string(cycleLength) + " that run " +
             std::to_string(since) + " found";
  }
  return head;
}
// "3 runs in 0.01 s".
inline std::string simulateSummary(std::size_t runs, const std::string& seconds) {
  return counted(runs, "run", "runs") + " in " + seconds + " s";
}
inline std::string outsideMinimalTrapSpaces(std::size_t attractor) {
  return "attractor " + std::to_string(attractor) + " lies outside every minimal trap space";
}
inline std::string stoppedAtResource(const std::string& limit, int nodeLimit) {
  const std::string raise =
      limit == "the BDD node limit" ? " of " + std::to_string(nodeLimit) + " (--bdd-nodes raises it)" : "";
  return "INCOMPLETE: stopped at " + limit + raise + "; more attractors may exist";
}

// What a search that a signal stopped had proven: "INCOMPLETE: stopped by
// SIGINT: 3 attractors written, 12 leaves of the search done, 4 branches
// not entered; more attractors may exist". `trapSpaces` (Async with --limit): the
// minimal trap spaces listed, of which `searched` were searched whole.
inline std::string attractorsStopped(const char* signal, std::size_t written, std::uint64_t leaves,
                                     std::uint64_t openBranches, std::size_t trapSpaces,
                                     std::size_t searched) {
  std::string text = std::string("INCOMPLETE: stopped by ") + signal + ": " +
                     counted(written, "attractor", "attractors") + " written, ";
  if (trapSpaces != 0)
    text += std::to_string(searched) + " of the " + std::to_string(trapSpaces) +
            " minimal trap spaces listed searched whole";
  else
    text += counted(leaves, "leaf", "leaves") + " of the search done, " +
            counted(openBranches, "branch", "branches") + " not entered";
  return text + "; more attractors may exist";
}
// What reach had written when a signal stopped it: "INCOMPLETE: stopped by
// SIGINT: 2 attractors written; more may be reachable".
inline std::string reachStopped(const char* signal, std::size_t written) {
  return std::string("INCOMPLETE: stopped by ") + signal + ": " + attractorsFound(written) +
         " written; more may be reachable";
}
// The progress line on a terminal: "12 leaves done, 4 branches not
// entered, 3 attractors found".
inline std::string attractorsProgress(std::uint64_t leaves, std::uint64_t openBranches, std::size_t found) {
  return counted(leaves, "leaf", "leaves") + " done, " + counted(openBranches, "branch", "branches") +
         " not entered, " + counted(found, "attractor", "attractors") + " found";
}

// Stg.
inline std::string tooManyStates(std::size_t freeNodes, std::size_t mostFreeNodes) {
  return "the state graph of " + std::to_string(freeNodes) + " nodes has 2^" + std::to_string(freeNodes) +
         " states, more than 2^" + std::to_string(mostFreeNodes) +
         ": hold nodes with --fix NAME=0|1 until at most " + std::to_string(mostFreeNodes) + " are free";
}
inline std::string stgSummary(std::size_t states, std::size_t edges, std::size_t attractors) {
  return counted(states, "state", "states") + ", " + counted(edges, "transition", "transitions") + ", " +
         counted(attractors, "attractor", "attractors");
}

// Screen.
inline std::string badNameList(const char* option, const std::string& value) {
  return std::string(option) + " takes node names separated by commas, each once, not " +
         reading::msg::quoted(value);
}
inline std::string badChoice(const char* option, const char* choices, const std::string& value) {
  return std::string(option) + " takes " + choices + ", not " + reading::msg::quoted(value);
}
inline std::string badShard(const std::string& value) {
  return "--shard takes I/N, a part I of N parts with 1 <= I <= N, not " + reading::msg::quoted(value);
}
inline constexpr const char* kMergeNeedsFiles = "--merge needs the files to merge";
inline std::string unknownScreenNode(const char* option, const std::string& name) {
  return std::string(option) + " names " + reading::msg::quoted(name) + ", which is no node of the model";
}
inline std::string heldNode(const std::string& name) {
  return "--nodes names " + reading::msg::quoted(name) + ", which --fix holds in every row";
}
inline constexpr const char* kTooFewNodes = "--perturb double needs at least two nodes to perturb";
inline std::string notThisScreen(const std::string& file, const std::string& why) {
  return "cannot resume from " + reading::msg::quoted(file) + ": " + why;
}
inline std::string cannotMerge(const std::string& why) { return "cannot merge: " + why; }
inline std::string screenProgress(std::uint64_t done, std::uint64_t left, double rate) {
  char text[96];
  std::snprintf(text, sizeof text, "%llu done, %llu left, %.1f rows/s", static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(left), rate);
  return text;
}
inline std::string screenSummary(std::uint64_t run, std::uint64_t kept, const std::string& seconds) {
  return std::to_string(run) + (run == 1 ? " row" : " rows") + " screened" +
         (kept == 0 ? std::string() : ", " + std::to_string(kept) + " kept from --resume") + " in " +
         seconds + " s";
}
inline std::string screenStopped(const char* signal, std::uint64_t written, std::uint64_t notDone,
                                 std::uint64_t first, const std::string& label) {
  return std::string("stopped by ") + signal + ": " + std::to_string(written) + " rows written, " +
         std::to_string(notDone) + " not done, the first of them row " + std::to_string(first) + " (" +
         label + "); --resume with the output goes on from there";
}

}  // namespace msg

}  // namespace gatekit
