// `Gatekit reach` against explicit reachability in the whole state graph:
// seeded random networks and a few where walks fall short, under both
// updates, with and without --fix, from every state of the small ones; the
// attractors it writes must be those of the state graph that the start
// reaches, with exactly the rows of `Gatekit attractors`, in their order. On a few
// corpus models, from seeded states, every attractor reach writes is one
// that attractors writes. And the command lines it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>

#include "attractor_runs.h"
#include "corpus_models.h"
#include "simulation.h"  // tests/gatekit/support
#include "tests/support/random.h"

namespace {

using namespace attractors_testing;

// The successors of `state` (bit i for node i): one under sync, one per
// node whose function disagrees with it under async.
std::vector<std::uint32_t> successors(const model::BooleanModel& model, std::uint32_t state, bool sync) {
  const std::size_t nodes = model.nodeCount();
  const std::uint32_t image = gatekit_testing::imageOf(model, state);
  if (sync) return {image};
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < nodes; ++i)
    if (((image ^ state) >> i) & 1) out.push_back(state ^ (std::uint32_t{1} << i));
  return out;
}

// Every state that `start` reaches, by breadth-first search.
std::set<std::uint32_t> reachable(const model::BooleanModel& model, std::uint32_t start, bool sync) {
  std::set<std::uint32_t> seen = {start};
  std::deque<std::uint32_t> queue = {start};
  while (!queue.empty()) {
    const std::uint32_t state = queue.front();
    queue.pop_front();
    for (const std::uint32_t next : successors(model, state, sync))
      if (seen.insert(next).second) queue.push_back(next);
  }
  return seen;
}

// The rows `attractors` wrote for the attractors (of `all`) that meet
// `reached`, renumbered from 1: what reach must write.
std::string expectedRows(const std::string& all, const Listing& listing,
                         const std::set<std::uint32_t>& reached) {
  std::istringstream in(all);
  std::string line, expected;
  std::getline(in, line);
  expected = line + "\n";
  std::size_t number = 0, last = 0;
  while (std::getline(in, line)) {
    const std::size_t attractor = std::stoul(line);
    const Listed& listed = listing.attractors[attractor - 1];
    const bool met = std::any_of(listed.rows.begin(), listed.rows.end(),
                                 [&](const std::string& row) { return reached.count(stateNumber(row)) > 0; });
    if (!met) continue;
    if (attractor != last) ++number;
    last = attractor;
    expected += std::to_string(number) + line.substr(line.find('\t')) + "\n";
  }
  return expected;
}

// "x0=1,x1=0,...", the --init of a state.
std::string initOf(const std::vector<std::string>& names, std::uint32_t state) {
  std::string init;
  for (std::size_t k = 0; k < names.size(); ++k)
    init += (k == 0 ? "" : ",") + names[k] + "=" + std::to_string((state >> k) & 1);
  return init;
}

// Reach on `text` (with --fix `node`=`value` where `node` is a node) from
// every state of a small model and a spread of the states of a larger one,
// the all-zero state among them, under both updates: the attractors it
// writes are exactly those of the whole state graph that the start reaches
// by breadth-first search, and their rows are the rows `attractors` writes
// for them, in its order.
void expectStateGraphReach(const std::string& name, const std::string& text, std::size_t node = SIZE_MAX,
                           bool value = false) {
  const std::string path = writeFile(name + ".bnet", text);
  model::BooleanModel model = modelFromText(text);
  std::vector<std::string> fixArgs;
  if (node < model.nodeCount()) {
    fixArgs = {"--fix", model.names[node] + "=" + (value ? "1" : "0")};
    model.functions[node] = value ? kTrueExpr : kFalseExpr;
  }
  for (const bool sync : {true, false}) {
    const char* update = sync ? "sync" : "async";
    std::vector<std::string> args = {path, "--update", update, "--quiet", "--max-states", "100000"};
    args.insert(args.end(), fixArgs.begin(), fixArgs.end());
    const CommandRun all = runAttractors(args);
    ASSERT_EQ(all.status, 0) << all.err;
    const Listing listing = parseListing(all.out);
    const std::vector<Attractor> graph =
        sync ? gatekit_testing::synchronousAttractors(model) : gatekit_testing::asynchronousAttractors(model);
    // Every state of the small ones, a few of the others.
    const std::uint32_t states = std::uint32_t{1} << model.nodeCount();
    const std::uint32_t stride = states <= 64 ? 1 : states / 29 + 1;
    for (std::uint32_t start = 0; start < states; start += stride) {
      std::uint32_t held = start;  // --fix holds its node in the start too
      if (!fixArgs.empty()) held = (held & ~(std::uint32_t{1} << node)) | (std::uint32_t{value} << node);
      SCOPED_TRACE(name + " " + update + " from " + stateText(start, model.nodeCount()) +
                   (fixArgs.empty() ? "" : " " + fixArgs[1]));
      std::vector<std::string> reachArgs = args;
      reachArgs.insert(reachArgs.end(), {"--init", initOf(listing.names, start)});
      const CommandRun run = runReach(reachArgs);
      ASSERT_EQ(run.status, 0) << run.err;
      const std::set<std::uint32_t> reached = reachable(model, held, sync);
      std::vector<Attractor> met;
      for (const Attractor& attractor : graph)
        if (std::any_of(attractor.begin(), attractor.end(),
                        [&](std::uint32_t state) { return reached.count(state) > 0; }))
          met.push_back(attractor);
      EXPECT_EQ(asStateSets(parseListing(run.out)), met);
      EXPECT_EQ(run.out, expectedRows(all.out, listing, reached));
      if (sync) {
        EXPECT_EQ(met.size(), 1U);
        continue;
      }
      // --limit 1 writes the first of them.
      reachArgs.insert(reachArgs.end(), {"--limit", "1"});
      const CommandRun first = runReach(reachArgs);
      ASSERT_EQ(first.status, 0) << first.err;
      const std::size_t second = run.out.find("\n2\t");
      EXPECT_EQ(first.out, second == std::string::npos ? run.out : run.out.substr(0, second + 1));
    }
  }
}

