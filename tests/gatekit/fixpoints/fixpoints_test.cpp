// `Gatekit fixpoints` on small models with known steady states: the whole
// output for each option, every refused command line with its message and
// status, seeded random networks (cyclic, with constants and free inputs)
// against trying every state, through the command and, for each way of
// listing, through the analysis itself.
#include <gtest/gtest.h>

#include <regex>

#include "bdds/big_count.h"
#include "fixpoint_runs.h"
#include "fixpoints/count.h"
#include "fixpoints/enumerate.h"
#include "support/random.h"

namespace {

using namespace fixpoints_testing;

// An OR (stored inverted), an AND with an OR below it (split into an
// appended node), a self-reading node, both constants and a free input d.
const char* kModel =
    "a, b | c\n"
    "b, a & !d\n"
    "c, c & (a | d)\n"
    "k, 0\n"
    "one, 1\n";

// The summary without its time: "5 fixed points (all) in 0.01 s\n" gives
// "5 fixed points (all)".
std::string withoutTime(const std::string& err) {
  return std::regex_replace(err, std::regex(" in [0-9]+\\.[0-9]{2} s\n$"), "");
}

TEST(Fixpoints, WholeOutputPerOption) {
  const std::string model = writeFile("small.bnet", kModel);
  const std::string oscillator = writeFile("oscillator.bnet", "a, !b\nb, a\n");
  const std::string empty = writeFile("empty.bnet", "# no nodes\n");
  const std::string header = "a\tb\tc\tk\tone\td\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string summary;  // standard error without the time
  };
  const Case cases[] = {
      {{model},
       header + "0\t0\t0\t0\t1\t0\n0\t0\t0\t0\t1\t1\n1\t0\t1\t0\t1\t1\n1\t1\t0\t0\t1\t0\n"
                "1\t1\t1\t0\t1\t0\n",
       "5 fixed points (all)"},
      {{"--fix", "d=1", model}, header + "0\t0\t0\t0\t1\t1\n1\t0\t1\t0\t1\t1\n", "2 fixed points (all)"},
      {{model, "--fix=d=1", "--fix", "a=0"},
       header + "0\t0\t0\t0\t1\t1\n0\t0\t1\t0\t1\t1\n",
       "2 fixed points (all)"},
      {{model, "--fix", "c=1", "--fix", "b=1", "--fix", "d=0"},
       header + "1\t1\t1\t0\t1\t0\n",
       "1 fixed point (all)"},
      {{oscillator}, "a\tb\n", "0 fixed points (all)"},
      {{oscillator, "--count"}, "0\n", "0 fixed points (counted)"},
      // No nodes: one steady state, the empty one, under an empty header.
      {{empty}, "\n\n", "1 fixed point (all)"},
      {{empty, "--count"}, "1\n", "1 fixed point (counted)"},
      {{model, "--limit", "2"},
       header + "0\t0\t0\t0\t1\t0\n0\t0\t0\t0\t1\t1\n",
       "2 fixed points (stopped at --limit)"},
      {{model, "--limit=5"},
       header + "0\t0\t0\t0\t1\t0\n0\t0\t0\t0\t1\t1\n1\t0\t1\t0\t1\t1\n1\t1\t0\t0\t1\t0\n"
                "1\t1\t1\t0\t1\t0\n",
       "5 fixed points (all)"},
      {{"--count", model}, "5\n", "5 fixed points (counted)"},
      {{"--count", model, "--fix", "a=1", "--fix", "b=0"}, "4\n", "4 fixed points (counted)"},
      {{"--count", model, "--fix", "a=1", "--fix", "b=0", "--fix", "a=1"}, "4\n", "4 fixed points (counted)"},
      {{"--count", "--quiet", model, "--fix", "d=1"}, "2\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandRun run = runCommand(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(withoutTime(run.err), c.summary);
  }
}

TEST(Fixpoints, FormatsAndRefusedCommandLines) {
  const std::string model = writeFile("small.bnet", kModel);
  const std::string booleannet = writeFile("small.booleannet",
                                           "a* = b or c\nb* = a and not d\nc *= c and (a or d)\n"
                                           "k* = False\none* = True\n");
  const std::string broken = writeFile("broken.bnet", "a, b |\n");
  const std::string absent = std::string(FIXPOINTS_WORK_DIR) + "/absent.bnet";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string p = "Gatekit fixpoints: ";
  const Case cases[] = {
      {{booleannet, "--count", "--quiet"}, 0, ""},
      {{"--format", "bnet", broken},
       1,
       broken + ":1:7: expected a name, a constant, '!' or '(' but found the end of the line\n"},
      {{}, 2, p + "expects exactly one MODEL file\n"},
      {{model, model}, 2, p + "expects exactly one MODEL file\n"},
      {{model, "--verbose"}, 2, p + "unknown option '--verbose'\n"},
      {{model, "--count=yes"}, 2, p + "unknown option '--count=yes'\n"},
      {{model, "--fix"}, 2, p + "option '--fix' needs a value\n"},
      {{model, "--fix", "a"}, 2, p + "--fix takes NAME=0 or NAME=1, not 'a'\n"},
      {{model, "--fix", "a=2"}, 2, p + "--fix takes NAME=0 or NAME=1, not 'a=2'\n"},
      {{model, "--fix", "=1"}, 2, p + "--fix takes NAME=0 or NAME=1, not '=1'\n"},
      {{model, "--fix", "z=1"}, 2, p + "--fix names 'z', which is no node of the model\n"},
      {{model, "--fix", "a=1", "--fix", "a=0"}, 2, p + "--fix holds 'a' at both 0 and 1\n"},
      {{model, "--limit", "0"}, 2, p + "--limit takes a positive whole number, not '0'\n"},
      {{model, "--limit", "-3"}, 2, p + "--limit takes a positive whole number, not '-3'\n"},
      {{model, "--limit", "3", "--count"}, 2, p + "--count and --limit exclude each other\n"},
      {{model, "--format", "json"},
       2,
       p + "unknown format 'json' (choose bnet, booleannet, boolnet or sbml)\n"},
      {{"model.txt"},
       2,
       p + "cannot tell the format of 'model.txt' from its extension (.bnet, .booleannet, .boolnet, .sbml, "
           ".xml): give --format\n"},
      {{absent}, 3, p + "cannot open '" + absent + "': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const CommandRun run = runCommand(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, c.status == 0 ? "5\n" : "");
  }
}

// A random network: some nodes are only read (free inputs), some functions
// are constants, the rest random expressions over any nodes, themselves
// included, so cycles are common.
std::string randomModel(testing_support::SeededRandom& random) {
  const std::size_t defined = random.between(1, 12);
  const std::size_t nodes = defined + random.between(0, 4);  // the rest are free inputs
  return gatekit_testing::randomTargets(random, defined, nodes, 10, {40, 35, 20});
}

TEST(Fixpoints, RandomNetworksAgainstEveryState) {
  testing_support::SeededRandom random(0xf1c5);
  for (int round = 0; round < 300; ++round) {
    const std::string text = randomModel(random);
    SCOPED_TRACE(text);
    const std::string path = writeFile("random.bnet", text);
    model::BooleanModel model = modelFromText(text);
    EXPECT_EQ(runCommand({path, "--quiet"}).out, listing(model, bruteForceStates(model)));
    EXPECT_EQ(runCommand({path, "--count", "--quiet"}).out,
              std::to_string(bruteForceStates(model).size()) + "\n");

    const std::size_t fixed = random.below(model.nodeCount());
    const bool value = random.chance(50);
    const std::string fix = model.names[fixed] + (value ? "=1" : "=0");
    model.functions[fixed] = value ? model::kTrueExpr : model::kFalseExpr;
    const std::vector<StateText> states = bruteForceStates(model);
    EXPECT_EQ(runCommand({path, "--quiet", "--fix", fix}).out, listing(model, states));
    EXPECT_EQ(runCommand({path, "--count", "--quiet", "--fix", fix}).out,
              std::to_string(states.size()) + "\n");
  }
}

}  // namespace

namespace {

// A random AND-NOT network straight from the generator: model nodes that
// read any node (themselves included: free inputs and self-loops), some of
// them constants, some inverted, and appended nodes that read model nodes
// and earlier appended nodes only, as splitting makes them.
fixpoints::Network randomNetwork(testing_support::SeededRandom& random) {
  fixpoints::Network network;
  network.initialCount = random.between(1, 10);
  const std::size_t nodes = network.initialCount + random.between(0, 5);
  network.firstLiteral.push_back(0);
  for (std::size_t node = 0; node < nodes; ++node) {
    network.inverted.push_back(node < network.initialCount && random.chance(30));
    const bool model = node < network.initialCount;
    std::size_t literals = random.between(1, 4);
    if (model && random.chance(10)) literals = 0;  // a constant
    if (model && random.chance(15)) {
      network.literals.push_back({static_cast<std::uint32_t>(node), false});  // a free input
      literals = 0;
    }
    for (std::size_t k = 0; k < literals; ++k) {
      const std::size_t bound = model ? nodes : node;
      network.literals.push_back({static_cast<std::uint32_t>(random.below(bound)), random.chance(40)});
    }
    network.firstLiteral.push_back(network.literals.size());
  }
  return network;
}

// Every assignment of the model's columns; the appended nodes follow from them.
std::vector<fixpoints::State> everySteadyState(const fixpoints::Network& network) {
  std::vector<fixpoints::State> states;
  const std::size_t columns = network.initialCount;
  for (std::uint64_t k = 0; k < (std::uint64_t{1} << columns); ++k) {
    std::vector<char> stored(network.nodeCount(), 0);
    fixpoints::State state(columns);
    for (std::size_t c = 0; c < columns; ++c) {
      state[c] = static_cast<char>((k >> (columns - 1 - c)) & 1);
      stored[c] = state[c] != network.inverted[c];
    }
    const auto andOf = [&](std::size_t node) {
      bool all = true;
      for (const fixpoints::Literal* lit = network.literalsBegin(node); lit != network.literalsEnd(node);
           ++lit)
        all = all && (stored[lit->node] != 0) != lit->complemented;
      return all;
    };
    for (std::size_t node = columns; node < network.nodeCount(); ++node) stored[node] = andOf(node);
    bool steady = true;
    for (std::size_t node = 0; node < columns; ++node) steady = steady && andOf(node) == stored[node];
    if (steady) states.push_back(state);
  }
  return states;
}

TEST(Analysis, EveryListingAndTheCountAgainstEveryState) {
  testing_support::SeededRandom random(0xa9d7);
  for (int round = 0; round < 400; ++round) {
    const fixpoints::Network network = randomNetwork(random);
    const std::vector<fixpoints::State> expected = everySteadyState(network);
    SCOPED_TRACE(round);
    EXPECT_EQ(fixpoints::countSteadyStates(network).count.decimal(), std::to_string(expected.size()));
    // The same with the conditions' variables moved by BuDDy, not built again.
    EXPECT_EQ(fixpoints::countSteadyStates(network, fixpoints::kCountNodeLimit, 0).count.decimal(),
              std::to_string(expected.size()));
    for (const fixpoints::ListingMethod method :
         {fixpoints::ListingMethod::Mixed, fixpoints::ListingMethod::Solver,
          fixpoints::ListingMethod::Bdds}) {
      SCOPED_TRACE(static_cast<int>(method));
      // All states, then the first few: the outcome tells whether any is left.
      for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{3}}) {
        std::vector<fixpoints::State> listed;
        const fixpoints::EnumerationResult result = fixpoints::enumerateSteadyStates(
            network, limit,
            [&](const fixpoints::State& state) {
              listed.push_back(state);
              return true;
            },
            method);
        const std::size_t wanted =
            limit == 0 ? expected.size() : std::min<std::size_t>(limit, expected.size());
        ASSERT_EQ(listed, std::vector<fixpoints::State>(expected.begin(), expected.begin() + wanted));
        EXPECT_EQ(result.found, wanted);
        EXPECT_EQ(result.outcome,
                  wanted == expected.size() ? runtime::Outcome::Complete : runtime::Outcome::Limit);
      }
    }
  }
}

