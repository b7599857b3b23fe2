// libFuzzer target for `Gatekit reach`, run in-process beside `Gatekit
// attractors` with the same holds: the input is a .bnet model, then (after a
// NUL byte) the options: a first byte whose low bit picks the update (1:
// sync), bits 1-2 a --limit (0: none), bit 3 a --max-states of 1, bit 4 an
// --init name that is no node and bits 5-7 k a --bdd-nodes of 4^(k-1) (0:
// none); a second byte the initial state (bit i: node i at 1); a third whose
// low bit gives both commands --nodes of the first node; the rest --fix
// holds (tests/fuzz/fuzz_commands.h). Both commands must end as the holds,
// the state and the model say, in whole lines; reach writes the header of
// attractors, and each attractor it writes is one of attractors' (the same
// rows), in their order, also when it stops at its node limit (status 5).
// On models of at most 8 nodes the attractors reached are checked against a
// search of the tests' simulator's state graph from the state: those of
// attractors that hold a state reached, the first --limit of them.
// tools/fuzz.sh builds and runs it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_commands.h"

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 8;

// An attractor as the rows of attractors and reach give it: its size and
// rows, each without the attractor's number.
struct Block {
  std::string size;
  std::vector<std::string> rows;
  bool operator==(const Block& other) const { return size == other.size && rows == other.rows; }
};

// The header and the attractors of a listing, numbered from 1 in order.
std::vector<Block> blocksOf(const std::string& out, std::string& header) {
  const std::vector<std::string> lines = splitLines(out);
  require(!lines.empty(), "a listing has its header");
  header = lines[0];
  std::vector<Block> blocks;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    const std::size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
    require(tab != std::string::npos, "a row has its attractor and size");
    const std::string number = line.substr(0, tab);
    if (number != std::to_string(blocks.size())) {
      require(number == std::to_string(blocks.size() + 1), "attractors are numbered from 1 in order");
      blocks.push_back({line.substr(tab + 1, second - tab - 1), {}});
    }
    blocks.back().rows.push_back(second == std::string::npos ? std::string() : line.substr(second + 1));
  }
  return blocks;
}

// The model state of a row of values ('0'/'1' per node, tab-separated).
std::uint32_t stateOfRow(const std::string& row) {
  std::uint32_t s = 0;
  std::size_t node = 0;
  for (const char c : row) {
    if (c == '\t') continue;
    require(c == '0' || c == '1', "a state row holds values");
    if (c == '1') s |= std::uint32_t{1} << node;
    ++node;
  }
  return s;
}

