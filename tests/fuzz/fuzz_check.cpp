// libFuzzer target for `Gatekit check`: the input bytes up to the first NUL
// are a network, run in-process through both filters. Check must prove what
// each produced from it: the network against Gatewright's report and tree
// log, the lines against Gatescribe's entries. The one other verdict allowed
// is a reference taken over (a name that reads an appended node or an
// entry), which check reports without a counterexample. Whatever follows a
// NUL is taken as a report, a tree log and an entry list of outside origin
// (cut at further NULs) and checked against the same network: any verdict
// will do there, but a refusal must say why. tools/fuzz.sh builds and runs
// it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "builder/driver.h"
#include "builder/exit_status.h"
#include "check/check.h"
#include "check/messages.h"
#include "converter/driver.h"
#include "converter/exit_status.h"
#include "fuzz_support.h"

using namespace fuzzsupport;

namespace {

// A verdict on what the filters produced: proven, or only references taken
// over, each reported on its own line; past the most differences shown, the
// list ends with the line that says more were not searched for.
void requireProven(check::CheckOutcome outcome, const std::string& verdict, const char* what) {
  if (outcome == check::CheckOutcome::Proven) return;
  require(outcome == check::CheckOutcome::Different, what);
  const std::vector<std::string> lines = splitLines(verdict);
  const std::string more = check::msg::kMoreDifferences;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k + 1 == lines.size() && k != 0 && lines[k] + '\n' == more) break;
    require(lines[k].find(", so the reference is not kept apart") != std::string::npos, what);
  }
}

void requireRefusalSaysWhy(check::CheckOutcome outcome, const reading::ReadFailure& refusal) {
  if (outcome == check::CheckOutcome::Refused)
    require(refusal.kind == reading::FailureKind::Malformed && !refusal.message.empty(),
            "a refusal says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 4);
  const reading::TextFile network{"network", parts[0]};

  // Gatewright, and check on its report and log.
  std::istringstream builderIn(network.text);
  std::ostringstream report, err, log;
  const int builderStatus = gatewright::runBuilder(builderIn, report, err, log);
  reading::ReadFailure refusal;
  if (builderStatus == gatewright::kStatusOk || builderStatus == gatewright::kStatusLinesRejected) {
    std::ostringstream verdict;
    const check::CheckOutcome outcome =
        check::checkNetwork(network, reading::TextFile{"report", report.str()},
                            reading::TextFile{"log", log.str()}, verdict, refusal);
    requireProven(outcome, verdict.str(), "check proves Gatewright's report and log");
  }

  // Gatescribe, and check on its entries.
  std::istringstream converterIn(network.text);
  std::ostringstream entries, converterErr;
  gatescribe::runConverter(converterIn, entries, converterErr, false);
  {
    std::ostringstream verdict;
    const check::CheckOutcome outcome =
        check::checkEntries(network, reading::TextFile{"entries", entries.str()}, verdict, refusal);
    requireProven(outcome, verdict.str(), "check proves Gatescribe's entries");
  }

  // Outputs of outside origin.
  if (size == network.text.size() || announcesMoreNodesThan(parts[1], size)) return 0;
  std::ostringstream verdict;
  requireRefusalSaysWhy(check::checkNetwork(network, reading::TextFile{"report", parts[1]},
                                            reading::TextFile{"log", parts[2]}, verdict, refusal),
                        refusal);
  requireRefusalSaysWhy(
      check::checkEntries(network, reading::TextFile{"entries", parts[3]}, verdict, refusal), refusal);
  return 0;
}