TEST(Analysis, CountGivesUpPastTheNodeLimit) {
  // A ring: node i stores input i AND NOT node i+1. With an input at 0 the
  // ring has one steady state; with all at 1 it alternates, two ways.
  const std::uint32_t n = 16;
  fixpoints::Network ring;
  ring.initialCount = 2 * n;
  ring.inverted.assign(2 * n, false);
  ring.firstLiteral.push_back(0);
  for (std::uint32_t i = 0; i < n; ++i) {
    ring.literals.push_back({n + i, false});
    ring.literals.push_back({(i + 1) % n, true});
    ring.firstLiteral.push_back(ring.literals.size());
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    ring.literals.push_back({n + i, false});
    ring.firstLiteral.push_back(ring.literals.size());
  }
  const fixpoints::CountResult whole = fixpoints::countSteadyStates(ring);
  EXPECT_EQ(whole.outcome, runtime::Outcome::Complete);
  EXPECT_EQ(whole.count.decimal(), "65537");
  // Far fewer nodes than the count needs: it ends at the resource limit.
  EXPECT_EQ(fixpoints::countSteadyStates(ring, 48).outcome, runtime::Outcome::ResourceLimit);
  EXPECT_EQ(fixpoints::countSteadyStates(ring, 1 << 12).count.decimal(), "65537");
  // A stop requested before the count begins ends it with nothing counted.
  const runtime::StopFlag stop{true};
  EXPECT_EQ(
      fixpoints::countSteadyStates(ring, fixpoints::kCountNodeLimit, fixpoints::kCountRebuildBelow, &stop)
          .outcome,
      runtime::Outcome::Stopped);
}

