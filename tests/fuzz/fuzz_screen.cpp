// libFuzzer target for `Gatekit screen`, run in-process (its rows run in a
// worker process it forks): the input is a .bnet model, then (after a NUL
// byte) the options, then (after another) a --resume file. The options: a
// first byte with the analysis (bits 0-1: trapspaces, fixpoints,
// attractors, trapspaces), --perturb double (bit 2), --values (bits 3-4:
// default, 1, 0, 1,0), --limit 1 (bit 5), a --phenotype column of the first
// node (bit 6) and a run in two shards (bit 7); a second byte the --nodes
// (bit i: node i; none: the default) and a third where a resumed prefix is
// cut; the rest --fix holds (tests/fuzz/fuzz_commands.h). On models of at
// most 6 nodes the screen must end as the options say, with the documented
// rows in order, and each row's count and shares as the tests' references
// give them for the model with the row's nodes held: steady states from the
// simulator, minimal trap spaces by trying every subspace, attractors from
// the whole state graph. The shards concatenated and merged are the whole
// screen, a screen resumed from a prefix of it is the whole screen, and one
// resumed from the fuzzed file either refuses it or keeps its rows and
// completes the others, and merged with the whole screen is refused or
// keeps it. tools/fuzz.sh builds and runs it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "attractors.h"  // tests/gatekit/support
#include "fuzz_commands.h"
#include "trap_spaces.h"  // tests/gatekit/support

using namespace fuzzsupport;

namespace {

constexpr std::size_t kMostNodes = 6;

enum class Analysis { TrapSpaces, Fixpoints, Attractors };

// The results of one analysis as spaces: '0', '1' or '*' per node.
std::vector<std::string> resultsOf(const model::BooleanModel& model, Analysis analysis) {
  const std::size_t n = model.nodeCount();
  if (analysis == Analysis::TrapSpaces) return gatekit_testing::bruteForceTrapSpaces(model, false);
  std::vector<std::string> spaces;
  if (analysis == Analysis::Fixpoints) {
    const StateGraph graph = stateGraphOf(model);
    for (std::uint32_t s = 0; s < graph.image.size(); ++s)
      if (graph.image[s] == s) {
        std::string space(n, '0');
        for (std::size_t i = 0; i < n; ++i) space[i] = ((s >> i) & 1) != 0 ? '1' : '0';
        spaces.push_back(space);
      }
    return spaces;
  }
  for (const gatekit_testing::Attractor& attractor : gatekit_testing::asynchronousAttractors(model)) {
    std::string space(n, '?');
    for (const std::uint32_t s : attractor)
      for (std::size_t i = 0; i < n; ++i) {
        const char value = ((s >> i) & 1) != 0 ? '1' : '0';
        space[i] = space[i] == '?' || space[i] == value ? value : '*';
      }
    spaces.push_back(space);
  }
  return spaces;
}

struct Hold {
  std::size_t node;
  bool value;
};

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

bool near(const std::string& text, double share) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && text.size() == 6 && std::fabs(value - share) < 0.00006;
}

