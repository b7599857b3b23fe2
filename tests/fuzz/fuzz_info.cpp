// libFuzzer target for `Gatekit info`, run in-process: the input is a .bnet
// model, then (after a NUL byte) the options: a first byte for --max-loops
// (its high bit set: that many loops, its low five bits, zero included),
// the rest --fix holds (tests/fuzz/fuzz_commands.h). Both forms, text and
// TSV, must end as the holds and the model say, in whole lines; on models of
// at most 10 nodes the TSV counts are checked against a plain count of the
// model: the interaction graph with its signs from every state, its
// components by closure, and its simple cycles listed one by one.
// tools/fuzz.sh builds and runs it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz_commands.h"

using namespace fuzzsupport;

namespace {

// Bounds the work of compare: interactions evaluates all 2^n states, so 10 nodes cost 1024 states,
// or 16 batches of 64. The entry function also uses it to decide which models must succeed, since
// only a model above this size may end with kStatusBuildFailed.
constexpr std::size_t kMostNodes = 10;
// Once the listing passes this number, cyclesFrom clears complete and compare returns before it
// checks the loop counts and the yes or no answers.
constexpr std::uint64_t kMostCycles = 20000;  // a denser graph's loops are not listed

// Bit flags, so that one entry can gather both: 0 is no interaction, and 3 is a dual one, which
// activates in some states and inhibits in others.
constexpr int kActivates = 1, kInhibits = 2;

// The signs of every interaction: sign[target][regulator], from the model's
// functions on every state, the regulator at 0 and at 1.
std::vector<std::vector<int>> interactions(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  std::vector<std::vector<int>> sign(n, std::vector<int>(n, 0));
  const std::uint64_t states = std::uint64_t{1} << n;
  // Evaluates 64 states at a time, one per bit of a Word. Bit b of state[i] is node i's value in
  // state base + b; for base 64 and b 1 that is state 65, where nodes 0 and 6 are at 1.
  for (std::uint64_t base = 0; base < states; base += 64) {
    std::vector<Word> state(n, 0);
    const std::uint64_t batch = states - base < 64 ? states - base : 64;
    for (std::uint64_t b = 0; b < batch; ++b)
      for (std::size_t i = 0; i < n; ++i)
        if ((((base + b) >> i) & 1) != 0) state[i] |= Word{1} << b;
    // Marks the bits that stand for real states: with 3 nodes there are 8 states and valid is
    // 0xFF. A full batch is handled apart because shifting a 64-bit word by 64 is undefined.
    const Word valid = batch == 64 ? ~Word{0} : (Word{1} << batch) - 1;
    const std::vector<Word> values = modelValues(model, state);
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<Word> flipped = state;
      // Flips node j in every bit at once, so each bit of other holds the function values in the
      // neighbour state that differs only in j. The negation also sets bits beyond the batch,
      // which valid masks out below.
      flipped[j] = ~flipped[j];
      const std::vector<Word> other = modelValues(model, flipped);
      for (std::size_t i = 0; i < n; ++i) {
        const Word f = values[model.functions[i]], g = other[model.functions[i]];
        // Where node j is 0, f is the value at 0 and g at 1.
        const Word low = ~state[j] & valid;
        // Sorts the two evaluations by the value of j rather than by which came first. Where j is
        // 1 in state, with f = 1 and g = 0, atZero takes g = 0 and atOne takes f = 1, so j
        // activates i there.
        const Word atZero = (f & low) | (g & ~low), atOne = (g & low) | (f & ~low);
        // One state is enough to set a flag, and flags add up over the batches, so an entry
        // becomes dual when different states show opposite effects.
        if ((~atZero & atOne & valid) != 0) sign[i][j] |= kActivates;
        if ((atZero & ~atOne & valid) != 0) sign[i][j] |= kInhibits;
      }
    }
  }
  return sign;
}

// Tallies shared by the whole search. A cycle through a dual edge adds one to both positive and
// negative, so their sum can exceed all. When complete is false the tallies are partial and must
// not be compared.
struct Cycles {
  std::uint64_t all = 0, positive = 0, negative = 0;
  bool complete = true;
};