// One wide OR over n free inputs, stored inverted as an AND of the inputs'
// complements, with or without reading itself: 2^n steady states, and one
// more where the OR reads itself (all inputs 0, the node either value). Its
// BDDs are a chain of n nodes, so the count must not cost more than that:
// folded from the left the AND made n^2/2 nodes and outgrew the work
// allowance at 10^4 inputs, and BuDDy's reordering of 4,000 variables spent
// seconds before it moved one.
TEST(Analysis, CountsAWideOrExactly) {
  for (const std::uint32_t n : {4000u, 10000u})
    for (const bool readsItself : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (readsItself ? " reading itself" : ""));
      fixpoints::Network wide;
      wide.initialCount = n + 1;
      wide.inverted.assign(n + 1, false);
      wide.inverted[0] = true;
      wide.firstLiteral.push_back(0);
      if (readsItself) wide.literals.push_back({0, false});
      for (std::uint32_t input = 1; input <= n; ++input) wide.literals.push_back({input, true});
      wide.firstLiteral.push_back(wide.literals.size());
      for (std::uint32_t input = 1; input <= n; ++input) {
        wide.literals.push_back({input, false});
        wide.firstLiteral.push_back(wide.literals.size());
      }
      bdds::BigCount expected(1);
      expected.shiftLeft(n);
      if (readsItself) expected += bdds::BigCount(1);
      EXPECT_EQ(fixpoints::countSteadyStates(wide).count.decimal(), expected.decimal());
    }
  // The same through the command, from the model's text.
  std::string text = "x, x";
  for (int input = 0; input < 10000; ++input) text += " | i" + std::to_string(input);
  bdds::BigCount expected(1);
  expected.shiftLeft(10000);
  expected += bdds::BigCount(1);
  const CommandRun run = runCommand({writeFile("wide_or.bnet", text + "\n"), "--count", "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected.decimal() + "\n");
}

// The stop flag ends each way of listing with Outcome::Stopped, keeping the
// states already handed out: set by the sink after the third of 2^24 free
// states (the BDDs hand out the rest of their piece first), or before the
// listing starts.
TEST(Analysis, ListingEndsAsStoppedOnTheFlag) {
  const std::uint32_t n = 24;
  fixpoints::Network free;
  free.initialCount = n;
  free.inverted.assign(n, false);
  free.firstLiteral.push_back(0);
  for (std::uint32_t node = 0; node < n; ++node) {
    free.literals.push_back({node, false});
    free.firstLiteral.push_back(free.literals.size());
  }
  for (const fixpoints::ListingMethod method :
       {fixpoints::ListingMethod::Mixed, fixpoints::ListingMethod::Solver, fixpoints::ListingMethod::Bdds}) {
    SCOPED_TRACE(static_cast<int>(method));
    for (const std::uint64_t stopAfter : {std::uint64_t{3}, std::uint64_t{0}}) {
      runtime::StopFlag stop{stopAfter == 0};
      std::vector<fixpoints::State> listed;
      const fixpoints::EnumerationResult result = fixpoints::enumerateSteadyStates(
          free, 0,
          [&](const fixpoints::State& state) {
            listed.push_back(state);
            if (listed.size() == stopAfter) stop = true;
            return true;
          },
          method, fixpoints::SolverMemory::Freed, &stop);
      EXPECT_EQ(result.outcome, runtime::Outcome::Stopped);
      EXPECT_EQ(result.found, listed.size());
      if (stopAfter == 0) {
        EXPECT_TRUE(listed.empty());
      }
      ASSERT_GE(listed.size(), stopAfter);
      ASSERT_LE(listed.size(), 1u << 16);
      for (std::size_t k = 0; k < listed.size(); ++k) {
        fixpoints::State expected(n, 0);
        for (std::uint32_t bit = 0; bit < 16; ++bit)
          expected[n - 1 - bit] = static_cast<char>((k >> bit) & 1);
        EXPECT_EQ(listed[k], expected);
      }
    }
  }
}

}  // namespace
