// `Gatekit check --model` on every real model of the shared corpus, from what
// tools/corpus_run.sh left in its folder (the run of the .bnet import): the
// run is proven against the .bnet by import's numbering, and against the
// model's other files (.sbml, .booleannet) through the map. Skipped when the
// corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "corpus_models.h"
#include "gatekit/commands.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;

namespace fs = std::filesystem;

class ModelCheck : public testing::TestWithParam<std::string> {};

TEST_P(ModelCheck, ProvesTheRunAgainstEveryFileOfTheModel) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const fs::path work = fs::path(CORPUS_WORK_DIR) / GetParam();
  ASSERT_TRUE(fs::exists(work / "Gatewright.log")) << "no run of " << GetParam() << " in " << CORPUS_WORK_DIR
                                                   << ": corpus.models (tools/corpus_run.sh) makes it";
  const fs::path stem = fs::path(CORPUS_MODELS_DIR) / GetParam();
  for (const char* extension : {".bnet", ".sbml", ".booleannet"}) {
    const fs::path model = stem.string() + extension;
    if (!fs::exists(model)) continue;
    SCOPED_TRACE(extension);
    gatekit::Arguments args{"--model", model.string(), (work / "Gatewright.out").string(),
                            (work / "Gatewright.log").string()};
    if (std::string(extension) != ".bnet") args.insert(args.end(), {"--map", (work / "names.map").string()});
    std::ostringstream out, err;
    EXPECT_EQ(gatekit::runCheck(args, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(out.str().rfind("proven: ", 0), 0u) << out.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelCheck, testing::ValuesIn(corpusModels()), caseName);

}  // namespace