// The states that `start` reaches, itself included.
std::vector<bool> reachedFrom(const StateGraph& graph, std::uint32_t start, bool sync) {
  std::vector<bool> reached(graph.image.size(), false);
  std::vector<std::uint32_t> open{start};
  reached[start] = true;
  while (!open.empty()) {
    const std::uint32_t s = open.back();
    open.pop_back();
    for (const std::uint32_t t : sync ? std::vector<std::uint32_t>{graph.image[s]} : graph.asyncSuccessors(s))
      if (!reached[t]) {
        reached[t] = true;
        open.push_back(t);
      }
  }
  return reached;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 2);
  const std::string options = parts[1];
  const unsigned flags = options.empty() ? 0 : static_cast<unsigned char>(options[0]);
  const unsigned initBits = options.size() < 2 ? 0 : static_cast<unsigned char>(options[1]);
  const bool sync = (flags & 1) != 0, fewStates = (flags & 8) != 0, unknownInit = (flags & 16) != 0;
  const unsigned limit = (flags >> 1) & 3, nodeLimit = flags >> 5;
  const bool projected = options.size() > 2 && (options[2] & 1) != 0;
  const HeldModel held = heldModel(parts[0], options.size() < 3 ? std::string() : options.substr(3));
  if (held.read && held.model.nodeCount() > kMostNodes) return 0;

  // --init: the nodes at 1, else the first node at 0; a name of no node.
  const std::size_t n = held.read ? held.model.nodeCount() : 0;
  std::string init;
  std::uint32_t start = 0;
  for (std::size_t node = 0; node < n; ++node)
    if (((initBits >> node) & 1) != 0) {
      init += (init.empty() ? "" : ",") + held.model.names[node] + "=1";
      start |= std::uint32_t{1} << node;
    }
  if (init.empty() && n > 0) init = held.model.names[0] + "=0";
  if (!held.read) init = "a=1";
  if (unknownInit) init += (init.empty() ? "" : ",") + std::string("no_such_node=1");

  const std::string path = scratchFile("model.bnet", parts[0]);
  gatekit::Arguments shared{path, "--update", sync ? "sync" : "async"};
  shared.insert(shared.end(), held.fixArgs.begin(), held.fixArgs.end());
  if (fewStates) shared.insert(shared.end(), {"--max-states", "1"});
  if (projected && n > 0) shared.insert(shared.end(), {"--nodes", held.model.names[0]});
  gatekit::Arguments args = shared;
  if (!init.empty()) args.insert(args.end(), {"--init", init});
  if (limit > 0) args.insert(args.end(), {"--limit", std::to_string(limit)});
  if (nodeLimit > 0) args.insert(args.end(), {"--bdd-nodes", std::to_string(1u << (2 * (nodeLimit - 1)))});
  const Run reach = run(args, gatekit::runReach);
  require(wholeLines(reach.out) && wholeLines(reach.err), "reach writes whole lines");
  int refusal = held.refusal();
  if (init.empty() && !held.contradicts) refusal = gatekit::kStatusUsage;  // --init is required
  if (refusal == gatekit::kStatusOk && unknownInit) refusal = gatekit::kStatusUsage;
  const bool stopped =
      refusal == gatekit::kStatusOk && nodeLimit > 0 && reach.status == gatekit::kStatusIncomplete;
  require(reach.status == refusal || stopped, "reach ends as the holds, the state and the model say");
  if (refusal != gatekit::kStatusOk) {
    require(reach.out.empty() && !reach.err.empty(), "a refusal writes its reason only");
    return 0;
  }

  const Run listing = run(shared, gatekit::runAttractors);
  require(listing.status == gatekit::kStatusOk, "attractors of a small model succeeds");
  std::string reachHeader, listingHeader;
  const std::vector<Block> reached = blocksOf(reach.out, reachHeader),
                           all = blocksOf(listing.out, listingHeader);
  require(reachHeader == listingHeader, "reach writes the header of attractors");
  std::size_t next = 0;  // reach's attractors come in the order of attractors
  std::vector<std::size_t> places;
  for (const Block& block : reached) {
    const auto found = std::find(all.begin() + static_cast<std::ptrdiff_t>(next), all.end(), block);
    require(found != all.end(), "each attractor reach writes is one of attractors', in their order");
    places.push_back(static_cast<std::size_t>(found - all.begin()));
    next = places.back() + 1;
  }
  if (fewStates || stopped || projected) return 0;  // subspace or merged rows, or some attractors only

  // Held nodes have their values from the start.
  for (std::size_t node = 0; node < n; ++node)
    if (held.held[node] >= 0)
      start = (start & ~(std::uint32_t{1} << node)) | (static_cast<std::uint32_t>(held.held[node]) << node);
  const std::vector<bool> states = reachedFrom(stateGraphOf(held.model), start, sync);
  std::vector<std::size_t> expected;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (std::any_of(all[k].rows.begin(), all[k].rows.end(),
                    [&](const std::string& row) { return states[stateOfRow(row)]; }))
      expected.push_back(k);
  if (limit > 0 && expected.size() > limit) expected.resize(limit);
  require(places == expected,
          "reach writes the attractors that hold a state reached, the first --limit of them");
  return 0;
}