// Every simple cycle once, from its smallest vertex; a cycle through a dual
// edge is both positive and negative.
void cyclesFrom(const std::vector<std::vector<int>>& sign, std::size_t start, std::size_t at,
                std::vector<bool>& onPath, int inhibitions, bool dual, Cycles& cycles) {
  const std::size_t n = sign.size();
  // Starting at start leaves out smaller vertices, whose cycles were listed from their own starts;
  // this is what keeps a cycle from being counted again. Testing complete here unwinds every level
  // of the recursion once the limit is passed.
  for (std::size_t next = start; next < n && cycles.complete; ++next) {
    const int edge = sign[next][at];  // at regulates next
    if (edge == 0) continue;
    // A dual edge is not counted as an inhibition, since its sign is open; both carries that fact
    // to the end of the path. Two inhibiting edges, 0 to 1 and back, give parity 2 and a positive
    // cycle.
    const int parity = inhibitions + (edge == kInhibits ? 1 : 0);
    const bool both = dual || edge == (kActivates | kInhibits);
    if (next == start) {
      ++cycles.all;
      cycles.positive += both || parity % 2 == 0 ? 1 : 0;
      cycles.negative += both || parity % 2 == 1 ? 1 : 0;
      if (cycles.all > kMostCycles) cycles.complete = false;
    } else if (!onPath[next]) {
      onPath[next] = true;
      cyclesFrom(sign, start, next, onPath, parity, both, cycles);
      // Frees the vertex again so that other paths from the same start can pass through it.
      onPath[next] = false;
    }
  }
}

using Table = std::multimap<std::string, std::vector<std::string>>;

// Turns each line into its first field as key and the rest as values: loops, 5, complete becomes
// key loops with fields 5 and complete. A multimap keeps rows of equal key in the order of
// insertion, which compare relies on when it checks the order of rows.
Table tableOf(const std::string& tsv) {
  Table table;
  for (const std::string& line : splitLines(tsv)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Empty fields are kept, so field positions stay fixed; the text after the last tab is added
    // after the loop.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    const std::string key = fields.front();
    fields.erase(fields.begin());
    table.emplace(key, fields);
  }
  return table;
}

// A key that is absent gives an empty list, which equals the expected rows when the model has none
// of that kind.
std::vector<std::vector<std::string>> all(const Table& table, const std::string& key) {
  std::vector<std::vector<std::string>> rows;
  for (auto [at, end] = table.equal_range(key); at != end; ++at) rows.push_back(at->second);
  return rows;
}

// Fails the run when the key is missing, repeated or too short, so callers can use the value
// without a check of their own.
std::string one(const Table& table, const std::string& key, std::size_t field = 0) {
  const std::vector<std::vector<std::string>> rows = all(table, key);
  require(rows.size() == 1 && rows[0].size() > field, "a key of one value is there once");
  return rows[0][field];
}

