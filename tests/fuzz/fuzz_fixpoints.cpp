// libFuzzer target for the steady-state analysis: the input is a .bnet model,
// then (after a NUL byte) the --fix holds and the --limit to use, one byte
// each. The model is read and held as `Gatekit fixpoints` does, its AND-NOT
// network built in-process, and on models of at most 16 nodes every answer is
// checked against brute force over the model's own functions, 64 states at
// once: the listing by each method (mixed, solver, BDDs) gives exactly the
// steady states in lexicographic order, a limit gives the first ones, and the
// count is their number. tools/fuzz.sh builds and runs it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fixpoints/count.h"
#include "fixpoints/enumerate.h"
#include "fuzz_support.h"
#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "gatekit/network_step.h"
#include "gatekit/options.h"
#include "model/model_reader.h"

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 16;

// Every steady state of `model`, in lexicographic order of its columns (the
// first column most significant), by trying all 2^n states.
std::vector<fixpoints::State> bruteForce(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  const std::uint64_t states = std::uint64_t{1} << n;
  std::vector<fixpoints::State> found;
  for (std::uint64_t base = 0; base < states; base += 64) {
    // Bit b of column c's word: column c's value in state base + b.
    std::vector<Word> state(n, 0);
    const std::uint64_t batch = states - base < 64 ? states - base : 64;
    for (std::uint64_t b = 0; b < batch; ++b)
      for (std::size_t c = 0; c < n; ++c)
        if (((base + b) >> (n - 1 - c)) & 1) state[c] |= Word{1} << b;
    const std::vector<Word> values = modelValues(model, state);
    Word steady = batch == 64 ? ~Word{0} : (Word{1} << batch) - 1;
    for (std::size_t c = 0; c < n; ++c) steady &= ~(values[model.functions[c]] ^ state[c]);
    for (std::uint64_t b = 0; b < batch; ++b)
      if ((steady >> b) & 1) {
        fixpoints::State s(n);
        for (std::size_t c = 0; c < n; ++c) s[c] = static_cast<char>((state[c] >> b) & 1);
        found.push_back(s);
      }
  }
  return found;
}

std::vector<fixpoints::State> listed(const fixpoints::Network& network, std::uint64_t limit,
                                     fixpoints::ListingMethod method, bool& complete) {
  std::vector<fixpoints::State> states;
  const fixpoints::EnumerationResult result = fixpoints::enumerateSteadyStates(
      network, limit,
      [&](const fixpoints::State& state) {
        states.push_back(state);
        return true;
      },
      method);
  require(result.found == states.size(), "the listing counts the states it hands out");
  complete = result.outcome == runtime::Outcome::Complete;
  return states;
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

  // The holds: each byte but the last holds node (byte / 2) mod n at byte's
  // low bit, unless an earlier one holds it at the other value (which the
  // command refuses); the last byte is the limit.
  const std::string& options = parts[1];
  std::vector<gatekit::NodeFix> fixes;
  std::uint64_t limit = 0;
  if (!options.empty()) limit = static_cast<unsigned char>(options.back()) % 8;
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
  fixpoints::Network network;
  require(gatekit::buildNetwork(model, network, err) == gatekit::kStatusOk,
          "every model that import reads has its AND-NOT network");
  require(network.initialCount == n, "the network's first nodes are the model's");

  const std::vector<fixpoints::State> expected = bruteForce(model);
  for (const fixpoints::ListingMethod method :
       {fixpoints::ListingMethod::Mixed, fixpoints::ListingMethod::Solver, fixpoints::ListingMethod::Bdds}) {
    bool complete = false;
    require(listed(network, 0, method, complete) == expected, "the listing is every steady state, in order");
    require(complete, "a listing without a limit is complete");
    if (limit != 0) {
      const std::vector<fixpoints::State> first = listed(network, limit, method, complete);
      const std::size_t kept = expected.size() < limit ? expected.size() : static_cast<std::size_t>(limit);
      require(first == std::vector<fixpoints::State>(expected.begin(),
                                                     expected.begin() + static_cast<std::ptrdiff_t>(kept)),
              "a limited listing is the first steady states");
    }
  }
  require(fixpoints::countSteadyStates(network).count.decimal() == std::to_string(expected.size()),
          "the count is the number of steady states");
  return 0;
}
