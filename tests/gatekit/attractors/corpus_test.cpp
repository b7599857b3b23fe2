// Every corpus model of at most 16 nodes against its whole state graph,
// under both updates, with and without --fix (the first node held at 1, the
// last at 0), and against the minimal trap spaces that `Gatekit trapspaces`
// lists. Skipped when the shared models are absent.
#include <gtest/gtest.h>

#include <algorithm>

#include "attractor_runs.h"
#include "corpus_models.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;
using namespace attractors_testing;

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, AttractorsAgreeWithTheStateGraph) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + GetParam() + ".bnet";
  const model::BooleanModel model = modelFromFile(path);
  const std::size_t n = model.nodeCount();
  if (n > 16) GTEST_SKIP() << n << " nodes";
  model::BooleanModel held = model;
  held.functions[0] = model::kTrueExpr;
  held.functions[n - 1] = model::kFalseExpr;
  const std::vector<std::string> fixes = {"--fix", model.names[0] + "=1", "--fix", model.names[n - 1] + "=0"};
  // The minimal trap spaces as `Gatekit trapspaces` lists them.
  const CommandRun traps = runTrapspaces({path, "--quiet"});
  ASSERT_EQ(traps.status, 0) << traps.err;
  std::vector<std::string> minimal;
  for (std::size_t begin = traps.out.find('\n') + 1; begin < traps.out.size();) {
    const std::size_t end = traps.out.find('\n', begin);
    std::string row = traps.out.substr(begin, end - begin);
    row.erase(std::remove(row.begin(), row.end(), '\t'), row.end());
    minimal.push_back(row);
    begin = end + 1;
  }
  const auto within = [](const Attractor& attractor, const std::string& trap) {
    return std::all_of(attractor.begin(), attractor.end(),
                       [&](std::uint32_t state) { return inside(state, trap); });
  };
  for (const bool fixed : {false, true})
    for (const char* update : {"sync", "async"}) {
      std::vector<std::string> args = {path, "--update", update, "--max-states", "100000"};
      if (fixed) args.insert(args.end(), fixes.begin(), fixes.end());
      const CommandRun run = runAttractors(args);
      ASSERT_EQ(run.status, 0) << run.err;
      const model::BooleanModel& expected = fixed ? held : model;
      const Listing listing = parseListing(run.out);
      const std::vector<Attractor> found = asStateSets(listing);
      EXPECT_EQ(found, update[0] == 's' ? gatekit_testing::synchronousAttractors(expected)
                                        : gatekit_testing::asynchronousAttractors(expected))
          << update << (fixed ? " with --fix" : "");
      if (fixed) continue;
      // Every minimal trap space holds an attractor of each update, and an
      // asynchronous attractor outside all of them is named.
      for (const std::string& trap : minimal)
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](const Attractor& attractor) { return within(attractor, trap); }))
            << update << ": no attractor in " << trap;
      if (update[0] == 's') continue;
      std::string named;
      for (std::size_t k = 0; k < listing.attractors.size(); ++k) {
        Attractor states;
        for (const std::string& row : listing.attractors[k].rows) states.push_back(stateNumber(row));
        if (std::none_of(minimal.begin(), minimal.end(),
                         [&](const std::string& trap) { return within(states, trap); }))
          named += "Gatekit attractors: attractor " + std::to_string(k + 1) +
                   " lies outside every minimal trap space\n";
      }
      EXPECT_EQ(run.err.substr(run.err.find(" s\n") + 3), named);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpusModels()), caseName);

}  // namespace