TEST(Reach, AgreesWithExplicitReachability) {
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    const std::size_t nodes = 1 + seed % 9;
    const std::string text = randomNetwork(nodes, seed + 5000);
    SCOPED_TRACE(text);
    if (seed % 2 == 0)
      expectStateGraphReach("reach" + std::to_string(seed), text, seed % nodes, seed / 2 % 2 == 1);
    else
      expectStateGraphReach("reach" + std::to_string(seed), text);
  }
}

// Networks where random walks from a state rarely or never show what it
// reaches. A race: the chain c1, c2, c3 latches only while no u has risen,
// and l latches once one has, unless c3 won; from all zero the walks meet
// the chain's later prizes seldom, so their attractors are proven by the
// states that reach them. And two networks with an attractor outside every
// minimal trap space, which only its states can stand for.
TEST(Reach, AgreesWhereWalksFallShort) {
  std::string race, anyU;
  for (int k = 0; k < 12; ++k) anyU += (k == 0 ? "" : " | ") + std::string("u") + std::to_string(k);
  race = "c1, c1 | (!l & !(" + anyU + "))\n" + "c2, c2 | (c1 & !l & !(" + anyU + "))\n" +
         "c3, c3 | (c2 & !l & !(" + anyU + "))\n" + "l, l | (!c3 & (" + anyU + "))\n";
  for (int k = 0; k < 12; ++k) race += "u" + std::to_string(k) + ", 1\n";
  expectStateGraphReach("reach_race", race);
  expectStateGraphReach("reach_outside1",
                        "x0, (!x1&!x0&!x3)|(!x1&!x0&x3)|(x1&!x0&x3)|(x1&x0&!x3)\n"
                        "x1, (!x3&!x1&!x0)|(!x3&x1&x0)\n"
                        "x2, (!x1&!x2&x3)|(!x1&x2&!x3)|(!x1&x2&x3)|(x1&!x2&x3)|(x1&x2&x3)\n"
                        "x3, 0\n");
  expectStateGraphReach("reach_outside2",
                        "x0, (!x0&x1&!x3)|(x0&!x1&x3)|(x0&x1&!x3)|(x0&x1&x3)\n"
                        "x1, (!x3&!x0)|(!x3&x0)\n"
                        "x2, (x0)\n"
                        "x3, (!x0&!x2&x3)|(!x0&x2&x3)|(x0&!x2&!x3)|(x0&!x2&x3)|(x0&x2&!x3)\n");
}

