// SBML-qual on the shared corpus of real models. The collection ships most of
// its models in three files made from one source, NAME.bnet, NAME.sbml and
// NAME.booleannet, which write the functions differently: every file of a
// model must import as the same network (proven, model_equivalence.h). And
// the SBML-qual export of every model, from what tools/corpus_run.sh left in
// its folder, must read back as the network that the bnet export writes.
// Skipped when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "corpus_models.h"
#include "gatekit/commands.h"
#include "model/model_reader.h"
#include "model_equivalence.h"

namespace {

using corpus_testing::caseName;

namespace fs = std::filesystem;

const char* const kExtensions[] = {".bnet", ".sbml", ".booleannet"};

// The corpus files by model name: NAME -> the extensions present, sorted.
std::map<std::string, std::vector<std::string>> corpus() {
  std::map<std::string, std::vector<std::string>> models;
  if (fs::is_directory(CORPUS_MODELS_DIR))
    for (const fs::directory_entry& entry : fs::directory_iterator(CORPUS_MODELS_DIR)) {
      const std::string extension = entry.path().extension().string();
      if (std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions))
        models[entry.path().stem().string()].push_back(extension);
    }
  for (auto& model : models) std::sort(model.second.begin(), model.second.end());
  return models;
}

// Model names with more than one file, or with a .bnet file; one empty entry
// that reports the skip when there are none.
std::vector<std::string> modelsWith(bool severalFiles) {
  std::vector<std::string> names;
  for (const auto& model : corpus()) {
    const auto& extensions = model.second;
    const bool hasBnet = std::find(extensions.begin(), extensions.end(), ".bnet") != extensions.end();
    if (severalFiles ? extensions.size() > 1 : hasBnet) names.push_back(model.first);
  }
  if (names.empty()) names.push_back("");
  return names;
}

testing::AssertionResult read(const std::string& path, model::BooleanModel& model) {
  model::ModelFormat format;
  if (!model::modelFormatFromPath(path, format)) return testing::AssertionFailure() << path;
  std::ifstream in(path, std::ios::binary);
  reading::ReadFailure failure;
  failure.file = path;
  if (!model::readModel(in, format, model, failure))
    return testing::AssertionFailure() << reading::locate(failure);
  return testing::AssertionSuccess();
}

class EveryFile : public testing::TestWithParam<std::string> {};

TEST_P(EveryFile, ImportsAsTheSameNetwork) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const std::string stem = std::string(CORPUS_MODELS_DIR) + "/" + GetParam();
  const std::vector<std::string> extensions = corpus()[GetParam()];
  std::vector<model::BooleanModel> models(extensions.size());
  for (std::size_t i = 0; i < extensions.size(); ++i) ASSERT_TRUE(read(stem + extensions[i], models[i]));
  for (std::size_t i = 1; i < extensions.size(); ++i)
    EXPECT_TRUE(gatekit_testing::sameNetwork(models[0], models[i]))
        << extensions[0] << " against " << extensions[i];
}

INSTANTIATE_TEST_SUITE_P(Models, EveryFile, testing::ValuesIn(modelsWith(true)), caseName);

class SbmlExport : public testing::TestWithParam<std::string> {};

TEST_P(SbmlExport, ReadsBackAsTheBnetExport) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const fs::path work = fs::path(CORPUS_WORK_DIR) / GetParam();
  ASSERT_TRUE(fs::exists(work / "Gatewright.log")) << "no run of " << GetParam() << " in " << CORPUS_WORK_DIR
                                                   << ": corpus.models (tools/corpus_run.sh) makes it";
  // Export in `format` and read the result back.
  auto exported = [&](const char* format, model::ModelFormat readAs, model::BooleanModel& model) {
    std::ostringstream out, err;
    if (gatekit::runExport(
            {"--map", (work / "names.map").string(), "--report", (work / "Gatewright.out").string(), "--log",
             (work / "Gatewright.log").string(), "--format", format},
            out, err) != 0)
      return testing::AssertionFailure() << format << ": " << err.str();
    std::istringstream in(out.str());
    reading::ReadFailure failure;
    if (!model::readModel(in, readAs, model, failure))
      return testing::AssertionFailure() << format << ": " << reading::locate(failure);
    return testing::AssertionSuccess();
  };
  model::BooleanModel fromBnet, fromSbml;
  ASSERT_TRUE(exported("bnet", model::ModelFormat::Bnet, fromBnet));
  ASSERT_TRUE(exported("sbml", model::ModelFormat::Sbml, fromSbml));
  EXPECT_EQ(fromSbml.names, fromBnet.names);
  EXPECT_TRUE(gatekit_testing::sameNetwork(fromBnet, fromSbml));
}

INSTANTIATE_TEST_SUITE_P(Models, SbmlExport, testing::ValuesIn(modelsWith(false)), caseName);

}  // namespace
