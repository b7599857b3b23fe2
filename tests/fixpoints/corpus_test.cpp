// Every corpus model through `Gatekit fixpoints`, against methods that never
// see the AND-NOT network: every state tried (models of at most 20 nodes,
// with and without --fix), and a BDD of the model's own expressions (every
// model whose steady states can be listed, at most 10^6). Every listed state
// is checked against the model's functions, --count against the listing, and,
// with every free input held at a seeded random value, --count against the
// BDD. Skipped when the shared models are absent; models of more than 20
// nodes only with GATE_FIXPOINTS_CORPUS set.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "oracles.h"
#include "support/random.h"

namespace {

using namespace fixpoints_testing;

// Models whose count does not finish in reasonable time (README, "Steady
// states"): their parts of the cut set form BDDs too large to build.
const std::set<std::string> kCountUnfinished = {
    "bbm-243_RHEUMATOID-ARTHRITIS-MULTI-CELLULAR.bnet",
    "bbm-252_MAMMALIAN-EPIDERMIS-2D.bnet",
    "bbm-261_SARS-COV-2-HOST-INTERACTION.bnet",
    "bbm-263_METABOLISM-TUTORIAL.bnet",
};

std::vector<std::string> corpusModels() {
  std::vector<std::string> models;
  if (DIR* dir = ::opendir(FIXPOINTS_MODELS_DIR)) {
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

TEST_P(Corpus, SteadyStatesAgreeWithTheModel) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << FIXPOINTS_MODELS_DIR;
  const std::string path = std::string(FIXPOINTS_MODELS_DIR) + "/" + GetParam();
  const BooleanModel model = readModelFile(path);
  const std::size_t n = model.nodeCount();
  std::string unchecked;  // comparisons the BDD of the model's expressions cannot make

  if (n <= 20) {
    EXPECT_EQ(runCommand({path, "--quiet"}).out, listing(model, bruteForceStates(model)));
    // The first node held at 1, the last at 0.
    BooleanModel fixed = model;
    fixed.functions[0] = kTrueExpr;
    fixed.functions[n - 1] = kFalseExpr;
    EXPECT_EQ(
        runCommand({path, "--quiet", "--fix", model.names[0] + "=1", "--fix", model.names[n - 1] + "=0"}).out,
        listing(fixed, bruteForceStates(fixed)));
  }

  // Beyond 20 nodes a model takes seconds to minutes (more under the
  // sanitizers), so the whole corpus is compared on request only.
  if (n > 20 && std::getenv("GATE_FIXPOINTS_CORPUS") == nullptr)
    GTEST_SKIP() << GetParam() << " has more than 20 nodes: compared with GATE_FIXPOINTS_CORPUS=1";

  // Every free input held at a seeded random value.
  {
    testing_support::SeededRandom random(std::hash<std::string>()(GetParam()));
    std::vector<std::string> args = {path, "--count", "--quiet"};
    BooleanModel held = model;
    for (std::size_t node = model.targetCount; node < n; ++node) {
      const bool value = random.chance(50);
      held.functions[node] = value ? kTrueExpr : kFalseExpr;
      args.push_back("--fix");
      args.push_back(model.names[node] + (value ? "=1" : "=0"));
    }
    try {
      EXPECT_EQ(runCommand(args).out, bddCount(held) + "\n");
    } catch (const BddTooLarge&) {
      unchecked += " the count with the free inputs held;";
    }
  }

  if (kCountUnfinished.count(GetParam()) != 0)
    GTEST_SKIP() << "--count does not finish on " << GetParam() << " (README, Steady states)" << unchecked;
  const CommandRun count = runCommand({path, "--count", "--quiet"});
  ASSERT_EQ(count.status, 0) << count.err;
  if (count.out.size() > 8 || std::stoull(count.out) > 1000000) {  // too many to list
    if (!unchecked.empty()) GTEST_SKIP() << "the model's BDD grows too large to compare" << unchecked;
    return;
  }

  const CommandRun run = runCommand({path, "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Listing listed = parseListing(run.out);
  EXPECT_EQ(std::to_string(listed.states.size()) + "\n", count.out);
  EXPECT_TRUE(std::is_sorted(listed.states.begin(), listed.states.end()));
  for (const StateText& state : listed.states) ASSERT_TRUE(isSteadyState(model, state)) << state;
  try {
    EXPECT_TRUE(listed.states == bddStates(model));
  } catch (const BddTooLarge&) {
    unchecked += " the listing;";
  }
  if (!unchecked.empty()) GTEST_SKIP() << "the model's BDD grows too large to compare" << unchecked;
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