// The summary counts and places the attractors reached as attractors does,
// and --limit keeps the first of them.
TEST(Reach, SummaryAndLimit) {
  // x and y each hold themselves: four steady states; z follows x.
  const std::string path = writeFile("reach_held.bnet", "x, x\ny, y\nz, x\n");
  const CommandRun one = runReach({path, "--update", "async", "--init", "x=1,z=0"});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, "attractor\tsize\tx\ty\tz\n1\t1\t1\t0\t1\n");
  EXPECT_EQ(one.err.substr(0, one.err.find(" in ")), "1 attractor (1 steady state)");

  // A cycle of four under sync, from its smallest state; under async c
  // rises and stays, and the other two go round.
  const std::string cyclePath = writeFile("reach_cycle.bnet", "a, !b\nb, a\nc, c | a\n");
  const CommandRun cycle = runReach({cyclePath, "--update", "sync", "--init", "a=1", "--quiet"});
  EXPECT_EQ(cycle.status, 0) << cycle.err;
  EXPECT_EQ(cycle.out,
            "attractor\tsize\ta\tb\tc\n1\t4\t0\t0\t1\n1\t4\t1\t0\t1\n1\t4\t1\t1\t1\n1\t4\t0\t1\t1\n");
  const CommandRun both = runReach({cyclePath, "--update", "async", "--init", "c=0", "--quiet"});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out,
            "attractor\tsize\ta\tb\tc\n1\t4\t0\t0\t1\n1\t4\t0\t1\t1\n1\t4\t1\t0\t1\n1\t4\t1\t1\t1\n");
  const CommandRun limited = runReach({path, "--update", "async", "--init", "x=0,y=0", "--limit", "1"});
  EXPECT_EQ(limited.status, 0);
  EXPECT_NE(limited.err.find(", stopped at --limit,"), std::string::npos) << limited.err;
}

TEST(Reach, RefusedCommandLines) {
  const std::string path = writeFile("reach_refused.bnet", "x, x\ny, !x\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{path, "--update", "async"},
       2,
       "Gatekit reach: --init STATE is required: NAME=0|1 pairs separated by commas\n"},
      {{path, "--update", "async", "--init", "random"},
       2,
       "Gatekit reach: --init takes NAME=0|1 pairs separated by commas, each name once, not 'random'\n"},
      {{path, "--update", "sync", "--init", "x=1,x=0"},
       2,
       "Gatekit reach: --init takes NAME=0|1 pairs separated by commas, each name once, not 'x=1,x=0'\n"},
      {{path, "--update", "sync", "--init", "z=1"},
       2,
       "Gatekit reach: --init names 'z', which is no node of the model"},
      {{path, "--init", "x=1"}, 2, ""},
  };
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.args.back());
    const CommandRun run = runReach(refused.args);
    EXPECT_EQ(run.status, refused.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, refused.err.size()), refused.err);
  }
}

// On corpus models, from seeded states, each attractor reach writes is
// written by attractors too, rows and size alike, in the same order.
TEST(Reach, CorpusRowsAreRowsOfAttractors) {
  const char* names[] = {"arellano_rootstem", "bbm-003_MAMMALIAN-CELL-CYCLE"};
  for (const char* name : names) {
    const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + name + ".bnet";
    if (!std::ifstream(path)) GTEST_SKIP() << "no corpus model " << path;
  }
  testing_support::SeededRandom random(7);
  for (const char* name : names) {
    const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + name + ".bnet";
    const model::BooleanModel model = modelFromFile(path);
    for (const char* update : {"sync", "async"}) {
      const CommandRun listed = runAttractors({path, "--update", update, "--quiet"});
      ASSERT_EQ(listed.status, 0) << listed.err;
      std::string stripped;  // the listing's rows without their numbers
      std::istringstream listing(listed.out);
      for (std::string line; std::getline(listing, line);) stripped += line.substr(line.find('\t')) + "\n";
      for (int k = 0; k < 6; ++k) {
        std::string init;
        for (std::size_t node = 0; node < model.nodeCount(); ++node)
          init += (node == 0 ? "" : ",") + model.names[node] + "=" + (random.below(2) == 1 ? "1" : "0");
        SCOPED_TRACE(std::string(name) + " " + update + " " + init);
        const CommandRun run = runReach({path, "--update", update, "--init", init, "--quiet"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::istringstream rows(run.out);
        std::string line;
        std::getline(rows, line);
        // Each attractor's rows, numbered as reach numbers them, are one
        // block of the listing; the blocks come in the listing's order.
        std::size_t after = stripped.find('\n');
        std::string block;
        std::size_t number = 0;
        const auto findBlock = [&] {
          if (block.empty()) return;
          const std::size_t at = stripped.find(block, after);
          EXPECT_NE(at, std::string::npos)
              << "attractor " << number << " is not one of attractors', or out of order";
          if (at != std::string::npos) after = at + block.size();
          block.clear();
        };
        while (std::getline(rows, line)) {
          const std::size_t tab = line.find('\t');
          if (std::stoul(line) != number) {
            findBlock();
            number = std::stoul(line);
          }
          block += line.substr(tab) + "\n";
        }
        findBlock();
      }
    }
  }
}

}  // namespace
