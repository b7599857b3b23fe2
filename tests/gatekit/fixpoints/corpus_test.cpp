// Every corpus model through `Gatekit fixpoints`, against methods that never
// see the AND-NOT network: every state tried (models of at most 20 nodes,
// with and without --fix), and a BDD of the model's own expressions (the
// first 10^5 states of every model; all of them up to 10^6 with
// GATE_FIXPOINTS_CORPUS=full in the environment). Every listed state is checked
// against the model's functions, --count against the listing, and, with every
// free input held at a seeded random value, --count against the BDD. A count
// that gives up (status 6) is reported in the skip message. Skipped when the
// shared models are absent, and beyond 20 nodes when GATE_FIXPOINTS_CORPUS
// is "small".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "corpus_models.h"
#include "fixpoint_runs.h"
#include "support/random.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;
using namespace fixpoints_testing;

// The number of states listed and compared per model.
std::uint64_t listedStates() {
  const char* scope = std::getenv("GATE_FIXPOINTS_CORPUS");
  return scope != nullptr && std::string(scope) == "full" ? 1000000 : 100000;
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, SteadyStatesAgreeWithTheModel) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + GetParam() + ".bnet";
  const model::BooleanModel model = modelFromFile(path);
  const std::size_t n = model.nodeCount();
  std::string unchecked;  // comparisons the BDD of the model's expressions cannot make

  if (n <= 20) {
    EXPECT_EQ(runCommand({path, "--quiet"}).out, listing(model, bruteForceStates(model)));
    // The first node held at 1, the last at 0.
    model::BooleanModel fixed = model;
    fixed.functions[0] = model::kTrueExpr;
    fixed.functions[n - 1] = model::kFalseExpr;
    EXPECT_EQ(
        runCommand({path, "--quiet", "--fix", model.names[0] + "=1", "--fix", model.names[n - 1] + "=0"}).out,
        listing(fixed, bruteForceStates(fixed)));
  }

  // Under the sanitizers a large model takes minutes: the suite there sets
  // GATE_FIXPOINTS_CORPUS=small and compares the small models only.
  const char* scope = std::getenv("GATE_FIXPOINTS_CORPUS");
  if (n > 20 && scope != nullptr && std::string(scope) == "small")
    GTEST_SKIP() << GetParam() << " has more than 20 nodes: compared in the normal build";

  // Every free input held at a seeded random value.
  {
    testing_support::SeededRandom random(std::hash<std::string>()(GetParam() + ".bnet"));
    std::vector<std::string> args = {path, "--count", "--quiet"};
    model::BooleanModel held = model;
    for (std::size_t node = model.targetCount; node < n; ++node) {
      const bool value = random.chance(50);
      held.functions[node] = value ? model::kTrueExpr : model::kFalseExpr;
      args.push_back("--fix");
      args.push_back(model.names[node] + (value ? "=1" : "=0"));
    }
    try {
      EXPECT_EQ(runCommand(args).out, bddCount(held) + "\n");
    } catch (const BddTooLarge&) {
      unchecked += " the count with the free inputs held;";
    }
  }

  const CommandRun count = runCommand({path, "--count", "--quiet"});
  if (count.status == 6) {
    EXPECT_EQ(count.out, "");
    EXPECT_NE(count.err.find("--count gives up"), std::string::npos) << count.err;
    unchecked += " --count gave up;";
  } else {
    ASSERT_EQ(count.status, 0) << count.err;
  }

  // The first states in order, or all of them.
  const std::uint64_t limit = listedStates();
  const CommandRun run = runCommand({path, "--quiet", "--limit", std::to_string(limit)});
  ASSERT_EQ(run.status, 0) << run.err;
  const Listing listed = parseListing(run.out);
  const auto countAtMost = [&](std::uint64_t most) {
    return count.status == 0 && count.out.size() <= 20 && std::stoull(count.out) <= most;
  };
  if (countAtMost(limit))
    EXPECT_EQ(std::to_string(listed.states.size()) + "\n", count.out);
  else
    EXPECT_EQ(listed.states.size(), limit);
  EXPECT_TRUE(std::is_sorted(listed.states.begin(), listed.states.end()));
  EXPECT_TRUE(std::adjacent_find(listed.states.begin(), listed.states.end()) == listed.states.end());
  for (const StateText& state : listed.states) ASSERT_TRUE(isSteadyState(model, state)) << state;
  if (countAtMost(1000000)) {  // few enough for the BDD's list
    try {
      std::vector<StateText> expected = bddStates(model);
      if (expected.size() > limit) expected.resize(limit);
      EXPECT_TRUE(listed.states == expected);
    } catch (const BddTooLarge&) {
      unchecked += " the listing;";
    }
  }
  if (!unchecked.empty()) GTEST_SKIP() << "not compared:" << unchecked;
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpusModels()), caseName);

}  // namespace