void compare(const model::BooleanModel& model, const Table& table) {
  const std::size_t n = model.nodeCount();
  const std::vector<std::vector<int>> sign = interactions(model);
  require(one(table, "nodes") == std::to_string(n), "nodes: the model's nodes");
  require(one(table, "targets") == std::to_string(model.targetCount), "targets: the nodes with a rule");
  std::vector<std::vector<std::string>> inputs, constants;
  for (std::size_t node = model.targetCount; node < n; ++node) inputs.push_back({model.names[node]});
  // A constant is recognised by its expression being one of the two constant expressions, not by
  // its values over the states.
  for (std::size_t node = 0; node < n; ++node)
    if (model.functions[node] == model::kFalseExpr || model.functions[node] == model::kTrueExpr)
      constants.push_back({model.names[node], model.functions[node] == model::kTrueExpr ? "1" : "0"});
  require(one(table, "free_inputs") == std::to_string(inputs.size()) && all(table, "free_input") == inputs,
          "free inputs: the nodes without a rule, in node order");
  require(one(table, "constants") == std::to_string(constants.size()) && all(table, "constant") == constants,
          "constants: the nodes whose function is 0 or 1, held ones included, in node order");

  std::size_t edges = 0, activating = 0, inhibiting = 0, dual = 0, inputLoops = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      edges += sign[i][j] != 0 ? 1 : 0;
      activating += sign[i][j] == kActivates ? 1 : 0;
      inhibiting += sign[i][j] == kInhibits ? 1 : 0;
      dual += sign[i][j] == (kActivates | kInhibits) ? 1 : 0;
    }
  for (std::size_t node = model.targetCount; node < n; ++node)
    inputLoops += (sign[node][node] & kActivates) != 0 ? 1 : 0;
  require(one(table, "edges") == std::to_string(edges), "edges: the interactions, from every state");
  require(one(table, "activating") == std::to_string(activating) &&
              one(table, "inhibiting") == std::to_string(inhibiting) &&
              one(table, "dual") == std::to_string(dual),
          "the signs of the interactions, from every state");
  require(one(table, "free_input_loops") == std::to_string(inputLoops), "free inputs' positive self-loops");
  const std::vector<std::vector<std::string>> largest = all(table, "largest_function");
  require(largest.size() == (model.targetCount > 0 ? 1u : 0u), "a largest function when there is a target");
  if (!largest.empty()) {
    require(largest[0].size() == 3, "largest_function has its name, literals and regulators");
    const std::size_t node = model::nodeNamed(model, largest[0][0]);
    require(node < model.targetCount, "the largest function is a target's");
    // Rows of sign are targets, so the nonzero entries in the node's row are its regulators.
    const auto regulators = std::count_if(sign[node].begin(), sign[node].end(), [](int s) { return s != 0; });
    require(largest[0][2] == std::to_string(regulators), "the largest function's regulators");
  }

  // Components: i and j together when each reaches the other.
  std::vector<std::vector<bool>> reaches(n, std::vector<bool>(n, false));
  // The indices swap because sign[i][j] means that j regulates i, so the step goes from j to i.
  // Setting reaches[i][i] lets a node without interactions still form a component of its own.
  for (std::size_t i = 0; i < n; ++i) {
    reaches[i][i] = true;
    for (std::size_t j = 0; j < n; ++j) reaches[j][i] = reaches[j][i] || sign[i][j] != 0;
  }
  // The intermediate node k must be the outermost loop: after round k, reaches covers the paths
  // whose inner nodes are at most k.
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) reaches[i][j] = reaches[i][j] || (reaches[i][k] && reaches[k][j]);
  std::vector<std::vector<std::size_t>> components;
  std::vector<bool> placed(n, false);
  // Components come out by their smallest node, with nodes ascending inside, so c[0] is the
  // smallest node of c. Starting j at i suffices, because a smaller node in the same component
  // would already have placed i.
  for (std::size_t i = 0; i < n; ++i) {
    if (placed[i]) continue;
    components.emplace_back();
    for (std::size_t j = i; j < n; ++j)
      if (reaches[i][j] && reaches[j][i]) {
        placed[j] = true;
        components.back().push_back(j);
      }
  }
  std::vector<std::vector<std::size_t>> cyclic;
  // A single node needs its own self-interaction to count as cyclic; reaches cannot tell, since
  // its diagonal is set for every node.
  for (const std::vector<std::size_t>& c : components)
    if (c.size() > 1 || sign[c[0]][c[0]] != 0) cyclic.push_back(c);
  // The sort must be stable: the rows are compared in order, and components of equal size keep the
  // order of their smallest nodes.
  std::stable_sort(cyclic.begin(), cyclic.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::vector<std::vector<std::string>> cyclicRows, largestRows;
  for (const std::vector<std::size_t>& c : cyclic)
    cyclicRows.push_back({std::to_string(c.size()), model.names[c[0]]});
  if (!cyclic.empty())
    for (const std::size_t node : cyclic[0]) largestRows.push_back({model.names[node]});
  require(one(table, "components") == std::to_string(components.size()), "components: by closure");
  require(one(table, "cyclic_components") == std::to_string(cyclic.size()) &&
              all(table, "cyclic_component") == cyclicRows && all(table, "largest_component") == largestRows,
          "the components with a loop, largest first, and the first one's nodes");

  Cycles cycles;
  std::vector<bool> onPath(n, false);
  for (std::size_t start = 0; start < n && cycles.complete; ++start) {
    onPath[start] = true;
    cyclesFrom(sign, start, start, onPath, 0, false, cycles);
    onPath[start] = false;
  }
  // These fields are read before the early return below, so their presence, and the ending word,
  // are checked even for a graph too dense to list.
  const std::string end = one(table, "loops", 1);
  require(end == "complete" || end == "stopped_at_loops" || end == "stopped_at_steps",
          "loops ends as documented");
  const std::string positiveExists = one(table, "positive_loop"),
                    negativeExists = one(table, "negative_loop");
  if (!cycles.complete) return;
  // Has to be right even when the loop count stopped early, unlike positive_loop, which may then
  // be unknown.
  require(negativeExists == (cycles.negative > 0 ? "yes" : "no"), "negative_loop: decided exactly");
  require(positiveExists == (cycles.positive > 0 ? "yes" : "no") ||
              (positiveExists == "unknown" && end != "complete"),
          "positive_loop: yes or no, unknown only where the count stopped");
  const std::string loops = one(table, "loops"), positive = one(table, "positive_loops"),
                    negative = one(table, "negative_loops");
  if (end == "complete")
    require(loops == std::to_string(cycles.all) && positive == std::to_string(cycles.positive) &&
                negative == std::to_string(cycles.negative),
            "a complete count of loops is every simple cycle, by its signs");
  else
    require(std::stoull(loops) <= cycles.all && std::stoull(positive) <= cycles.positive &&
                std::stoull(negative) <= cycles.negative,
            "a count that stopped counts some of the simple cycles");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 2);
  const std::string options = parts[1];
  // Calling substr(1) on an empty string would throw, so missing options become an empty hold
  // text.
  const HeldModel held = heldModel(parts[0], options.empty() ? std::string() : options.substr(1));
  // A model that was not read goes on, because its refusal is checked below.
  if (held.read && held.model.nodeCount() > 64) return 0;  // a large model costs time and tells little more

  const std::string path = scratchFile("model.bnet", parts[0]);
  gatekit::Arguments args{path};
  args.insert(args.end(), held.fixArgs.begin(), held.fixArgs.end());
  const bool limitsLoops = !options.empty() && (static_cast<unsigned char>(options[0]) & 0x80) != 0;
  if (limitsLoops) {
    args.push_back("--max-loops");
    // The low five bits give 0 to 31: byte 0x85 asks for 5 loops, and 0x80 asks for 0, which must
    // be refused.
    args.push_back(std::to_string(options[0] & 31));
  }
  const bool zeroLoops = limitsLoops && (options[0] & 31) == 0;
  // The text run must come before the format arguments are added, since both runs share args.
  const Run text = run(args, gatekit::runInfo);
  args.push_back("--format");
  args.push_back("tsv");
  const Run tsv = run(args, gatekit::runInfo);

  require(wholeLines(text.out) && wholeLines(text.err) && wholeLines(tsv.out) && wholeLines(tsv.err),
          "info writes whole lines");
  require(text.status == tsv.status, "both forms end alike");
  // A loop limit of 0 takes precedence: the usage status is expected even when the holds or the
  // model would be refused too.
  const int refusal = zeroLoops ? gatekit::kStatusUsage : held.refusal();
  if (refusal != gatekit::kStatusOk) {
    require(tsv.status == refusal,
            "a wrong hold, a --max-loops of 0 or a malformed model is refused as documented");
    require(tsv.out.empty() && !tsv.err.empty(), "a refusal writes its reason only");
    return 0;
  }
  const bool small = held.model.nodeCount() <= kMostNodes;
  require(tsv.status == gatekit::kStatusOk || (!small && tsv.status == gatekit::kStatusBuildFailed),
          "info of an accepted model succeeds");
  if (tsv.status != gatekit::kStatusOk) return 0;
  require(text.out.compare(0, 7, "nodes: ") == 0, "the text form begins with the nodes");
  if (small) compare(held.model, tableOf(tsv.out));
  return 0;
}
