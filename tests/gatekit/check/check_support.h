// Helpers for the tests of `Gatekit check`: runs of both programs in-process,
// the check itself over texts, line edits for planting faults, and seeded
// random networks and expressions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "check/check.h"

namespace check_testing {

struct CheckResult {
  check::CheckOutcome outcome;
  std::string out;
  std::string refusal;  // the located failure when refused, else empty
};

// Checks the texts as network.txt, report.txt and Gatewright.log.
CheckResult checkNetworkTexts(const std::string& network, const std::string& report, const std::string& log);
// Checks the model text as the file "model", with the run's report and log and,
// unless `map` is null, the map text as names.map.
CheckResult checkModelTexts(const std::string& model, model::ModelFormat format, const std::string& report,
                            const std::string& log, const char* map);
// Checks the texts as input.txt and output.txt, the converter's entries.
CheckResult checkEntriesTexts(const std::string& input, const std::string& output);

// The network builder's report and tree log for `network`, in-process.
struct BuilderRun {
  std::string report;
  std::string log;
};
BuilderRun build(const std::string& network);

// The converter's standard output for `input`, in-process.
std::string convert(const std::string& input);

// `text` with its 1-based line `number` replaced by `line` (or removed).
std::string replaceLine(const std::string& text, std::size_t number, const std::string& line);
std::string removeLine(const std::string& text, std::size_t number);

// The lines of `text`.
std::vector<std::string> outputLines(const std::string& text);

// "name=0 name=1 ..." after `prefix` in a shown counterexample.
std::map<std::string, bool> assignment(const std::string& line, const std::string& prefix);

// The value of an infix function (`~` or `!` for NOT) under `values`.
bool valueOf(const std::string& infix, const std::map<std::string, bool>& values);

// A tree log with every AND tree rebuilt right-deep, its literals in the same
// order: the same functions and edges, but shaped so that structural hashing
// cannot match them and the solver has to prove them.
std::string rightDeep(const std::string& log);

// The lines of `out` that open a difference ("node 4 differs", "input line 2 differs").
std::vector<std::string> differenceHeadings(const std::string& out);

// `lines` functions over x1..x<lines> (and a few free inputs), each a random
// tree of the given depth with ANDs, ORs and NOTs, in the parser's syntax.
std::string randomNetwork(std::uint32_t seed, std::size_t lines, unsigned depth);
// `lines` random expressions over a..e, with NOTs only over variables.
std::string randomExpressions(std::uint32_t seed, std::size_t lines, unsigned depth);

}  // namespace check_testing
