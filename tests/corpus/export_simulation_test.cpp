// Every real model of the shared corpus, exported from what tools/corpus_run.sh
// left in its folder (import's map, Gatewright's report and tree log) as
// .bnet and as ASCII AIGER, through the export command in-process. On random
// states, the exported .bnet (read back with the model reader, inverted nodes
// read as complements, appended nodes evaluated within the step) and the
// AIGER latches must give the model's next state for every model node.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "corpus_models.h"
#include "export/network_writers.h"
#include "gatekit/commands.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "results/report.h"
#include "results/tree_log.h"
#include "simulation.h"
#include "tests/support/random.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;

namespace fs = std::filesystem;

reading::TextFile fileAt(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {path.string(), std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, ExportComputesTheModelsNextState) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const fs::path modelPath = fs::path(CORPUS_MODELS_DIR) / (GetParam() + ".bnet");
  const fs::path work = fs::path(CORPUS_WORK_DIR) / GetParam();
  ASSERT_TRUE(fs::exists(work / "Gatewright.log")) << "no run of " << GetParam() << " in " << CORPUS_WORK_DIR
                                                   << ": corpus.models (tools/corpus_run.sh) makes it";

  auto exported = [&](const char* format) {
    std::ostringstream out, err;
    EXPECT_EQ(gatekit::runExport(
                  {"--map", (work / "names.map").string(), "--report", (work / "Gatewright.out").string(),
                   "--log", (work / "Gatewright.log").string(), "--format", format},
                  out, err),
              0)
        << err.str();
    return out.str();
  };
  const std::string bnet = exported("bnet");
  const std::string aag = exported("aag");

  model::BooleanModel model, back;
  reading::ReadFailure failure;
  std::ifstream modelIn(modelPath, std::ios::binary);
  ASSERT_TRUE(model::readModel(modelIn, model::ModelFormat::Bnet, model, failure)) << failure.message;
  std::istringstream bnetIn(bnet);
  ASSERT_TRUE(model::readModel(bnetIn, model::ModelFormat::Bnet, back, failure)) << reading::locate(failure);

  // The prefixes that the export chose for this model's names.
  results::GatewrightReport report;
  results::AndNotNetwork network;
  model::NameMap map;
  std::ifstream mapIn(work / "names.map", std::ios::binary);
  ASSERT_TRUE(results::readGatewrightReport(fileAt(work / "Gatewright.out"), results::Strictness::Strict,
                                            report, failure) &&
              results::readAndNotNetwork(fileAt(work / "Gatewright.log"), report, network, failure) &&
              model::readNameMap(mapIn, map, failure))
      << reading::locate(failure);
  ASSERT_EQ(map.names, model.names);
  const exporting::ExportNames names = exporting::exportNames(map, network);

  testing_support::SeededRandom random(0x5eed);
  for (int round = 0; round < 8; ++round) {
    const gatekit_testing::State state = gatekit_testing::randomState(model.nodeCount(), random);
    const auto expected = gatekit_testing::nextState(model, state);
    const auto fromBnet = gatekit_testing::exportedNextState(back, model.names, names.invertedPrefix,
                                                             names.appendedPrefix, state);
    const auto fromAiger = gatekit_testing::aagNextState(aag, state);
    ASSERT_EQ(fromBnet.size(), expected.size());
    ASSERT_EQ(fromAiger.size(), expected.size());
    for (std::size_t node = 0; node < expected.size(); ++node) {
      ASSERT_EQ(fromBnet[node], expected[node]) << "bnet, node " << model.names[node];
      ASSERT_EQ(fromAiger[node], expected[node]) << "aag, node " << model.names[node];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpusModels()), caseName);

}  // namespace
