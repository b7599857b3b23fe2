// `Gatekit trapspaces` against every subspace on seeded random networks
// (cyclic, with constants, free inputs and functions that read a node with
// both signs), minimal and maximal, with and without --fix; small models
// whose answer is known by hand; refused command lines; and the library's
// limit, sink and stop flag.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fixpoint_runs.h"
#include "support/random.h"
#include "trapspace_runs.h"
#include "trapspaces/trapspaces.h"

namespace {

using namespace trapspaces_testing;

// At most 10 nodes: targets, then the free inputs that they read. Random
// expressions over any nodes, themselves included, so that cycles are
// common; one in five reads a node with both signs on purpose.
std::string randomModel(testing_support::SeededRandom& random) {
  const std::size_t nodes = random.between(3, 10);
  const std::size_t defined = random.between(1, nodes);
  return gatekit_testing::randomTargets(random, defined, nodes, 10, {35, 35, 20, 15});
}

TEST(Trapspaces, RandomNetworksAgainstEverySubspace) {
  testing_support::SeededRandom random(0x7ea9);
  for (int round = 0; round < 300; ++round) {
    const std::string text = randomModel(random);
    SCOPED_TRACE(text);
    const std::string path = writeFile("random.bnet", text);
    model::BooleanModel model = modelFromText(text);
    for (const bool maximal : {false, true}) {
      std::vector<std::string> args = {path, "--quiet"};
      if (maximal) args.push_back("--max");
      EXPECT_EQ(runTrapspacesCommand(args).out, listing(model, bruteForceTrapSpaces(model, maximal)));
    }
    const std::size_t fixed = random.below(model.nodeCount());
    const bool value = random.chance(50);
    model.functions[fixed] = value ? model::kTrueExpr : model::kFalseExpr;
    const std::string fix = model.names[fixed] + (value ? "=1" : "=0");
    for (const bool maximal : {false, true}) {
      std::vector<std::string> args = {path, "--quiet", "--fix", fix};
      if (maximal) args.push_back("--max");
      EXPECT_EQ(runTrapspacesCommand(args).out, listing(model, bruteForceTrapSpaces(model, maximal)));
    }
  }
}

// Networks with many free inputs, so that the number of minimal trap spaces
// lies on both sides of the count up to which the listing finds them
// unordered and sorts them (64): the whole listing and its first few, with
// and without a fixed node, against every subspace.
TEST(Trapspaces, ManyInputsAroundTheSortedCount) {
  testing_support::SeededRandom random(0x51de);
  for (int round = 0; round < 40; ++round) {
    const std::size_t inputs = random.between(4, 8), targets = random.between(2, 3);
    const std::size_t nodes = inputs + targets;
    std::string text;
    for (std::size_t i = 0; i < targets; ++i)
      text += "n" + std::to_string(i) + ", " +
              gatekit_testing::randomExpression(random, nodes, 3, {35, 35, 20, 15}) + "\n";
    // The last target reads every input, so that each one is in the model.
    text += "n" + std::to_string(nodes) + ", n" + std::to_string(targets);
    for (std::size_t input = targets + 1; input < nodes; ++input)
      text += (random.chance(50) ? " & " : " | ") + std::string(random.chance(30) ? "!" : "") + "n" +
              std::to_string(input);
    text += "\n";
    SCOPED_TRACE(text);
    model::BooleanModel model = modelFromText(text);
    for (const bool fixed : {false, true}) {
      if (fixed)
        model.functions[random.below(model.nodeCount())] =
            random.chance(50) ? model::kTrueExpr : model::kFalseExpr;
      const std::vector<SpaceText> expected = bruteForceTrapSpaces(model, false);
      for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{50}}) {
        trapspaces::Options options;
        options.limit = limit;
        std::vector<SpaceText> listed;
        const trapspaces::Result result =
            trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace& space) {
              SpaceText line;
              for (const signed char value : space) line += model::symbolOf(value);
              listed.push_back(line);
              return true;
            });
        const std::size_t shown =
            limit == 0 ? expected.size() : std::min<std::size_t>(limit, expected.size());
        EXPECT_EQ(listed, std::vector<SpaceText>(expected.begin(),
                                                 expected.begin() + static_cast<std::ptrdiff_t>(shown)))
            << "limit " << limit;
        EXPECT_EQ(result.found, shown);
        EXPECT_EQ(result.outcome, limit != 0 && expected.size() >= limit ? runtime::Outcome::Limit
                                                                         : runtime::Outcome::Complete);
      }
    }
  }
}

