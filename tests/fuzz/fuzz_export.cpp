// libFuzzer target for the readers of Gatewright's report, its tree log and
// the name map, with every writer of `Gatekit export`: the input bytes hold
// the three files, report, log and map, cut at NUL bytes. They are read as
// export reads them (strictly) and as check reads the report and the log
// (leniently); a refusal must say why, and a report that both strictnesses
// accept must read alike. Three files that fit together are written in every
// format: the bnet must import again with one node per node of the network,
// under its export names, each computing its AND of literals on 64 random
// states; the AIGER headers must count the map's latches and the SIF one
// line per literal. tools/fuzz.sh builds and runs it.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "export/aiger.h"
#include "export/network_writers.h"
#include "fuzz_support.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "results/report.h"
#include "results/tree_log.h"
#include "tests/support/random.h"

using namespace fuzzsupport;

namespace {

void requireRefusal(const reading::ReadFailure& failure) {
  require(failure.kind == reading::FailureKind::Malformed && !failure.message.empty(),
          "a refused file is malformed, with a message");
}

bool sameReport(const results::GatewrightReport& a, const results::GatewrightReport& b) {
  if (a.nodeCount != b.nodeCount || a.initialCount != b.initialCount || a.inverted != b.inverted ||
      a.edges.size() != b.edges.size())
    return false;
  for (std::size_t i = 0; i < a.edges.size(); ++i)
    if (a.edges[i].source != b.edges[i].source || a.edges[i].target != b.edges[i].target ||
        a.edges[i].inhibits != b.edges[i].inhibits)
      return false;
  return true;
}

// The counts of an AIGER header "aag M I L O A" (or "aig ...").
bool aigerHeader(const std::string& text, const char* magic, unsigned long counts[5]) {
  char word[4] = {};
  return std::sscanf(text.c_str(), "%3s %lu %lu %lu %lu %lu", word, &counts[0], &counts[1], &counts[2],
                     &counts[3], &counts[4]) == 6 &&
         std::string(word) == magic;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts =
      splitFiles(std::string(reinterpret_cast<const char*>(data), size), 3);
  if (announcesMoreNodesThan(parts[0], size)) return 0;
  const reading::TextFile reportText{"report", parts[0]};
  const reading::TextFile logText{"log", parts[1]};

  // Check's reading, which takes any names.
  reading::ReadFailure failure;
  results::GatewrightReport lenient;
  if (results::readGatewrightReport(reportText, results::Strictness::Lenient, lenient, failure)) {
    results::TreeLog treeLog;
    if (!results::readTreeLog(logText, lenient, results::Strictness::Lenient, treeLog, failure))
      requireRefusal(failure);
  } else {
    requireRefusal(failure);
  }

  // Export's reading.
  results::GatewrightReport report;
  if (!results::readGatewrightReport(reportText, results::Strictness::Strict, report, failure)) {
    requireRefusal(failure);
    return 0;
  }
  results::GatewrightReport again;
  if (results::readGatewrightReport(reportText, results::Strictness::Lenient, again, failure))
    require(sameReport(report, again), "both strictnesses read a report alike");
  results::AndNotNetwork network;
  if (!results::readAndNotNetwork(logText, report, network, failure)) {
    requireRefusal(failure);
    return 0;
  }
  std::istringstream mapIn(parts[2]);
  model::NameMap map;
  if (!model::readNameMap(mapIn, map, failure)) {
    requireRefusal(failure);
    return 0;
  }
  if (map.names.size() != network.initialCount) return 0;  // export refuses these
  const std::size_t nodes = network.nodeCount();
  require(network.firstLiteral.size() == nodes + 1, "every node has its literals");

  // bnet, imported again.
  const exporting::ExportNames names = exporting::exportNames(map, network);
  std::ostringstream bnet;
  exporting::writeBnet(bnet, network, names);
  std::istringstream bnetIn(bnet.str());
  model::BooleanModel model;
  require(model::readModel(bnetIn, model::ModelFormat::Bnet, model, failure),
          "the exported bnet imports again");
  require(model.nodeCount() == nodes && model.targetCount == nodes,
          "the bnet defines every node, nothing more");
  require(model.names == names.names,
          "the bnet's nodes are the network's, in order, with their export names");
  testing_support::SeededRandom random(size);
  std::vector<Word> state(nodes);
  for (Word& word : state) word = random.bits();
  const std::vector<Word> values = modelValues(model, state);
  for (std::size_t node = 0; node < nodes; ++node) {
    Word expected = ~Word{0};
    for (const results::AndNotLiteral* literal = network.literalsBegin(node);
         literal != network.literalsEnd(node); ++literal)
      expected &= literal->complemented ? ~state[literal->node] : state[literal->node];
    require(values[model.functions[node]] == expected, "a bnet node computes the AND of its literals");
  }

  // SIF, DOT and both AIGER forms.
  std::ostringstream sif, dot, aag, aig;
  exporting::writeSif(sif, network, names);
  require(splitLines(sif.str()).size() == network.literals.size(), "SIF has one line per literal");
  exporting::writeDot(dot, network, names, map);
  require(dot.str().rfind("digraph network {\n", 0) == 0 && dot.str().size() >= 2 &&
              dot.str().compare(dot.str().size() - 2, 2, "}\n") == 0,
          "DOT is one digraph");
  const exporting::Aig graph = exporting::buildAig(network);
  exporting::writeAag(aag, graph, map.names);
  exporting::writeAig(aig, graph, map.names);
  unsigned long counts[5];
  for (const auto& [text, magic] : {std::pair{aag.str(), "aag"}, {aig.str(), "aig"}}) {
    require(aigerHeader(text, magic, counts), "an AIGER file opens with its header");
    require(counts[2] == network.initialCount && counts[1] == 0 && counts[3] == 0 &&
                counts[0] == counts[2] + counts[4],
            "AIGER: one latch per model node, no inputs or outputs, M = L + A");
  }
  return 0;
}
