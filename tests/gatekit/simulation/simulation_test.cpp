// simulation/ and `Gatekit simulate`. The library's runs on seeded random
// networks are checked against the model's functions (the bit-parallel
// simulator of the tests): under sync each row is the image of the one
// before and a run stops at its first repeated state; under async each row
// flips one node that disagreed with its function and a run stops only at a
// steady state; a held node keeps its value; the same seed gives the same
// rows, and a run does not depend on the runs before it. The generator is
// checked against a plain statement of its two algorithms. The command's
// own tests: its rows are the library's, its --init and --fix, and its
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "attractor_runs.h"  // tests/gatekit/attractors: the command run in-process
#include "models.h"          // tests/gatekit/support
#include "simulation.h"      // tests/gatekit/support
#include "simulation/random.h"
#include "simulation/simulate.h"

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
  std::uint32_t state;                 // bit i is node i
  std::vector<std::uint32_t> changed;  // as the library reports them
};

// The library's rows and how each run ended.
struct Runs {
  std::vector<Row> rows;
  std::vector<simulation::RunEnd> ends;
};
Runs simulate(const model::BooleanModel& model, const simulation::RunSettings& settings) {
  const simulation::Functions functions(model);
  Runs runs;
  runs.ends = simulation::simulate(functions, settings,
                                   [&](std::uint64_t run, std::uint64_t step, const simulation::State& state,
                                       const std::vector<std::uint32_t>& changed) {
                                     std::uint32_t bits = 0;
                                     for (std::size_t i = 0; i < state.size(); ++i)
                                       bits |= static_cast<std::uint32_t>(state[i] != 0) << i;
                                     runs.rows.push_back({run, step, bits, changed});
                                     return true;
                                   });
  return runs;
}

simulation::RunSettings randomStarts(simulation::Update update, std::size_t nodes, std::uint64_t seed) {
  simulation::RunSettings settings;
  settings.update = update;
  settings.randomStart = true;
  settings.runs = 4;
  settings.steps = 40;
  settings.seed = seed;
  settings.start.assign(nodes, 0);
  settings.held.assign(nodes, -1);
  return settings;
}

// The rows as the command writes them.
std::string asCommandRows(const model::BooleanModel& model, const std::vector<Row>& rows) {
  std::string text = "run\tstep";
  for (const std::string& name : model.names) text += "\t" + name;
  text += '\n';
  for (const Row& row : rows) {
    text += std::to_string(row.run) + '\t' + std::to_string(row.step);
    for (std::size_t i = 0; i < model.nodeCount(); ++i) text += (row.state >> i) & 1 ? "\t1" : "\t0";
    text += '\n';
  }
  return text;
}

// The nodes that differ between two states, ascending.
std::vector<std::uint32_t> differing(std::uint32_t a, std::uint32_t b, std::size_t nodes) {
  std::vector<std::uint32_t> changed;
  for (std::uint32_t i = 0; i < nodes; ++i)
    if (((a ^ b) >> i) & 1) changed.push_back(i);
  return changed;
}

// Every row of `runs` follows the update from the row before, each run ends
// where and as its RunEnd says, and `changed` names exactly the nodes that
// changed (every node on a run's first row).
void expectRunsFollow(const model::BooleanModel& model, simulation::Update update, std::uint64_t steps,
                      const Runs& runs) {
  const std::size_t nodes = model.nodeCount();
  std::vector<std::uint32_t> every;
  for (std::uint32_t i = 0; i < nodes; ++i) every.push_back(i);
  std::map<std::uint32_t, std::uint64_t> visited;  // this run's states -> step
  std::set<std::uint32_t> cycles;                  // the states of the cycles runs found
  std::size_t ended = 0;
  for (std::size_t k = 0; k < runs.rows.size(); ++k) {
    const Row& row = runs.rows[k];
    const bool last = k + 1 == runs.rows.size() || runs.rows[k + 1].run != row.run;
    if (row.step == 0) {
      visited.clear();
      EXPECT_EQ(row.changed, every);
    } else {
      EXPECT_EQ(row.changed, differing(runs.rows[k - 1].state, row.state, nodes)) << "step " << row.step;
    }
    const std::uint32_t next = gatekit_testing::imageOf(model, row.state);
    using Kind = simulation::RunEnd::Kind;
    if (last) {
      ASSERT_LT(ended, runs.ends.size());
      EXPECT_EQ(runs.ends[ended].step, row.step) << "run " << row.run;
    }
    if (update == simulation::Update::Sync) {
      // A run ends at its first repeat (or a state of an earlier run's
      // cycle), else at its last step.
      const bool repeat = visited.count(row.state) > 0;
      if (repeat) {
        EXPECT_TRUE(last) << "run " << row.run << " goes on after a repeat";
      }
      if (!last) {
        EXPECT_EQ(runs.rows[k + 1].state, next) << "run " << row.run << " step " << row.step;
      } else if (repeat) {
        const simulation::RunEnd& end = runs.ends[ended];
        EXPECT_EQ(end.since, visited[row.state]);
        EXPECT_EQ(end.kind, end.step - end.since == 1 ? Kind::SteadyState : Kind::Cycle);
        for (std::size_t j = k - (row.step - visited[row.state]); j < k; ++j)
          cycles.insert(runs.rows[j].state);
      } else if (cycles.count(row.state) > 0) {
        EXPECT_EQ(runs.ends[ended].kind, Kind::KnownCycle) << "run " << row.run;
      } else {
        EXPECT_EQ(row.step, steps) << "run " << row.run;
        EXPECT_EQ(runs.ends[ended].kind, Kind::Steps);
      }
      visited.emplace(row.state, row.step);
    } else {
      const std::uint32_t disagreeing = next ^ row.state;
      if (!last) {
        const std::uint32_t flipped = runs.rows[k + 1].state ^ row.state;
        EXPECT_TRUE(flipped != 0 && (flipped & (flipped - 1)) == 0 && (flipped & disagreeing) == flipped)
            << "run " << row.run << " step " << row.step;
      } else {
        EXPECT_EQ(runs.ends[ended].kind, disagreeing == 0 ? Kind::SteadyState : Kind::Steps);
        EXPECT_TRUE(row.step == steps || disagreeing == 0) << "run " << row.run << " step " << row.step;
      }
    }
    if (last) ++ended;
  }
  EXPECT_EQ(ended, runs.ends.size());
}

