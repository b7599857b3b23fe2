// `Gatekit simulate` and its generator. The rows of runs on seeded random
// networks are checked against the model's functions (the bit-parallel
// simulator of the tests): under sync each row is the image of the one
// before and a run stops at its first repeated state; under async each row
// flips one node that disagreed with its function and a run stops only at a
// steady state.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "attractor_runs.h"
#include "simulation.h"  // tests/gatekit/support
#include "simulation/random.h"

namespace {

using namespace attractors_testing;

// xoshiro256** and splitmix64 as their authors state them.
struct ReferenceGenerator {
  std::uint64_t s[4];
  explicit ReferenceGenerator(std::uint64_t seed) {
    for (std::uint64_t& word : s) {
      seed += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
    s[2] ^= s[0], s[3] ^= s[1], s[1] ^= s[2], s[0] ^= s[3], s[2] ^= t, s[3] = rotl(s[3], 45);
    return result;
  }
};

TEST(Random, IsXoshiroSeededBySplitmix) {
  std::uint64_t state = 0;
  EXPECT_EQ(simulation::splitmix64(state), 0xe220a8397b1dcdafULL);  // the published first value
  for (const std::uint64_t seed : {0ULL, 1ULL, 0xdeadbeefULL, ~0ULL}) {
    simulation::Random random(seed);
    ReferenceGenerator reference(seed);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(random.next(), reference.next()) << seed << " draw " << k;
  }
}

TEST(Random, BelowIsUniformAndInRange) {
  simulation::Random random(7);
  // 3 does not divide 2^64: a plain modulo would favour 0 only slightly, so
  // this checks range and balance, and the exact rejection rule separately.
  std::map<std::uint64_t, int> seen;
  for (int k = 0; k < 30000; ++k) ++seen[random.below(3)];
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [value, count] : seen) EXPECT_NEAR(count, 10000, 400) << value;
  EXPECT_EQ(random.below(1), 0u);
  // A bound of 2^63 + 1 rejects almost half the draws; the results stay below it.
  const std::uint64_t bound = (std::uint64_t{1} << 63) + 1;
  for (int k = 0; k < 1000; ++k) EXPECT_LT(random.below(bound), bound);
}

struct Row {
  std::uint64_t run, step;
  std::uint32_t state;
};

std::vector<Row> rowsOf(const std::string& out) {
  std::vector<Row> rows;
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Row row{};
    fields >> row.run >> row.step;
    std::string value;
    for (std::uint32_t k = 0; fields >> value; ++k)
      if (value == "1") row.state |= std::uint32_t{1} << k;
    rows.push_back(row);
  }
  return rows;
}

std::uint32_t image(const model::BooleanModel& model, std::uint32_t state) {
  gatekit_testing::State words(model.nodeCount(), 0);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = (state >> i) & 1;
  const gatekit_testing::State next = gatekit_testing::nextState(model, words);
  std::uint32_t after = 0;
  for (std::size_t i = 0; i < words.size(); ++i) after |= static_cast<std::uint32_t>(next[i] & 1) << i;
  return after;
}

TEST(Simulate, RowsFollowTheUpdates) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const std::size_t nodes = 1 + seed % 10;
    const std::string text = randomNetwork(nodes, seed + 1000);
    SCOPED_TRACE(text);
    const model::BooleanModel model = modelFromText(text);
    const std::string path = writeFile("sim" + std::to_string(seed) + ".bnet", text);
    for (const char* update : {"sync", "async"}) {
      const CommandRun run = runSimulate({path, "--update", update, "--init", "random", "--runs", "4",
                                          "--steps", "40", "--seed", std::to_string(seed)});
      ASSERT_EQ(run.status, 0) << run.err;
      const std::vector<Row> rows = rowsOf(run.out);
      std::map<std::uint32_t, std::uint64_t> visited;  // this run's states -> step
      std::set<std::uint32_t> cycles;                  // the states of the cycles runs found
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
        const bool last = k + 1 == rows.size() || rows[k + 1].run != row.run;
        if (row.step == 0) visited.clear();
        const std::uint32_t next = image(model, row.state);
        if (update[0] == 's') {
          // A run ends at its first repeat (or a state of an earlier run's
          // cycle), else at its last step.
          const bool repeat = visited.count(row.state) > 0;
          if (repeat) {
            EXPECT_TRUE(last) << "run " << row.run << " goes on after a repeat";
          }
          if (!last) {
            EXPECT_EQ(rows[k + 1].state, next) << "run " << row.run << " step " << row.step;
          } else if (repeat) {
            for (std::size_t j = k - (row.step - visited[row.state]); j < k; ++j)
              cycles.insert(rows[j].state);
          } else {
            EXPECT_TRUE(row.step == 40 || cycles.count(row.state) > 0)
                << "run " << row.run << " step " << row.step;
          }
          visited.emplace(row.state, row.step);
        } else {
          const std::uint32_t disagreeing = next ^ row.state;
          if (!last) {
            const std::uint32_t flipped = rows[k + 1].state ^ row.state;
            EXPECT_TRUE(flipped != 0 && (flipped & (flipped - 1)) == 0 && (flipped & disagreeing) == flipped)
                << "run " << row.run << " step " << row.step;
          } else {
            EXPECT_TRUE(row.step == 40 || disagreeing == 0) << "run " << row.run << " step " << row.step;
          }
        }
      }
    }
  }
}

