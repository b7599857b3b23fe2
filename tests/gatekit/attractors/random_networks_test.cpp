// Seeded random networks of 1 to 12 nodes, and networks with asynchronous
// attractors outside every minimal trap space, against the whole state
// graph, under both updates, with and without --fix; and the cross-checks
// with fixpoints, trap spaces and simulate.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "attractor_runs.h"
#include "simulation.h"  // tests/gatekit/support

namespace {

using namespace attractors_testing;

// Every sync attractor's rows follow the functions, cyclically, from the
// smallest state.
void expectCycleOrder(const model::BooleanModel& model, const Listing& listing) {
  for (const Listed& listed : listing.attractors) {
    std::vector<std::uint32_t> states;
    for (const std::string& row : listed.rows) states.push_back(stateNumber(row));
    // (The first column is the most significant.)
    EXPECT_EQ(std::min_element(listed.rows.begin(), listed.rows.end()), listed.rows.begin());
    for (std::size_t k = 0; k < states.size(); ++k) {
      EXPECT_EQ(gatekit_testing::imageOf(model, states[k]), states[(k + 1) % states.size()])
          << listed.rows[k];
    }
  }
}

// The steady states that fixpoints lists, as state numbers.
std::set<std::uint32_t> steadyStates(const std::vector<std::string>& args) {
  const CommandRun run = runFixpoints(args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::set<std::uint32_t> states;
  std::size_t begin = run.out.find('\n') + 1;
  while (begin < run.out.size()) {
    const std::size_t end = run.out.find('\n', begin);
    std::string row = run.out.substr(begin, end - begin);
    row.erase(std::remove(row.begin(), row.end(), '\t'), row.end());
    states.insert(stateNumber(row));
    begin = end + 1;
  }
  return states;
}

// One network through both updates against the reference, and the
// cross-checks that hold for every network.
void checkNetwork(const std::string& name, const std::string& text, const std::vector<std::string>& fixes) {
  SCOPED_TRACE(name + ":\n" + text);
  const std::string path = writeFile(name + ".bnet", text);
  model::BooleanModel model = modelFromText(text);
  std::vector<std::string> fixArgs;
  for (const std::string& fix : fixes) {
    fixArgs.insert(fixArgs.end(), {"--fix", fix});
    const std::string node = fix.substr(0, fix.find('='));
    for (std::size_t k = 0; k < model.nodeCount(); ++k)
      if (model.names[k] == node)
        model.functions[k] = fix.back() == '1' ? model::kTrueExpr : model::kFalseExpr;
  }
  const auto args = [&](const char* update) {
    std::vector<std::string> all = {path, "--update", update, "--quiet", "--max-states", "100000"};
    all.insert(all.end(), fixArgs.begin(), fixArgs.end());
    return all;
  };
  const CommandRun sync = runAttractors(args("sync"));
  const CommandRun async = runAttractors(args("async"));
  ASSERT_EQ(sync.status, 0) << sync.err;
  ASSERT_EQ(async.status, 0) << async.err;
  const Listing syncListing = parseListing(sync.out);
  const Listing asyncListing = parseListing(async.out);
  const std::vector<Attractor> syncSets = asStateSets(syncListing);
  const std::vector<Attractor> asyncSets = asStateSets(asyncListing);
  EXPECT_EQ(syncSets, gatekit_testing::synchronousAttractors(model));
  EXPECT_EQ(asyncSets, gatekit_testing::asynchronousAttractors(model));
  expectCycleOrder(model, syncListing);

  // Steady states are the attractors of size 1, under both updates.
  std::vector<std::string> fixpointArgs = {path, "--quiet"};
  fixpointArgs.insert(fixpointArgs.end(), fixArgs.begin(), fixArgs.end());
  const std::set<std::uint32_t> steady = steadyStates(fixpointArgs);
  for (const std::vector<Attractor>* sets : {&syncSets, &asyncSets}) {
    std::set<std::uint32_t> single;
    for (const Attractor& attractor : *sets)
      if (attractor.size() == 1) single.insert(attractor[0]);
    EXPECT_EQ(single, steady);
  }

  // A sync simulation from a state of a cycle is back at it after the
  // cycle's length.
  for (const Listed& listed : syncListing.attractors) {
    std::string init;
    for (std::size_t k = 0; k < listed.rows[0].size(); ++k)
      init += (k == 0 ? "" : ",") + syncListing.names[k] + "=" + listed.rows[0][k];
    std::vector<std::string> simulateArgs = {path, "--update", "sync",      "--init",
                                             init, "--steps",  listed.size, "--quiet"};
    simulateArgs.insert(simulateArgs.end(), fixArgs.begin(), fixArgs.end());
    const CommandRun run = runSimulate(simulateArgs);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_EQ(
        last.substr(last.find('\t') + 1), listed.size + "\t" + [&] {
          std::string row;
          for (const char value : listed.rows[0]) row += std::string(1, value) + "\t";
          row.back() = '\n';
          return row;
        }());
  }

  // Every minimal trap space holds an attractor of each update; an async
  // attractor outside all of them is what the fixtures below are for.
  if (model.nodeCount() > 7) return;
  for (const std::string& trap : everyTrapSpace(model).minimal)
    for (const std::vector<Attractor>* sets : {&syncSets, &asyncSets}) {
      bool held = false;
      for (const Attractor& attractor : *sets)
        held = held || std::all_of(attractor.begin(), attractor.end(),
                                   [&](std::uint32_t state) { return inside(state, trap); });
      EXPECT_TRUE(held) << "no attractor in the minimal trap space " << trap;
    }
}

TEST(RandomNetworks, AgreeWithTheStateGraph) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const std::size_t nodes = 1 + seed % 12;
    const std::string text = randomNetwork(nodes, seed);
    std::vector<std::string> fixes;
    if (seed % 3 == 0)
      fixes.push_back("x" + std::to_string(seed % nodes) + "=" + std::to_string(seed / 3 % 2));
    checkNetwork("random" + std::to_string(seed), text, fixes);
  }
}