// Many inputs (so the depth-first search lists them at once) before a
// switch that holds itself and a negative loop: under some input values
// the listing meets steady states, which propagation reaches without the
// solver, under others a cycle that is a minimal trap space of its own.
// The whole listing and its first few, against every subspace.
TEST(Trapspaces, SteadyStatesAmongCyclesAgainstEverySubspace) {
  testing_support::SeededRandom random(0x5eed);
  for (int round = 0; round < 30; ++round) {
    const std::size_t inputs = random.between(7, 8);
    const auto node = [&](std::size_t k) { return "n" + std::to_string(k); };
    const auto input = [&] { return node(random.below(inputs)); };
    const std::string self = node(inputs), p = node(inputs + 1), q = node(inputs + 2);
    // The loop and the switch come first, so that free columns come before
    // the fixed ones in the listing's order.
    std::string text = p + ", !" + q + " & " + input() + " | " + self + " & " + input() + "\n";
    text += q + ", " + p + " | " + input() + " & !" + self + "\n";
    text += self + ", " + self + " & " + input() + " | " + input() + " & " + input() + "\n";
    for (std::size_t k = 0; k < inputs; ++k) text += node(k) + ", " + node(k) + "\n";
    text += node(inputs + 3) + ", " +
            gatekit_testing::randomExpression(random, inputs + 4, 2, {35, 35, 20, 15}) + "\n";
    SCOPED_TRACE(text);
    const model::BooleanModel model = modelFromText(text);
    const std::vector<SpaceText> expected = bruteForceTrapSpaces(model, false);
    for (const std::uint64_t limit : {std::uint64_t{0}, std::uint64_t{3}}) {
      trapspaces::Options options;
      options.limit = limit;
      std::vector<SpaceText> listed;
      trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace& space) {
        SpaceText line;
        for (const signed char value : space) line += model::symbolOf(value);
        listed.push_back(line);
        return true;
      });
      const std::size_t shown = limit == 0 ? expected.size() : std::min<std::size_t>(limit, expected.size());
      EXPECT_EQ(listed, std::vector<SpaceText>(expected.begin(),
                                               expected.begin() + static_cast<std::ptrdiff_t>(shown)))
          << "limit " << limit;
    }
  }
}