// One row against the references: its status, its count and its shares.
void checkRow(const model::BooleanModel& fixed, const std::vector<Hold>& holds, Analysis analysis,
              std::uint64_t limit, const std::vector<std::size_t>& phenotype,
              const std::vector<std::string>& fields) {
  model::BooleanModel model = fixed;
  for (const Hold& hold : holds)
    model.functions[hold.node] = hold.value ? model::kTrueExpr : model::kFalseExpr;
  const std::vector<std::string> results = resultsOf(model, analysis);
  const std::uint64_t count = results.size();
  require(fields.size() == 4 + phenotype.size(), "a row has its fields and a share per phenotype node");
  const std::string& status = fields[2];
  require(status == (count < limit   ? "done"
                     : count > limit ? "limit"
                                     : status) &&
              (status == "done" || status == "limit"),
          "a row is done, or at its limit when there are more results");
  require(fields[3] == std::to_string(std::min(count, limit)),
          "a row counts the results of its perturbation");
  if (count > limit) return;  // the shares are those of the first results
  for (std::size_t k = 0; k < phenotype.size(); ++k) {
    const std::string& cell = fields[4 + k];
    if (count == 0) {
      require(cell == "-", "no results: no shares");
      continue;
    }
    std::uint64_t ones = 0, zeros = 0, free = 0;
    for (const std::string& space : results) {
      const char value = space[phenotype[k]];
      (value == '1' ? ones : value == '0' ? zeros : free) += 1;
    }
    const std::vector<std::string> parts = [&] {
      std::vector<std::string> pieces;
      std::size_t start = 0;
      for (std::size_t slash; (slash = cell.find('/', start)) != std::string::npos; start = slash + 1)
        pieces.push_back(cell.substr(start, slash - start));
      pieces.push_back(cell.substr(start));
      return pieces;
    }();
    const double whole = static_cast<double>(count);
    const auto share = [&](std::uint64_t part) { return static_cast<double>(part) / whole; };
    require(parts.size() == 3 && near(parts[0], share(ones)) && near(parts[1], share(zeros)) &&
                near(parts[2], share(free)),
            "a phenotype cell is the share of results with the node at 1, at 0 and free");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 3);
  const std::string& options = parts[1];
  const auto byteAt = [&](std::size_t k) {
    return k < options.size() ? static_cast<unsigned char>(options[k]) : 0u;
  };
  const unsigned flags = byteAt(0), nodeBits = byteAt(1), cut = byteAt(2);
  const HeldModel held = heldModel(parts[0], options.size() < 3 ? std::string() : options.substr(3));
  const std::size_t n = held.read ? held.model.nodeCount() : 0;
  if (n > kMostNodes) return 0;

  const Analysis analysis = (flags & 3) == 1   ? Analysis::Fixpoints
                            : (flags & 3) == 2 ? Analysis::Attractors
                                               : Analysis::TrapSpaces;
  const bool doubles = (flags & 4) != 0, oneResult = (flags & 32) != 0,
             phenotype = (flags & 64) != 0 && n > 0;
  const bool sharded = (flags & 128) != 0;
  const char* const valueTexts[] = {nullptr, "1", "0", "1,0"};
  const char* valueText = valueTexts[(flags >> 3) & 3];
  std::vector<bool> values{false, true};
  if (valueText != nullptr)
    values = std::string(valueText) == "1,0" ? std::vector<bool>{true, false}
                                             : std::vector<bool>{valueText[0] == '1'};
  std::vector<std::size_t> nodes;
  std::string nodeList;
  for (std::size_t node = 0; node < n; ++node)
    if (((nodeBits >> node) & 1) != 0) {
      nodes.push_back(node);
      nodeList += (nodeList.empty() ? "" : ",") + held.model.names[node];
    }

  const std::string path = scratchFile("model.bnet", parts[0]);
  const char* const analyses[] = {"trapspaces", "fixpoints", "attractors"};
  gatekit::Arguments args{path, "--analysis", analyses[static_cast<int>(analysis)]};
  args.insert(args.end(), held.fixArgs.begin(), held.fixArgs.end());
  if (doubles) args.insert(args.end(), {"--perturb", "double"});
  if (valueText != nullptr) args.insert(args.end(), {"--values", valueText});
  if (oneResult) args.insert(args.end(), {"--limit", "1"});
  if (phenotype) args.insert(args.end(), {"--phenotype", held.model.names[0]});
  if (!nodeList.empty()) args.insert(args.end(), {"--nodes", nodeList});
  args.push_back("--quiet");
  const Run whole = run(args, gatekit::runScreen);
  require(wholeLines(whole.out) && wholeLines(whole.err), "screen writes whole lines");

  // What the screen perturbs, and whether it is refused.
  int refusal = held.refusal();
  const bool nodeHeld =
      refusal == gatekit::kStatusOk &&
      std::any_of(nodes.begin(), nodes.end(), [&](std::size_t node) { return held.held[node] >= 0; });
  if (refusal == gatekit::kStatusOk && nodes.empty())
    for (std::size_t node = 0; node < n; ++node)
      if (held.held[node] < 0) nodes.push_back(node);
  if (refusal == gatekit::kStatusOk && (nodeHeld || (doubles && nodes.size() < 2)))
    refusal = gatekit::kStatusUsage;
  require(whole.status == refusal, "screen ends as the holds, the nodes and the model say");
  if (refusal != gatekit::kStatusOk) {
    require(whole.out.empty() && !whole.err.empty(), "a refusal writes its reason only");
    return 0;
  }
  require(whole.err.empty(), "a quiet screen writes nothing on standard error");

  // The rows in the documented order: none, then singles or doubles.
  std::vector<std::vector<Hold>> perturbations{{}};
  if (!doubles) {
    for (const std::size_t node : nodes)
      for (const bool value : values) perturbations.push_back({{node, value}});
  } else {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      for (std::size_t j = i + 1; j < nodes.size(); ++j)
        for (const bool v : values)
          for (const bool w : values) perturbations.push_back({{nodes[i], v}, {nodes[j], w}});
  }
  const std::vector<std::string> lines = splitLines(whole.out);
  require(lines.size() == perturbations.size() + 1, "a header and a row per perturbation");
  require(lines[0] == std::string("index\tperturbation\tstatus\tresults") +
                          (phenotype ? "\t" + held.model.names[0] : ""),
          "the header names the columns");
  const std::vector<std::size_t> phenotypeNodes =
      phenotype ? std::vector<std::size_t>{0} : std::vector<std::size_t>{};
  for (std::size_t row = 0; row < perturbations.size(); ++row) {
    const std::vector<std::string> fields = fieldsOf(lines[row + 1]);
    std::string label;
    for (const Hold& hold : perturbations[row])
      label += (label.empty() ? "" : ",") + held.model.names[hold.node] + (hold.value ? "=1" : "=0");
    require(fields.size() >= 4 && fields[0] == std::to_string(row) &&
                fields[1] == (label.empty() ? "none" : label),
            "rows come in the documented order, numbered from 0");
    checkRow(held.model, perturbations[row], analysis, oneResult ? 1 : 1000, phenotypeNodes, fields);
  }

  if (sharded) {
    gatekit::Arguments first = args, second = args;
    first.insert(first.end(), {"--shard", "1/2", "--jobs", "2"});  // the bytes do not depend on --jobs
    second.insert(second.end(), {"--shard", "2/2"});
    const Run one = run(first, gatekit::runScreen), two = run(second, gatekit::runScreen);
    require(one.status == 0 && two.status == 0 && one.out + two.out == whole.out,
            "the shards in order are the whole screen");
    const Run merged =
        run({"--merge", scratchFile("shard2", two.out), scratchFile("shard1", one.out)}, gatekit::runScreen);
    require(merged.status == 0 && merged.out == whole.out, "the shards merged are the whole screen");
  }

  // Resumed: from a prefix of the whole output, or from the fuzzed file.
  const bool fuzzedResume = !parts[2].empty();
  const std::string resumeText = fuzzedResume ? parts[2] : whole.out.substr(0, cut * whole.out.size() / 255);
  gatekit::Arguments resume = args;
  resume.insert(resume.end(), {"--resume", scratchFile("resume.tsv", resumeText)});
  const Run resumed = run(resume, gatekit::runScreen);
  require(wholeLines(resumed.out) && wholeLines(resumed.err), "a resumed screen writes whole lines");
  if (!fuzzedResume) {
    require(resumed.status == 0 && resumed.out == whole.out,
            "a screen resumed from a prefix is the whole screen");
    return 0;
  }
  // The fuzzed file merged with the whole screen: refused, or the whole
  // screen with the rows past its end that the file adds.
  const Run merged =
      run({"--merge", scratchFile("whole.tsv", whole.out), scratchFile("part.tsv", resumeText)},
          gatekit::runScreen);
  require(wholeLines(merged.out) && wholeLines(merged.err), "a merge writes whole lines");
  require(merged.status == gatekit::kStatusOk || merged.status == gatekit::kStatusBadInput,
          "files are merged or refused as not one screen");
  require(merged.status != gatekit::kStatusOk || merged.out.compare(0, whole.out.size(), whole.out) == 0,
          "a merge with the whole screen keeps it as it is");
  require(merged.status == gatekit::kStatusOk || (merged.out.empty() && !merged.err.empty()),
          "a refused merge writes the reason only");
  require(resumed.status == gatekit::kStatusOk || resumed.status == gatekit::kStatusBadInput,
          "a resume file is taken or refused as not of this screen");
  if (resumed.status != gatekit::kStatusOk) {
    require(resumed.out.empty() && !resumed.err.empty(), "a refused resume file writes the reason only");
    return 0;
  }
  const std::vector<std::string> kept = splitLines(resumeText), again = splitLines(resumed.out);
  require(again.size() == lines.size() && again[0] == lines[0],
          "a resumed screen has the header and every row");
  for (std::size_t k = 1; k < again.size(); ++k) {
    const std::vector<std::string> fields = fieldsOf(again[k]), expected = fieldsOf(lines[k]);
    require(fields.size() >= 2 && fields[0] == expected[0] && fields[1] == expected[1],
            "a resumed screen has its rows in order");
    require(again[k] == lines[k] || std::find(kept.begin(), kept.end(), again[k]) != kept.end(),
            "each row of a resumed screen is computed or kept from the file");
  }
  return 0;
}