// Two random networks side by side, reading nothing of each other: a
// minimal trap space of the pair is proven part by part, and its
// attractors are the products of the parts' ones.
TEST(RandomNetworks, NetworksSideBySideAgreeWithTheStateGraph) {
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    const std::size_t first = 2 + seed % 5, second = 2 + seed / 5 % 5;
    std::string other = randomNetwork(second, seed + 7919);
    for (std::size_t at = other.find('x'); at != std::string::npos; at = other.find('x', at)) other[at] = 'y';
    checkNetwork("pair" + std::to_string(seed), randomNetwork(first, seed) + other, {});
  }
}

// --limit N writes the first N attractors of the whole listing, whatever
// order the search finds them in, and says that it stopped at the limit
// when there were N at least.
void expectLimitedPrefixes(const std::string& path, const std::string& text, const std::string& fix,
                           const std::vector<const char*>& updates = {"sync", "async"}) {
  for (const bool held : {false, true})
    for (const char* update : updates) {
      SCOPED_TRACE(text + update + (held ? " held" : ""));
      std::vector<std::string> args = {path, "--update", update};
      if (held) args.insert(args.end(), {"--fix", fix});
      std::vector<std::string> quiet = args;
      quiet.push_back("--quiet");
      const CommandRun all = runAttractors(quiet);
      ASSERT_EQ(all.status, 0) << all.err;
      const std::size_t count = parseListing(all.out).attractors.size();
      for (const std::size_t limit : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
        std::vector<std::string> limited = args;
        limited.insert(limited.end(), {"--limit", std::to_string(limit)});
        const CommandRun run = runAttractors(limited);
        ASSERT_EQ(run.status, 0) << run.err;
        // The rows of the first `limit` attractors: their numbers lead each row.
        std::string expected;
        for (std::size_t begin = 0; begin < all.out.size();) {
          const std::size_t end = all.out.find('\n', begin) + 1;
          const std::string row = all.out.substr(begin, end - begin);
          if (begin == 0 || std::stoul(row) <= limit) expected += row;
          begin = end;
        }
        EXPECT_EQ(run.out, expected) << "--limit " << limit;
        EXPECT_EQ(run.err.find(", stopped at --limit,") != std::string::npos, limit <= count) << run.err;
      }
    }
}

TEST(RandomNetworks, LimitedListingIsAPrefixOfTheWholeOne) {
  for (std::uint64_t seed = 1; seed <= 120; ++seed) {
    const std::size_t nodes = 2 + seed % 11;
    const std::string text = randomNetwork(nodes, seed + 1000);
    const std::string path = writeFile("prefix" + std::to_string(seed) + ".bnet", text);
    expectLimitedPrefixes(path, text, "x" + std::to_string(seed % nodes) + "=1");
  }
}

// Five inputs ahead of a random network, the last of them read by two
// nodes that follow it: under sync the walk splits at the first four only
// (deep in the tree it leaves an input free whose values decide few
// nodes), so that a leaf holds the attractors of both values of i4, more
// than a small limit, which its SAT search finds in no particular order.
// Against the state graph, and each limit against the whole listing; with
// and without a node held.
TEST(RandomNetworks, InputsLeftFreeInALeafUnderALimit) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    std::string text;
    for (int input = 0; input < 5; ++input)
      text += "i" + std::to_string(input) + ", i" + std::to_string(input) + "\n";
    text += "z0, x0 & !i4 | !x0 & i4\nz1, x1 | i4 & i0\n";
    text += randomNetwork(6, seed + 2000);
    SCOPED_TRACE(text);
    const std::string fix = "x" + std::to_string(seed % 6) + "=1";
    checkNetwork("inputs" + std::to_string(seed), text, {});
    checkNetwork("inputs-fixed" + std::to_string(seed), text, {fix});
    expectLimitedPrefixes(writeFile("inputs" + std::to_string(seed) + ".bnet", text), text, fix);
  }
  // Eleven inputs left free: a leaf of 2^11 attractors and more, far past
  // a small limit, is walked again split at every input.
  std::string text;
  for (int input = 0; input < 15; ++input)
    text += "i" + std::to_string(input) + ", i" + std::to_string(input) + "\n";
  text += "z0, x0 & !i14 | !x0 & i14\nx0, !x1 | i13\nx1, x0 & x2\nx2, x2 | x1 & !i12\n";
  expectLimitedPrefixes(writeFile("inputs-free.bnet", text), text, "i13=1", {"sync"});
}