// Models whose trap spaces are known by hand.
TEST(Trapspaces, SmallModels) {
  struct Case {
    const char* model;
    const char* minimal;  // the lines after the header
    const char* maximal;
  };
  const Case cases[] = {
      // A negative loop oscillates: the whole space is the one trap space.
      {"a, !b\nb, a\n", "*\t*\n", ""},
      // A positive loop has two steady states and no other minimal one.
      {"a, b\nb, a\n", "0\t0\n1\t1\n", "0\t0\n1\t1\n"},
      // A free input: a steady state for each value, and a = 1 needs b = 1.
      {"a, a & b\n", "0\t0\n0\t1\n1\t1\n", "*\t0\n*\t1\n0\t*\n"},
      // a & !(a & b) is a & !b: a constant 0 for b = 1, which three-valued
      // evaluation of the expression alone cannot see.
      {"a, a & !(a & b)\nb, 1\n", "0\t1\n", "*\t1\n0\t*\n"},
      // A constant.
      {"a, 0\nb, !a\n", "0\t1\n", "0\t*\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string path = writeFile("small.bnet", c.model);
    const model::BooleanModel model = modelFromText(c.model);
    std::string header;
    for (std::size_t k = 0; k < model.nodeCount(); ++k)
      header += model.names[k] + (k + 1 == model.nodeCount() ? "\n" : "\t");
    EXPECT_EQ(runTrapspacesCommand({path, "--quiet"}).out, header + c.minimal);
    EXPECT_EQ(runTrapspacesCommand({path, "--quiet", "--max"}).out, header + c.maximal);
  }
}

// Functions that need a BDD (each reads its nodes with both signs), each
// wider than the ones before: every one gets a package as wide as it.
TEST(Trapspaces, FunctionsOfGrowingWidth) {
  std::string text;
  for (int node = 1; node < 10; ++node) {
    // n<node> is 1 when an odd number of n0 .. n<node-1> are.
    std::string parity = "n0";
    for (int k = 1; k < node; ++k)
      parity = "((" + parity + " & !n" + std::to_string(k) + ") | (!(" + parity + ") & n" +
               std::to_string(k) + "))";
    text += "n" + std::to_string(node) + ", " + parity + "\n";
  }
  text += "n0, !n9 | n0 & n5\n";
  SCOPED_TRACE(text);
  const std::string path = writeFile("widths.bnet", text);
  const model::BooleanModel model = modelFromText(text);
  for (const bool maximal : {false, true}) {
    std::vector<std::string> args = {path, "--quiet"};
    if (maximal) args.push_back("--max");
    EXPECT_EQ(runTrapspacesCommand(args).out, listing(model, bruteForceTrapSpaces(model, maximal)));
  }
}

TEST(Trapspaces, SummaryLimitAndStatuses) {
  const std::string path = writeFile("three.bnet", "a, a\nb, b\n");
  const CommandRun all = runTrapspacesCommand({path});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.out, "a\tb\n0\t0\n0\t1\n1\t0\n1\t1\n");
  EXPECT_EQ(all.err.substr(0, all.err.find(" in ")), "4 minimal trap spaces (all)");
  const CommandRun two = runTrapspacesCommand({path, "--limit", "2", "--max"});
  EXPECT_EQ(two.out, "a\tb\n*\t0\n*\t1\n");
  EXPECT_EQ(two.err.substr(0, two.err.find(" in ")), "2 maximal trap spaces (stopped at --limit)");
  const CommandRun one = runTrapspacesCommand({writeFile("one.bnet", "a, !a\n")});
  EXPECT_EQ(one.err.substr(0, one.err.find(" in ")), "1 minimal trap space (all)");

  // Refusals, as for fixpoints.
  const std::string unclosed = writeFile("unclosed.bnet", "a, (b\n");
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } refused[] = {
      {{path, "--limit", "0"}, 2, "Gatekit trapspaces: --limit takes a positive whole number, not '0'\n"},
      {{path, "--fix", "a=1", "--fix", "a=0"}, 2, "Gatekit trapspaces: --fix holds 'a' at both 0 and 1\n"},
      {{path, "--fix", "c=1"}, 2, nullptr},
      {{path, "--count", "--limit", "1"}, 2, "Gatekit trapspaces: --count and --limit exclude each other\n"},
      {{path, path}, 2, nullptr},
      {{std::string(TRAPSPACES_WORK_DIR) + "/absent.bnet"}, 3, nullptr},
      {{unclosed}, 1, nullptr},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.args.back());
    const CommandRun run = runTrapspacesCommand(r.args);
    EXPECT_EQ(run.status, r.status);
    EXPECT_EQ(run.out, "");
    if (r.message != nullptr) {
      EXPECT_EQ(run.err, r.message);
    }
  }
  EXPECT_EQ(runTrapspacesCommand({"--help"}).out.rfind("usage: Gatekit trapspaces MODEL", 0), 0u);
}

// The library: the sink stops the listing, and so does the stop flag, set
// from another thread while the solver works on a model with 2^40 minimal
// trap spaces.
TEST(Trapspaces, SinkAndStopFlag) {
  std::string text;
  for (int k = 0; k < 40; ++k) text += "x" + std::to_string(k) + ", x" + std::to_string(k) + "\n";
  const model::BooleanModel model = modelFromText(text);
  trapspaces::Options options;
  std::uint64_t seen = 0;
  trapspaces::Result result =
      trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace&) { return ++seen < 5; });
  EXPECT_EQ(result.found, 5u);
  EXPECT_EQ(result.outcome, runtime::Outcome::Limit);

  std::atomic<bool> stop{false};
  options.stop = &stop;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  result = trapspaces::listTrapSpaces(model, options, [](const trapspaces::Subspace&) { return true; });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  stopper.join();
  EXPECT_EQ(result.outcome, runtime::Outcome::Stopped);
  EXPECT_LT(seconds, 30.0);  // a listing that ignored the flag would run for days

  // Set before the listing: it ends while the clauses are written, as
  // stopped (not as a complete listing of nothing).
  seen = 0;
  result =
      trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace&) { return ++seen > 0; });
  EXPECT_EQ(result.outcome, runtime::Outcome::Stopped);
  EXPECT_EQ(seen, 0u);
}

}  // namespace
