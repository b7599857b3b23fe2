// libFuzzer target for the trap-space listing: the input is a .bnet model,
// then (after a NUL byte) the --fix holds, one byte each, and a last byte
// for --max (its low bit) and --limit (the rest, mod 8). The model is read
// and held as `Gatekit trapspaces` does, and on models of at most 8 nodes
// the listing (trapspaces::listTrapSpaces) is checked against the tests'
// brute force over every subspace (tests/gatekit/support/trap_spaces.h):
// exactly its trap spaces, in its order, a limit giving the first ones.
// tools/fuzz.sh builds and runs it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "gatekit/options.h"
#include "model/model_reader.h"
#include "trap_spaces.h"  // tests/gatekit/support: the reference
#include "trapspaces/trapspaces.h"

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 8;

std::vector<std::string> listed(const model::BooleanModel& model, trapspaces::Kind kind, std::uint64_t limit,
                                bool& complete) {
  trapspaces::Options options;
  options.kind = kind;
  options.limit = limit;
  std::vector<std::string> spaces;
  const trapspaces::Result result =
      trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace& space) {
        spaces.push_back(model::textOf(space));
        return true;
      });
  require(result.found == spaces.size(), "the listing counts the trap spaces it hands out");
  require(result.outcome != runtime::Outcome::Stopped, "a listing without a stop flag is not stopped");
  complete = result.outcome == runtime::Outcome::Complete;
  return spaces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 2);
  std::istringstream in(parts[0]);
  model::BooleanModel model;
  reading::ReadFailure failure;
  if (!model::readModel(in, model::ModelFormat::Bnet, model, failure)) return 0;
  const std::size_t n = model.nodeCount();
  if (n > kMostNodes) return 0;

  // The holds as in fuzz_fixpoints: each byte but the last holds node
  // (byte / 2) mod n at byte's low bit, unless an earlier one holds it at the
  // other value (which the command refuses).
  const std::string& options = parts[1];
  std::vector<gatekit::NodeFix> fixes;
  bool maximal = false;
  std::uint64_t limit = 0;
  if (!options.empty()) {
    const auto last = static_cast<unsigned char>(options.back());
    maximal = (last & 1) != 0;
    limit = (last / 2) % 8;
  }
  for (std::size_t i = 0; n > 0 && i + 1 < options.size(); ++i) {
    const auto byte = static_cast<unsigned char>(options[i]);
    const gatekit::NodeFix fix{model.names[(byte / 2) % n], (byte & 1) != 0};
    bool contradicts = false;
    for (const gatekit::NodeFix& earlier : fixes)
      contradicts |= earlier.name == fix.name && earlier.value != fix.value;
    if (!contradicts) fixes.push_back(fix);
  }
  std::ostringstream err;
  require(gatekit::applyFixes(model, fixes, "fuzz: ", err) == gatekit::kStatusOk,
          "a hold of a model node applies");

  const trapspaces::Kind kind = maximal ? trapspaces::Kind::Maximal : trapspaces::Kind::Minimal;
  const std::vector<gatekit_testing::SpaceText> expected =
      gatekit_testing::bruteForceTrapSpaces(model, maximal);
  bool complete = false;
  require(listed(model, kind, 0, complete) == expected,
          "the listing is every trap space of its kind, in order");
  require(complete, "a listing without a limit is complete");
  if (limit != 0) {
    const std::vector<std::string> first = listed(model, kind, limit, complete);
    const std::size_t kept = expected.size() < limit ? expected.size() : static_cast<std::size_t>(limit);
    require(first == std::vector<std::string>(expected.begin(),
                                              expected.begin() + static_cast<std::ptrdiff_t>(kept)),
            "a limited listing is the first trap spaces");
  }
  return 0;
}
