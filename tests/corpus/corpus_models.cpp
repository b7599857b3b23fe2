/*
 * Collects the stems of the .bnet files as test parameters and makes each one a valid GoogleTest
 * name.
 */
#include "corpus_models.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace corpus_testing {

std::vector<std::string> corpusModels() {
  namespace fs = std::filesystem;
  std::vector<std::string> models;
  if (fs::is_directory(CORPUS_MODELS_DIR))
    for (const fs::directory_entry& entry : fs::directory_iterator(CORPUS_MODELS_DIR))
      if (entry.path().extension() == ".bnet") models.push_back(entry.path().stem().string());
  // directory_iterator promises no order; sorting keeps the test order stable.
  std::sort(models.begin(), models.end());
  if (models.empty()) models.push_back("");  // one case that reports the skip
  return models;
}

std::string caseName(const testing::TestParamInfo<std::string>& info) {
  if (info.param.empty()) return "absent";
  std::string name = info.param;
  // "bbm-031" becomes "bbm_031"; the cast matters because isalnum is undefined for negative char
  // values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace corpus_testing
