// Every real model of the shared corpus through the whole pipeline: import,
// Gatewright (the real program, in a directory of its own), export as .bnet
// and as ASCII AIGER. On random states, the exported .bnet (read back with the
// model reader, inverted nodes read as complements, appended nodes evaluated
// within the step) and the AIGER latches must give the model's next state for
// every model node. Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "gatekit/commands.h"
#include "gatekit/gatewright_output.h"
#include "gatekit/model_reader.h"
#include "gatekit/name_map.h"
#include "gatekit/network_writers.h"
#include "simulation.h"

namespace {

std::vector<std::string> corpusModels() {
  std::vector<std::string> models;
  if (DIR* dir = ::opendir(GATEKIT_MODELS_DIR)) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 5 && name.compare(name.size() - 5, 5, ".bnet") == 0) models.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(models.begin(), models.end());
  if (models.empty()) models.push_back("");  // one case that reports the skip
  return models;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, ExportComputesTheModelsNextState) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << GATEKIT_MODELS_DIR;
  const std::string modelPath = std::string(GATEKIT_MODELS_DIR) + "/" + GetParam();
  const std::string work = std::string(GATEKIT_WORK_DIR) + "/" + GetParam();
  ::mkdir(GATEKIT_WORK_DIR, 0755);
  ::mkdir(work.c_str(), 0755);

  // Import, through the command itself.
  {
    std::ofstream input(work + "/input", std::ios::binary);
    std::ostringstream err;
    ASSERT_EQ(runImport({modelPath, "--map", work + "/map"}, input, err), 0) << err.str();
  }
  const std::string gatewright = "cd '" + work + "' && '" GATEWRIGHT_PROGRAM "' < input > report";
  ASSERT_EQ(std::system(gatewright.c_str()), 0);

  auto exported = [&](const char* format) {
    std::ostringstream out, err;
    EXPECT_EQ(runExport({"--map", work + "/map", "--report", work + "/report", "--log",
                         work + "/Gatewright.log", "--format", format},
                        out, err),
              0)
        << err.str();
    return out.str();
  };
  const std::string bnet = exported("bnet");
  const std::string aag = exported("aag");

  Model model, back;
  ReadFailure failure;
  std::ifstream modelIn(modelPath, std::ios::binary);
  ASSERT_TRUE(readModel(modelIn, ModelFormat::Bnet, model, failure)) << failure.message;
  std::istringstream bnetIn(bnet);
  ASSERT_TRUE(readModel(bnetIn, ModelFormat::Bnet, back, failure)) << locate("export", failure);

  // The prefixes that the export chose for this model's names.
  std::istringstream reportIn(slurp(work + "/report")), logIn(slurp(work + "/Gatewright.log")),
      mapIn(slurp(work + "/map"));
  GatewrightReport report;
  AndNotNetwork network;
  NameMap map;
  ASSERT_TRUE(readGatewrightReport(reportIn, report, failure) &&
              readTreeLog(logIn, report, network, failure) && readNameMap(mapIn, map, failure));
  ASSERT_EQ(map.names, model.names);
  const ExportNames names = exportNames(map, network);

  std::uint64_t seed = 0x5eed;
  for (int round = 0; round < 8; ++round) {
    const gatekit_testing::State state = gatekit_testing::randomState(model.nodeCount(), seed);
    const auto expected = gatekit_testing::nextState(model, state);
    const auto fromBnet = gatekit_testing::exportedNextState(
        back, model.names, names.invertedPrefix, names.appendedPrefix, state);
    const auto fromAiger = gatekit_testing::aagNextState(aag, state);
    ASSERT_EQ(fromBnet.size(), expected.size());
    ASSERT_EQ(fromAiger.size(), expected.size());
    for (std::size_t node = 0; node < expected.size(); ++node) {
      ASSERT_EQ(fromBnet[node], expected[node]) << "bnet, node " << model.names[node];
      ASSERT_EQ(fromAiger[node], expected[node]) << "aag, node " << model.names[node];
    }
  }
}

std::string caseName(const testing::TestParamInfo<std::string>& info) {
  if (info.param.empty()) return "absent";
  std::string name = info.param.substr(0, info.param.size() - 5);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpusModels()), caseName);

}  // namespace