TEST(Simulate, SameSeedSameRowsAndRunsStandAlone) {
  const std::string path = writeFile("flip.bnet", "a, !a | b\nb, !b & c\nc, !c\nd, a & !d\n");
  const auto rows = [&](const char* runs, const char* seed) {
    return runSimulate({path, "--update", "async", "--init", "random", "--runs", runs, "--seed", seed,
                        "--steps", "30", "--quiet"})
        .out;
  };
  EXPECT_EQ(rows("3", "11"), rows("3", "11"));
  EXPECT_NE(rows("3", "11"), rows("3", "12"));
  // The first two runs of three are the two runs of two.
  const std::string three = rows("3", "11");
  EXPECT_EQ(three.substr(0, three.find("\n3\t") + 1), rows("2", "11"));
}

TEST(Simulate, AsyncDrawsUniformlyAmongDisagreeingNodes) {
  // Every node disagrees with its function in every state.
  const std::string path = writeFile("all_flip.bnet", "a, !a\nb, !b\nc, !c\nd, !d\n");
  const CommandRun run = runSimulate({path, "--update", "async", "--steps", "20000", "--quiet"});
  ASSERT_EQ(run.status, 0);
  const std::vector<Row> rows = rowsOf(run.out);
  std::map<std::uint32_t, int> flips;
  for (std::size_t k = 1; k < rows.size(); ++k) ++flips[rows[k].state ^ rows[k - 1].state];
  ASSERT_EQ(flips.size(), 4u);
  for (const auto& [node, count] : flips) EXPECT_NEAR(count, 5000, 300) << node;
}

TEST(Simulate, InitAndFixAndTheirRefusals) {
  const std::string path = writeFile("init.bnet", "a, b\nb, a\nc, !c\n");
  // The named nodes at 1, the rest at 0; a held node starts at its value.
  const CommandRun run =
      runSimulate({path, "--update", "sync", "--init", "a=1,b=0", "--fix", "c=1", "--steps", "5"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "run\tstep\ta\tb\tc\n1\t0\t1\t0\t1\n1\t1\t0\t1\t1\n1\t2\t1\t0\t1\n");
  EXPECT_EQ(run.err.substr(0, run.err.find("1 run in")), "run 1: step 2 repeats step 0: a cycle of 2\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } refused[] = {
      {{path, "--update", "sync", "--init", "a=2"},
       "Gatekit simulate: --init takes random or NAME=0|1 pairs "
       "separated by commas, each name once, not 'a=2'\n"},
      {{path, "--update", "sync", "--init", "a=1,a=0"},
       "Gatekit simulate: --init takes random or NAME=0|1 pairs "
       "separated by commas, each name once, not 'a=1,a=0'\n"},
      {{path, "--update", "sync", "--init", "z=1"},
       "Gatekit simulate: --init names 'z', which is no node of the "
       "model\n"},
      {{path, "--update", "sync", "--runs", "0"},
       "Gatekit simulate: --runs takes a positive whole number, not "
       "'0'\n"},
      {{path, "--steps", "3"}, "Gatekit simulate: option --update is required\n"},
  };
  for (const auto& c : refused) {
    const CommandRun refusal = runSimulate(c.args);
    EXPECT_EQ(refusal.status, 2);
    EXPECT_EQ(refusal.err, c.err);
    EXPECT_EQ(refusal.out, "");
  }
}

}  // namespace
