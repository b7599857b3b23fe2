// The asynchronous search by trap spaces against the saturation over the
// leaves of the percolation tree (Settings::saturationOnly), a second method
// that shares none of its proofs, on corpus models where both finish: free,
// and with every free input held at 1. And a negative ring, whose one
// attractor is known. Skipped when the shared models are absent.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "attractor_runs.h"
#include "attractors/attractors.h"
#include "corpus_models.h"

namespace {

using namespace attractors_testing;

// Each attractor as a line: where it lies, its size, its enclosing
// subspace, its smallest state and its states.
std::string described(const attractors::Result& result) {
  std::string text = "outcome " + std::to_string(static_cast<int>(result.outcome)) + "\n";
  for (const attractors::Attractor& attractor : result.attractors) {
    text += (attractor.outsideMinimalTrapSpaces ? "outside" : model::textOf(attractor.trapSpace)) + " " +
            attractor.size + " " + model::textOf(attractor.subspace) + " ";
    for (const char value : attractor.smallest) text += static_cast<char>('0' + value);
    for (const model::State& state : attractor.states) {
      text += ' ';
      for (const char value : state) text += static_cast<char>('0' + value);
    }
    text += '\n';
  }
  return text;
}

TEST(SecondMethod, CorpusModelsAgreeWithTheSaturation) {
  const std::string dir = CORPUS_MODELS_DIR;
  if (!std::ifstream(dir + "/faure_cellcycle.bnet")) GTEST_SKIP() << "no models in " << dir;
  const struct {
    const char* name;
    bool inputsHeld;
  } cases[] = {
      {"faure_cellcycle", false},
      {"bbm-012_T-CELL-RECEPTOR-SIGNALING", false},
      {"bbm-038_SKBR3-BREAST-CELL-LINE-LONG-TERM", true},
      {"bbm-146_BUDDING-YEAST-FAURE-2009", true},
      {"bbm-152_TCR-REDOX-METABOLISM-REDUCED", true},
      {"bbm-194_VULVAR-PRECURSOR-CELLS", true},
      {"irons_yeast", true},
      {"klamt_tcr", true},
  };
  for (const auto& [name, inputsHeld] : cases) {
    SCOPED_TRACE(name);
    model::BooleanModel model = modelFromFile(dir + "/" + name + ".bnet");
    if (inputsHeld)
      for (std::size_t node = model.targetCount; node < model.nodeCount(); ++node)
        model.functions[node] = model::kTrueExpr;
    attractors::Settings settings;
    settings.update = attractors::Update::Async;
    const attractors::Result byTrapSpaces = attractors::findAttractors(model, settings);
    settings.saturationOnly = true;
    const attractors::Result bySaturation = attractors::findAttractors(model, settings);
    ASSERT_EQ(bySaturation.outcome, attractors::Outcome::Complete);
    EXPECT_EQ(described(byTrapSpaces), described(bySaturation));
  }
}

// Networks of 17 to 24 nodes, whose minimal trap spaces have too many
// free nodes to decide each candidate explicitly: walks join the
// candidates, and the symbolic proof sizes the attractor. Under a small
// BDD table that proof gives up, and the attractor is the one that the
// walks found, uncounted; both agree with the saturation (with the table
// it needs).
TEST(SecondMethod, RandomNetworksAgreeWithTheSaturation) {
  bool walksDecided = false;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    const model::BooleanModel model = modelFromText(gatekit_testing::randomNetwork(17 + seed % 8, seed));
    attractors::Settings settings;
    settings.update = attractors::Update::Async;
    settings.saturationOnly = true;
    const attractors::Result bySaturation = attractors::findAttractors(model, settings);
    ASSERT_EQ(bySaturation.outcome, attractors::Outcome::Complete);
    settings.saturationOnly = false;
    EXPECT_EQ(described(attractors::findAttractors(model, settings)), described(bySaturation));
    for (const int limit : {300, 1000, 3000, 10000}) {
      SCOPED_TRACE(limit);
      settings.nodeLimit = limit;
      const attractors::Result small = attractors::findAttractors(model, settings);
      if (small.outcome != attractors::Outcome::Complete) continue;
      ASSERT_EQ(small.attractors.size(), bySaturation.attractors.size());
      for (std::size_t k = 0; k < small.attractors.size(); ++k) {
        const attractors::Attractor &found = small.attractors[k], &exact = bySaturation.attractors[k];
        if (found.size != attractors::kUncountedSize) {
          EXPECT_EQ(found.size, exact.size);
          EXPECT_EQ(found.smallest, exact.smallest);
          continue;
        }
        // Uncounted: written as the minimal trap space, with one of its states.
        walksDecided = true;
        EXPECT_EQ(model::textOf(found.subspace), model::textOf(exact.trapSpace));
        for (std::size_t node = 0; node < found.smallest.size(); ++node)
          EXPECT_TRUE(exact.subspace[node] == model::kFree || exact.subspace[node] == found.smallest[node]);
      }
    }
  }
  EXPECT_TRUE(walksDecided);
}

TEST(SecondMethod, NegativeRingHasOneAttractorOfTwiceItsLength) {
  // x0 = !x999, xi = x(i-1): a state's disagreements with the functions
  // only move along the ring or vanish in pairs, so the attractor is the
  // 2,000 states with exactly one.
  constexpr int kLength = 1000;
  std::string text = "x0, !x" + std::to_string(kLength - 1) + "\n";
  for (int k = 1; k < kLength; ++k) text += "x" + std::to_string(k) + ", x" + std::to_string(k - 1) + "\n";
  attractors::Settings settings;
  settings.update = attractors::Update::Async;
  const attractors::Result result = attractors::findAttractors(modelFromText(text), settings);
  ASSERT_EQ(result.outcome, attractors::Outcome::Complete);
  ASSERT_EQ(result.attractors.size(), 1u);
  const attractors::Attractor& ring = result.attractors[0];
  EXPECT_EQ(ring.size, "2000");
  EXPECT_EQ(model::textOf(ring.subspace), std::string(kLength, '*'));
  EXPECT_EQ(model::textOf(ring.trapSpace), std::string(kLength, '*'));
  EXPECT_EQ(ring.smallest, model::State(kLength, 0));
  EXPECT_TRUE(ring.states.empty());  // more than --max-states
}

}  // namespace