TEST(Simulation, RunsFollowTheUpdates) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const std::size_t nodes = 1 + seed % 10;
    const std::string text = randomNetwork(nodes, seed + 1000);
    SCOPED_TRACE(text);
    const model::BooleanModel model = modelFromText(text);
    for (const simulation::Update update : {simulation::Update::Sync, simulation::Update::Async}) {
      SCOPED_TRACE(update == simulation::Update::Sync ? "sync" : "async");
      const Runs runs = simulate(model, randomStarts(update, nodes, seed));
      ASSERT_EQ(runs.ends.size(), 4u);
      expectRunsFollow(model, update, 40, runs);
    }
  }
}

// A node that --fix holds is a constant of the model and starts at its
// value: every row keeps it, whatever the start and the update.
TEST(Simulation, HeldNodesKeepTheirValue) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const std::size_t nodes = 2 + seed % 9;
    model::BooleanModel model = modelFromText(randomNetwork(nodes, seed + 2000));
    const std::size_t held = seed % nodes;
    const bool value = seed % 2 == 0;
    model.functions[held] = value ? model::kTrueExpr : model::kFalseExpr;
    for (const simulation::Update update : {simulation::Update::Sync, simulation::Update::Async}) {
      SCOPED_TRACE(std::to_string(seed) + (update == simulation::Update::Sync ? " sync" : " async"));
      simulation::RunSettings settings = randomStarts(update, nodes, seed);
      settings.held[held] = value ? 1 : 0;
      const Runs runs = simulate(model, settings);
      for (const Row& row : runs.rows)
        ASSERT_EQ(((row.state >> held) & 1) != 0, value) << "step " << row.step;
      expectRunsFollow(model, update, 40, runs);
    }
  }
}

TEST(Simulation, SameSeedSameRowsAndRunsStandAlone) {
  const model::BooleanModel model = modelFromText("a, !a | b\nb, !b & c\nc, !c\nd, a & !d\n");
  const auto rows = [&](std::uint64_t runs, std::uint64_t seed) {
    simulation::RunSettings settings = randomStarts(simulation::Update::Async, 4, seed);
    settings.runs = runs;
    settings.steps = 30;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> kept;  // run, state
    for (const Row& row : simulate(model, settings).rows) kept.push_back({row.run, row.state});
    return kept;
  };
  EXPECT_EQ(rows(3, 11), rows(3, 11));
  EXPECT_NE(rows(3, 11), rows(3, 12));
  // The first two runs of three are the two runs of two.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> three = rows(3, 11);
  three.erase(std::find_if(three.begin(), three.end(), [](const auto& row) { return row.first == 3; }),
              three.end());
  EXPECT_EQ(three, rows(2, 11));
}

TEST(Simulation, AsyncDrawsUniformlyAmongDisagreeingNodes) {
  // Every node disagrees with its function in every state.
  const model::BooleanModel model = modelFromText("a, !a\nb, !b\nc, !c\nd, !d\n");
  simulation::RunSettings settings = randomStarts(simulation::Update::Async, 4, 0);
  settings.randomStart = false;
  settings.runs = 1;
  settings.steps = 20000;
  const Runs runs = simulate(model, settings);
  std::map<std::uint32_t, int> flips;
  for (std::size_t k = 1; k < runs.rows.size(); ++k) ++flips[runs.rows[k].state ^ runs.rows[k - 1].state];
  ASSERT_EQ(flips.size(), 4u);
  for (const auto& [node, count] : flips) EXPECT_NEAR(count, 5000, 300) << node;
}

// The command writes the library's rows, run after run, and the same
// --seed gives the same bytes.
TEST(Simulate, WritesTheLibrarysRows) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    const std::string text = randomNetwork(3 + seed, seed + 3000);
    const model::BooleanModel model = modelFromText(text);
    const std::string path = writeFile("sim" + std::to_string(seed) + ".bnet", text);
    for (const simulation::Update update : {simulation::Update::Sync, simulation::Update::Async}) {
      const char* name = update == simulation::Update::Sync ? "sync" : "async";
      SCOPED_TRACE(text + name);
      const CommandRun run = runSimulate({path, "--update", name, "--init", "random", "--runs", "4",
                                          "--steps", "40", "--seed", std::to_string(seed), "--quiet"});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out,
                asCommandRows(model, simulate(model, randomStarts(update, model.nodeCount(), seed)).rows));
    }
  }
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
