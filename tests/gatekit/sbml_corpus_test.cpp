// SBML-qual on the shared corpus of real models. The collection ships most of
// its models in three files made from one source, NAME.bnet, NAME.sbml and
// NAME.booleannet, which write the functions differently: every file of a
// model must import as the same network (proven, model_equivalence.h). And
// every model goes through import, Gatewright and the export as .bnet and as
// SBML-qual: both exports must read back as the same network. Skipped when the
// corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "gatekit/commands.h"
#include "gatekit/model_reader.h"
#include "model_equivalence.h"

namespace {

const char* const kExtensions[] = {".bnet", ".sbml", ".booleannet"};

// The corpus files by model name: NAME -> the extensions present.
std::map<std::string, std::vector<std::string>> corpus() {
  std::map<std::string, std::vector<std::string>> models;
  if (DIR* dir = ::opendir(GATEKIT_MODELS_DIR)) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      for (const char* extension : kExtensions) {
        const std::size_t size = std::char_traits<char>::length(extension);
        if (name.size() > size && name.compare(name.size() - size, size, extension) == 0)
          models[name.substr(0, name.size() - size)].push_back(extension);
      }
    }
    ::closedir(dir);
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

::testing::AssertionResult read(const std::string& path, Model& model) {
  ModelFormat format;
  if (!modelFormatFromPath(path, format)) return ::testing::AssertionFailure() << path;
  std::ifstream in(path, std::ios::binary);
  ReadFailure failure;
  if (!readModel(in, format, model, failure))
    return ::testing::AssertionFailure() << locate(path, failure);
  return ::testing::AssertionSuccess();
}

std::string caseName(const testing::TestParamInfo<std::string>& info) {
  if (info.param.empty()) return "absent";
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

class EveryFile : public testing::TestWithParam<std::string> {};

TEST_P(EveryFile, ImportsAsTheSameNetwork) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << GATEKIT_MODELS_DIR;
  const std::string stem = std::string(GATEKIT_MODELS_DIR) + "/" + GetParam();
  const std::vector<std::string> extensions = corpus()[GetParam()];
  std::vector<Model> models(extensions.size());
  for (std::size_t i = 0; i < extensions.size(); ++i)
    ASSERT_TRUE(read(stem + extensions[i], models[i]));
  for (std::size_t i = 1; i < extensions.size(); ++i)
    EXPECT_TRUE(gatekit_testing::sameNetwork(models[0], models[i]))
        << extensions[0] << " against " << extensions[i];
}

INSTANTIATE_TEST_SUITE_P(Models, EveryFile, testing::ValuesIn(modelsWith(true)), caseName);

class Export : public testing::TestWithParam<std::string> {};

TEST_P(Export, SbmlReadsBackAsTheBnetExport) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << GATEKIT_MODELS_DIR;
  const std::string work = std::string(GATEKIT_WORK_DIR) + "/" + GetParam();
  ::mkdir(GATEKIT_WORK_DIR, 0755);
  ::mkdir(work.c_str(), 0755);
  {
    std::ofstream input(work + "/input", std::ios::binary);
    std::ostringstream err;
    ASSERT_EQ(runImport({std::string(GATEKIT_MODELS_DIR) + "/" + GetParam() + ".bnet", "--map",
                         work + "/map"},
                        input, err),
              0)
        << err.str();
  }
  const std::string gatewright = "cd '" + work + "' && '" GATEWRIGHT_PROGRAM "' < input > report";
  ASSERT_EQ(std::system(gatewright.c_str()), 0);
  Model fromBnet, fromSbml;
  for (const char* format : {"bnet", "sbml"}) {
    const std::string path = work + "/export." + format;
    std::ofstream out(path, std::ios::binary);
    std::ostringstream err;
    ASSERT_EQ(runExport({"--map", work + "/map", "--report", work + "/report", "--log",
                         work + "/Gatewright.log", "--format", format},
                        out, err),
              0)
        << err.str();
  }
  ASSERT_TRUE(read(work + "/export.bnet", fromBnet));
  ASSERT_TRUE(read(work + "/export.sbml", fromSbml));
  EXPECT_EQ(fromSbml.names, fromBnet.names);
  EXPECT_TRUE(gatekit_testing::sameNetwork(fromBnet, fromSbml));
}

INSTANTIATE_TEST_SUITE_P(Models, Export, testing::ValuesIn(modelsWith(false)), caseName);

}  // namespace
