// libFuzzer target for the attractor search: the input is a .bnet model,
// then (after a NUL byte) the --fix holds, one byte each, as in
// fuzz_fixpoints. The model is read and held as `Gatekit attractors` does,
// and on models of at most 8 nodes attractors::findAttractors is checked
// under both updates against the tests' references over the whole state
// graph (tests/gatekit/support/attractors.h): the same attractors, each with
// all its states, its size, its smallest state and its enclosing subspace,
// a synchronous one in cycle order from its smallest state; an
// asynchronous one names the minimal trap space of the tests' brute force
// (tests/gatekit/support/trap_spaces.h) that holds it, or none; the
// documented order; and --limit N gives the first N of the whole listing. tools/fuzz.sh
// builds and runs it.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "attractors.h"  // tests/gatekit/support: the reference
#include "attractors/attractors.h"
#include "fuzz_support.h"
#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "gatekit/options.h"
#include "model/model_reader.h"
#include "simulation.h"   // tests/gatekit/support
#include "trap_spaces.h"  // tests/gatekit/support

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 8;

// Bit i is node i, as in the reference.
std::uint32_t number(const attractors::State& state) {
  std::uint32_t s = 0;
  for (std::size_t i = 0; i < state.size(); ++i) s |= static_cast<std::uint32_t>(state[i] != 0) << i;
  return s;
}

// The synchronous successor of a state, and a state inside a subspace,
// from the references.
using gatekit_testing::inside;
std::uint32_t successor(const model::BooleanModel& model, std::uint32_t s) {
  return gatekit_testing::imageOf(model, s);
}

void compare(const model::BooleanModel& model, attractors::Update update,
             const std::vector<gatekit_testing::SpaceText>& minimal) {
  const std::size_t n = model.nodeCount();
  attractors::Settings settings;
  settings.update = update;
  settings.maxStates = std::uint64_t{1} << n;
  const attractors::Result result = attractors::findAttractors(model, settings);
  require(result.outcome == attractors::Outcome::Complete, "a search of a small model is complete");

  std::vector<gatekit_testing::Attractor> found;
  for (const attractors::Attractor& attractor : result.attractors) {
    require(!attractor.states.empty(), "an attractor of at most maxStates states lists them");
    require(attractor.count == attractor.states.size() && attractor.size == std::to_string(attractor.count),
            "an attractor's size is its number of states");
    gatekit_testing::Attractor states;
    for (const attractors::State& state : attractor.states) states.push_back(number(state));
    require(attractor.smallest == *std::min_element(attractor.states.begin(), attractor.states.end()),
            "the smallest state is the least of its states, the first column most significant");
    if (update == attractors::Update::Sync) {
      require(attractor.states.front() == attractor.smallest, "a cycle starts at its smallest state");
      for (std::size_t k = 0; k < states.size(); ++k)
        require(successor(model, states[k]) == states[(k + 1) % states.size()],
                "a cycle's states follow each other under synchronous update");
    } else {
      require(std::is_sorted(attractor.states.begin(), attractor.states.end()),
              "an asynchronous attractor's states are sorted");
    }
    require(attractor.subspace.size() == n, "the subspace has a value per node");
    for (std::size_t i = 0; i < n; ++i) {
      bool zero = false, one = false;
      for (const std::uint32_t s : states) (((s >> i) & 1) ? one : zero) = true;
      require(attractor.subspace[i] == (zero && one ? -1
                                        : one       ? 1
                                                    : 0),
              "the subspace is the smallest one holding every state");
    }
    if (update == attractors::Update::Async) {
      require(result.trapSpacesChecked, "a complete asynchronous search knows where each attractor lies");
      const auto holder = std::find_if(minimal.begin(), minimal.end(), [&](const std::string& space) {
        return std::all_of(states.begin(), states.end(), [&](std::uint32_t s) { return inside(s, space); });
      });
      require(attractor.outsideMinimalTrapSpaces == (holder == minimal.end()),
              "an attractor is outside the minimal trap spaces exactly when none holds it");
      require(model::textOf(attractor.trapSpace) == (holder == minimal.end() ? std::string() : *holder),
              "an attractor names the minimal trap space that holds it");
    }
    std::sort(states.begin(), states.end());
    found.push_back(states);
  }
  // Sync: by smallest states. Async: those in a minimal trap space by its
  // place in the listing (the brute force sorts as the command lists), then
  // by smallest states; then those outside, by smallest states.
  const auto place = [&](const attractors::Attractor& attractor) {
    const auto at = std::find(minimal.begin(), minimal.end(), model::textOf(attractor.trapSpace));
    return update == attractors::Update::Sync || attractor.outsideMinimalTrapSpaces
               ? minimal.size()
               : static_cast<std::size_t>(at - minimal.begin());
  };
  for (std::size_t k = 1; k < result.attractors.size(); ++k) {
    const attractors::Attractor &before = result.attractors[k - 1], &after = result.attractors[k];
    require(
        place(before) < place(after) || (place(before) == place(after) && before.smallest < after.smallest),
        "the attractors come in the documented order");
  }
  // --limit: the first N of the whole listing, for every N up to one past
  // the whole count.
  for (std::uint64_t limit = 1; limit <= result.attractors.size() + 1 && limit <= 4; ++limit) {
    settings.limit = limit;
    const attractors::Result first = attractors::findAttractors(model, settings);
    const bool cut = limit <= result.attractors.size();
    require(first.outcome == (cut ? attractors::Outcome::Limit : attractors::Outcome::Complete),
            "a limited search stops at the limit exactly when there are that many attractors");
    require(first.attractors.size() == (cut ? limit : result.attractors.size()),
            "a limited search gives the limit's number of attractors, or all");
    for (std::size_t k = 0; k < first.attractors.size(); ++k)
      require(first.attractors[k].states == result.attractors[k].states &&
                  first.attractors[k].size == result.attractors[k].size,
              "a limited listing is a prefix of the whole one");
  }
  std::sort(found.begin(), found.end());
  require(found == (update == attractors::Update::Sync ? gatekit_testing::synchronousAttractors(model)
                                                       : gatekit_testing::asynchronousAttractors(model)),
          "the attractors are those of the whole state graph");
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

  // Each byte holds node (byte / 2) mod n at byte's low bit, unless an
  // earlier one holds it at the other value (which the command refuses).
  std::vector<gatekit::NodeFix> fixes;
  for (std::size_t i = 0; n > 0 && i < parts[1].size(); ++i) {
    const auto byte = static_cast<unsigned char>(parts[1][i]);
    const gatekit::NodeFix fix{model.names[(byte / 2) % n], (byte & 1) != 0};
    bool contradicts = false;
    for (const gatekit::NodeFix& earlier : fixes)
      contradicts |= earlier.name == fix.name && earlier.value != fix.value;
    if (!contradicts) fixes.push_back(fix);
  }
  std::ostringstream err;
  require(gatekit::applyFixes(model, fixes, "fuzz: ", err) == gatekit::kStatusOk,
          "a hold of a model node applies");

  const std::vector<gatekit_testing::SpaceText> minimal = gatekit_testing::bruteForceTrapSpaces(model, false);
  compare(model, attractors::Update::Sync, minimal);
  compare(model, attractors::Update::Async, minimal);
  return 0;
}