// Networks whose asynchronous attractors include one outside every minimal
// trap space, found by a search over random truth tables of four nodes.
const char* const kOutsideMinimalTrapSpaces[] = {
    "x0, (!x3&!x1)|(!x3&x1)|(x3&!x1)\n"
    "x1, (!x1&!x2&!x3)|(!x1&!x2&x3)|(x1&x2&!x3)\n"
    "x2, (!x1&x2)|(x1&!x2)\n"
    "x3, (!x0&!x3&x2)|(x0&x3&x2)\n",
    "x0, (!x1&!x0&!x3)|(!x1&!x0&x3)|(x1&!x0&x3)|(x1&x0&!x3)\n"
    "x1, (!x3&!x1&!x0)|(!x3&x1&x0)\n"
    "x2, (!x1&!x2&x3)|(!x1&x2&!x3)|(!x1&x2&x3)|(x1&!x2&x3)|(x1&x2&x3)\n"
    "x3, 0\n",
    "x0, (!x3&x0)|(x3&x0)\n"
    "x1, (!x1&x3&!x2)|(x1&!x3&!x2)|(x1&!x3&x2)|(x1&x3&!x2)\n"
    "x2, (!x0&!x1&!x3)|(!x0&x1&!x3)|(!x0&x1&x3)\n"
    "x3, (!x0&!x3&x1)|(!x0&x3&!x1)|(x0&!x3&!x1)|(x0&!x3&x1)|(x0&x3&!x1)\n",
    "x0, (!x0&x1&!x3)|(x0&!x1&x3)|(x0&x1&!x3)|(x0&x1&x3)\n"
    "x1, (!x3&!x0)|(!x3&x0)\n"
    "x2, (x0)\n"
    "x3, (!x0&!x2&x3)|(!x0&x2&x3)|(x0&!x2&!x3)|(x0&!x2&x3)|(x0&x2&!x3)\n",
};

TEST(RandomNetworks, AsyncAttractorsOutsideEveryMinimalTrapSpace) {
  int index = 0;
  for (const char* text : kOutsideMinimalTrapSpaces) {
    const std::string name = "outside" + std::to_string(++index);
    SCOPED_TRACE(name);
    // The fixture is what it claims: an attractor of the state graph that
    // no minimal trap space holds.
    const model::BooleanModel model = modelFromText(text);
    const std::vector<std::string> traps = everyTrapSpace(model).minimal;
    std::size_t outside = 0;
    for (const Attractor& attractor : gatekit_testing::asynchronousAttractors(model)) {
      bool held = false;
      for (const std::string& trap : traps)
        held = held || std::all_of(attractor.begin(), attractor.end(),
                                   [&](std::uint32_t state) { return inside(state, trap); });
      outside += held ? 0 : 1;
    }
    EXPECT_GT(outside, 0u);
    // The command names exactly those.
    const CommandRun run = runAttractors({writeFile(name + ".bnet", text), "--update", "async"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected;
    const Listing listing = parseListing(run.out);
    for (std::size_t k = 0; k < listing.attractors.size(); ++k) {
      bool held = false;
      for (const std::string& trap : traps)
        held = held || std::all_of(listing.attractors[k].rows.begin(), listing.attractors[k].rows.end(),
                                   [&](const std::string& row) { return inside(stateNumber(row), trap); });
      if (!held)
        expected += "Gatekit attractors: attractor " + std::to_string(k + 1) +
                    " lies outside every minimal trap space\n";
    }
    EXPECT_EQ(run.err.substr(run.err.find(" s\n") + 3), expected);
    // Those outside come last, and a limit that reaches them gives them in
    // the same order: the first minimal trap spaces are searched, then the
    // rest of the space.
    const std::size_t count = listing.attractors.size();
    for (std::size_t limit = 1; limit <= count + 1; ++limit) {
      const CommandRun limited = runAttractors({writeFile(name + ".bnet", text), "--update", "async",
                                                "--quiet", "--limit", std::to_string(limit)});
      ASSERT_EQ(limited.status, 0) << limited.err;
      std::string prefix;
      for (std::size_t begin = 0; begin < run.out.size();) {
        const std::size_t end = run.out.find('\n', begin) + 1;
        if (begin == 0 || std::stoul(run.out.substr(begin)) <= limit)
          prefix += run.out.substr(begin, end - begin);
        begin = end;
      }
      EXPECT_EQ(limited.out, prefix) << "--limit " << limit;
    }
    checkNetwork(name, text, {});
    checkNetwork(name + "_fixed", text, {"x1=1"});
  }
}

}  // namespace
