// libFuzzer target for `Gatekit simulate`, run in-process: the input is a
// .bnet model, then (after a NUL byte) the options: a first byte whose low
// bit picks the update (1: sync), bit 1 --init random, bits 2-4 --steps
// (0 to 7) and bits 5-6 --runs (1 to 4), bit 7 --nodes of the first node; a
// second byte the initial state (bit i: node i at 1), a third the --seed;
// the rest --fix holds (tests/fuzz/fuzz_commands.h). The command must end as
// the holds and the model say, in whole lines, and write the same bytes when
// run again. On models of at most 8 nodes every run is checked against the
// tests' simulator: it starts at --init with the held nodes at their values,
// each step is a transition of the state graph, and it ends as the manual
// says (at --steps, at an asynchronous steady state, or under sync at a
// state it or an earlier run has visited). tools/fuzz.sh builds and runs it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_commands.h"

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 8;

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 2);
  const std::string& options = parts[1];
  const auto byteAt = [&](std::size_t k) {
    return k < options.size() ? static_cast<unsigned char>(options[k]) : 0u;
  };
  const unsigned flags = byteAt(0), initBits = byteAt(1), seed = byteAt(2);
  const bool sync = (flags & 1) != 0, random = (flags & 2) != 0, oneColumn = (flags & 128) != 0;
  const unsigned steps = (flags >> 2) & 7, runs = ((flags >> 5) & 3) + 1;
  const HeldModel held = heldModel(parts[0], options.size() < 3 ? std::string() : options.substr(3));
  const std::size_t n = held.read ? held.model.nodeCount() : 0;
  if (n > kMostNodes) return 0;

  std::string init = random ? "random" : "";
  std::uint32_t start = 0;
  for (std::size_t node = 0; node < n && !random; ++node)
    if (((initBits >> node) & 1) != 0) {
      init += (init.empty() ? "" : ",") + held.model.names[node] + "=1";
      start |= std::uint32_t{1} << node;
    }
  gatekit::Arguments args{scratchFile("model.bnet", parts[0]),
                          "--update",
                          sync ? "sync" : "async",
                          "--steps",
                          std::to_string(steps),
                          "--runs",
                          std::to_string(runs),
                          "--seed",
                          std::to_string(seed)};
  args.insert(args.end(), held.fixArgs.begin(), held.fixArgs.end());
  if (!init.empty()) args.insert(args.end(), {"--init", init});
  const bool projected = oneColumn && n > 0;
  if (projected) args.insert(args.end(), {"--nodes", held.model.names[0]});
  const Run simulate = run(args, gatekit::runSimulate);
  require(wholeLines(simulate.out) && wholeLines(simulate.err), "simulate writes whole lines");
  require(simulate.status == held.refusal(), "simulate ends as the holds and the model say");
  if (simulate.status != gatekit::kStatusOk) {
    require(simulate.out.empty() && !simulate.err.empty(), "a refusal writes its reason only");
    return 0;
  }
  const Run again = run(args, gatekit::runSimulate);
  require(again.status == 0 && again.out == simulate.out, "the same seed gives the same rows");

  const model::BooleanModel& model = held.model;
  const std::vector<std::string> lines = splitLines(simulate.out);
  std::string header = "run\tstep";
  for (std::size_t node = 0; node < (projected ? 1 : n); ++node) header += "\t" + model.names[node];
  require(!lines.empty() && lines[0] == header, "the header names run, step and the columns");
  std::size_t runLines = 0;
  for (const std::string& line : splitLines(simulate.err))
    runLines += line.compare(0, 4, "run ") == 0 ? 1 : 0;
  require(runLines == runs, "a line on standard error per run");
  if (projected) return 0;

  // The runs, each a list of states (bit i: node i).
  for (std::size_t node = 0; node < n; ++node)
    if (held.held[node] >= 0)
      start = (start & ~(std::uint32_t{1} << node)) | (static_cast<std::uint32_t>(held.held[node]) << node);
  std::vector<std::vector<std::uint32_t>> trajectories;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> fields = fieldsOf(lines[k]);
    require(fields.size() == n + 2, "a row has run, step and every node");
    if (fields[0] != std::to_string(trajectories.size())) {
      require(fields[0] == std::to_string(trajectories.size() + 1), "runs are numbered from 1 in order");
      trajectories.emplace_back();
    }
    require(fields[1] == std::to_string(trajectories.back().size()), "steps are numbered from 0 in order");
    std::uint32_t s = 0;
    for (std::size_t node = 0; node < n; ++node) {
      require(fields[2 + node] == "0" || fields[2 + node] == "1", "a row holds values");
      s |= static_cast<std::uint32_t>(fields[2 + node] == "1") << node;
    }
    trajectories.back().push_back(s);
  }
  require(trajectories.size() == runs, "every run has its rows");
  const StateGraph graph = stateGraphOf(model);
  std::vector<bool> onCycle(graph.image.size(), false);  // on a cycle an earlier run found
  for (const std::vector<std::uint32_t>& states : trajectories) {
    const std::uint32_t first = states.front();
    for (std::size_t node = 0; node < n; ++node)
      require(held.held[node] < 0 || ((first >> node) & 1) == static_cast<std::uint32_t>(held.held[node]),
              "a held node has its value from the first state on");
    require(random || first == start, "a run starts at --init");
    require(states.size() <= steps + 1u, "a run makes at most --steps steps");
    const auto before = [&](std::size_t k) {  // states[k] came earlier in the run
      return std::find(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(k), states[k]) !=
             states.begin() + static_cast<std::ptrdiff_t>(k);
    };
    for (std::size_t k = 0; k + 1 < states.size(); ++k) {
      const std::vector<std::uint32_t> next =
          sync ? std::vector<std::uint32_t>{graph.image[states[k]]} : graph.asyncSuccessors(states[k]);
      require(std::find(next.begin(), next.end(), states[k + 1]) != next.end(), "each step is a transition");
      require(!sync || (!before(k) && !onCycle[states[k]]),
              "a synchronous run stops at a state it visited or on a cycle an earlier run found");
    }
    const std::size_t last = states.size() - 1;
    if (states.size() < steps + 1u)
      require(sync ? before(last) || onCycle[states[last]] : graph.asyncSuccessors(states[last]).empty(),
              "a run that stops early has entered its attractor");
    if (sync && before(last)) {
      const auto cycle = std::find(states.begin(), states.end(), states[last]);
      for (auto at = cycle; at != states.end(); ++at) onCycle[*at] = true;
    }
  }
  return 0;
}
