// Every corpus model of at most 16 nodes against its whole state graph,
// under both updates, with and without --fix (the first node held at 1, the
// last at 0). Skipped when the shared models are absent.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include "attractor_runs.h"

namespace {

using namespace attractors_testing;

std::vector<std::string> corpusModels() {
  std::vector<std::string> models;
  if (DIR* dir = ::opendir(ATTRACTORS_MODELS_DIR)) {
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

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, AttractorsAgreeWithTheStateGraph) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << ATTRACTORS_MODELS_DIR;
  const std::string path = std::string(ATTRACTORS_MODELS_DIR) + "/" + GetParam();
  const model::BooleanModel model = modelFromFile(path);
  const std::size_t n = model.nodeCount();
  if (n > 16) GTEST_SKIP() << n << " nodes";
  model::BooleanModel held = model;
  held.functions[0] = model::kTrueExpr;
  held.functions[n - 1] = model::kFalseExpr;
  const std::vector<std::string> fixes = {"--fix", model.names[0] + "=1", "--fix", model.names[n - 1] + "=0"};
  for (const bool fixed : {false, true})
    for (const char* update : {"sync", "async"}) {
      std::vector<std::string> args = {path, "--update", update, "--quiet", "--max-states", "100000"};
      if (fixed) args.insert(args.end(), fixes.begin(), fixes.end());
      const CommandRun run = runAttractors(args);
      ASSERT_EQ(run.status, 0) << run.err;
      const model::BooleanModel& expected = fixed ? held : model;
      EXPECT_EQ(asStateSets(parseListing(run.out)), update[0] == 's'
                                                        ? gatekit_testing::synchronousAttractors(expected)
                                                        : gatekit_testing::asynchronousAttractors(expected))
          << update << (fixed ? " with --fix" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpusModels()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param.empty() ? "none" : param.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
