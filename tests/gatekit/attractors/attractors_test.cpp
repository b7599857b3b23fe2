// `Gatekit attractors` on small models whose attractors are known, on
// networks with asynchronous attractors outside every minimal trap space,
// its large attractors, limits, the stop flag and refused command lines. The expected
// attractors come from the whole state graph (gatekit_testing).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "attractor_runs.h"
#include "attractors/attractors.h"
#include "bdds/session.h"
#include "gatekit/exit_status.h"

namespace {

using namespace attractors_testing;

// A ring of three with one negation: under sync a cycle of 6 and a cycle
// of 2, under async one attractor of 6 states.
constexpr const char* kRing = "a, !c\nb, a\nc, b\n";

TEST(Attractors, SyncCycleComesInVisitingOrderFromItsSmallestState) {
  const std::string path = writeFile("ring.bnet", kRing);
  const CommandRun run = runAttractors({path, "--update", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.substr(0, run.err.find(" in ")), "2 attractors (1 cycle of 2, 1 cycle of 6)");
  // 000 100 110 111 011 001, and 010 101; the first column is a.
  EXPECT_EQ(run.out,
            "attractor\tsize\ta\tb\tc\n"
            "1\t6\t0\t0\t0\n1\t6\t1\t0\t0\n1\t6\t1\t1\t0\n1\t6\t1\t1\t1\n1\t6\t0\t1\t1\n1\t6\t0\t0\t1\n"
            "2\t2\t0\t1\t0\n2\t2\t1\t0\t1\n");
  const CommandRun async = runAttractors({path, "--update", "async"});
  ASSERT_EQ(async.status, 0) << async.err;
  EXPECT_EQ(async.err.substr(0, async.err.find(" in ")), "1 attractor (1 attractor of 6 states)");
}

TEST(Attractors, AsyncStatesAreSorted) {
  // x and y chase each other; z is held by its own value.
  const std::string path = writeFile("chase.bnet", "x, !y\ny, x\nz, z\n");
  const CommandRun run = runAttractors({path, "--update", "async", "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "attractor\tsize\tx\ty\tz\n"
            "1\t4\t0\t0\t0\n1\t4\t0\t1\t0\n1\t4\t1\t0\t0\n1\t4\t1\t1\t0\n"
            "2\t4\t0\t0\t1\n2\t4\t0\t1\t1\n2\t4\t1\t0\t1\n2\t4\t1\t1\t1\n");
  EXPECT_EQ(run.err, "");
}

TEST(Attractors, LargeAttractorIsItsSubspaceWithItsExactSize) {
  // Under async, three free oscillators make one attractor of 8 states; the
  // held node c stays at 1.
  const std::string path = writeFile("oscillators.bnet", "p, !p\nq, !q\nc, 1\nr, !r\n");
  const CommandRun run = runAttractors({path, "--update", "async", "--max-states", "7", "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "attractor\tsize\tp\tq\tc\tr\n1\t8\t*\t*\t1\t*\n");
  // Under sync the same network is four cycles of two.
  const CommandRun sync = runAttractors({path, "--update", "sync", "--max-states", "1"});
  ASSERT_EQ(sync.status, 0) << sync.err;
  const Listing listing = parseListing(sync.out);
  ASSERT_EQ(listing.attractors.size(), 4u);
  for (const Listed& listed : listing.attractors) {
    EXPECT_EQ(listed.size, "2");
    ASSERT_EQ(listed.rows.size(), 1u);
  }
  EXPECT_EQ(listing.attractors[0].rows[0], "**1*");
  EXPECT_NE(sync.err.find("4 cycles of 2"), std::string::npos) << sync.err;
}

TEST(Attractors, SizeIsExactBeyondSixtyFourBits) {
  // 70 free oscillators under async: one attractor of 2^70 states.
  std::string text;
  for (int k = 0; k < 70; ++k) text += "n" + std::to_string(k) + ", !n" + std::to_string(k) + "\n";
  const CommandRun run = runAttractors({writeFile("wide.bnet", text), "--update", "async", "--quiet"});
  ASSERT_EQ(run.status, 0) << run.err;
  const Listing listing = parseListing(run.out);
  ASSERT_EQ(listing.attractors.size(), 1u);
  EXPECT_EQ(listing.attractors[0].size, "1180591620717411303424");
  EXPECT_EQ(listing.attractors[0].rows, std::vector<std::string>{std::string(70, '*')});
}

TEST(Attractors, FixHoldsANode) {
  const std::string path = writeFile("ring_fix.bnet", kRing);
  model::BooleanModel held = modelFromText(kRing);
  held.functions[0] = model::kTrueExpr;
  for (const char* update : {"sync", "async"}) {
    const CommandRun run = runAttractors({path, "--update", update, "--fix", "a=1", "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(asStateSets(parseListing(run.out)), update[0] == 's'
                                                      ? gatekit_testing::synchronousAttractors(held)
                                                      : gatekit_testing::asynchronousAttractors(held));
  }
}

TEST(Attractors, LimitStopsAndSaysSo) {
  // Four inputs: sixteen steady states.
  const std::string path = writeFile("inputs.bnet", "a, a\nb, b\nc, c\nd, d\n");
  const CommandRun run = runAttractors({path, "--update", "async", "--limit", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(parseListing(run.out).attractors.size(), 3u);
  EXPECT_NE(run.err.find("3 attractors (3 steady states), stopped at --limit, in "), std::string::npos)
      << run.err;
}

TEST(Attractors, LimitGivesTheFirstAttractorsOfTheListing) {
  // x1 holds itself, x2 follows its negation: the steady states 01 and 10
  // (x2 first), found in the other order.
  const std::string path = writeFile("first.bnet", "x2, !x1\nx1, x1\n");
  for (const char* update : {"sync", "async"}) {
    SCOPED_TRACE(update);
    const CommandRun all = runAttractors({path, "--update", update, "--quiet"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "attractor\tsize\tx2\tx1\n1\t1\t0\t1\n2\t1\t1\t0\n");
    const CommandRun first = runAttractors({path, "--update", update, "--limit", "1"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "attractor\tsize\tx2\tx1\n1\t1\t0\t1\n");
    EXPECT_EQ(first.err.substr(0, first.err.find(" in ")),
              "1 attractor (1 steady state), stopped at --limit,");
  }
}

TEST(Attractors, FirstAttractorsOfAWideOr) {
  // y = x0 | ... | x19999 over free inputs: each valuation of the inputs is
  // a trap space of its own, and the search goes down one input at a time.
  // The first attractor is every node at 0, the second has y and the last
  // input at 1; a walk that kept a copy of the space per step took the
  // square of the width in memory.
  constexpr int kWidth = 20000;
  std::string text = "y, x0";
  for (int k = 1; k < kWidth; ++k) text += " | x" + std::to_string(k);
  const std::string path = writeFile("wide_or.bnet", text + "\n");
  std::string header = "attractor\tsize\ty", zeros, lastOne;
  for (int k = 0; k < kWidth; ++k) {
    header += "\tx" + std::to_string(k);
    zeros += "\t0";
    lastOne += k + 1 == kWidth ? "\t1" : "\t0";
  }
  for (const char* update : {"sync", "async"}) {
    SCOPED_TRACE(update);
    const CommandRun run = runAttractors({path, "--update", update, "--limit", "2", "--quiet"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == header + "\n1\t1\t0" + zeros + "\n2\t1\t1" + lastOne + "\n")
        << run.out.substr(run.out.find('\n') + 1, 200);
  }
}

TEST(Attractors, LimitedAsyncSearchHandsOutEachAttractorOnceItsPlaceIsFinal) {
  // s holds itself: at 0 a steady state, at 1 c and d chase each other
  // through four states. The minimal trap spaces come as 000, then 1**.
  const model::BooleanModel model = modelFromText("s, s\nc, !d & s\nd, c & s\n");
  for (const std::uint64_t limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    attractors::Settings settings;
    settings.update = attractors::Update::Async;
    settings.limit = limit;
    std::vector<std::vector<attractors::State>> handed;
    settings.proven = [&](const attractors::Attractor& attractor) { handed.push_back(attractor.states); };
    const attractors::Result result = attractors::findAttractors(model, settings);
    ASSERT_EQ(result.attractors.size(), std::min<std::uint64_t>(limit, 2));
    EXPECT_EQ(result.outcome, limit <= 2 ? attractors::Outcome::Limit : attractors::Outcome::Complete);
    ASSERT_EQ(handed.size(), result.attractors.size());
    for (std::size_t k = 0; k < handed.size(); ++k) EXPECT_EQ(handed[k], result.attractors[k].states);
    EXPECT_EQ(model::textOf(result.attractors[0].trapSpace), "000");
    if (limit > 1) {
      EXPECT_EQ(model::textOf(result.attractors[1].trapSpace), "1**");
      EXPECT_EQ(result.attractors[1].size, "4");
    }
  }
}

TEST(Attractors, ResourceLimitIsNeverACompleteAnswer) {
  // A 21-bit counter under sync: one cycle of 2^21 states, past the cycle
  // limit of 2^20.
  std::string text = "b0, !b0\n";
  std::string carry = "b0";
  for (int k = 1; k < 21; ++k) {
    const std::string bit = "b" + std::to_string(k);
    text += bit + ", (" + bit + " & !(" + carry + ")) | (!" + bit + " & " + carry + ")\n";
    carry += " & " + bit;
  }
  const CommandRun run = runAttractors({writeFile("counter.bnet", text), "--update", "sync"});
  EXPECT_EQ(run.status, gatekit::kStatusIncomplete);
  EXPECT_EQ(parseListing(run.out).attractors.size(), 0u);
  EXPECT_NE(
      run.err.find("Gatekit attractors: INCOMPLETE: stopped at a cycle longer than the cycle limit; more "
                   "attractors may exist"),
      std::string::npos)
      << run.err;
  // Under async the same counter is one attractor of every state.
  const CommandRun async = runAttractors({writeFile("counter.bnet", text), "--update", "async", "--quiet"});
  EXPECT_EQ(async.status, 0) << async.err;
  EXPECT_EQ(
      async.out.substr(async.out.find('\n') + 1), "1\t2097152\t" + [] {
        std::string row;
        for (int k = 0; k < 21; ++k) row += k == 20 ? "*\n" : "*\t";
        return row;
      }());
}

TEST(Attractors, NodeLimitStopsTheSearchAsIncomplete) {
  // The library's own limit on BDD nodes, far too small for a function that
  // pairs each of the first eight nodes with one of the last eight: in node
  // order its BDD has hundreds of nodes.
  std::string pairs;
  for (int k = 0; k < 8; ++k)
    pairs +=
        (k == 0 ? "" : " | ") + std::string("(n") + std::to_string(k) + " & n" + std::to_string(k + 8) + ")";
  std::string text;
  for (int k = 0; k < 16; ++k)
    text += "n" + std::to_string(k) + ", " + (k == 0 ? pairs : "!n" + std::to_string(k)) + "\n";
  attractors::Settings settings;
  settings.update = attractors::Update::Async;
  settings.nodeLimit = 200;
  const attractors::Result result = attractors::findAttractors(modelFromText(text), settings);
  EXPECT_EQ(result.outcome, attractors::Outcome::ResourceLimit);
  EXPECT_EQ(result.limitReached, "the BDD node limit");
  // The command sets the limit with --bdd-nodes and names it when it stops
  // there; the default is ample.
  const std::string path = writeFile("pairs.bnet", text);
  const CommandRun stopped = runAttractors({path, "--update", "async", "--bdd-nodes", "200"});
  EXPECT_EQ(stopped.status, gatekit::kStatusIncomplete);
  EXPECT_EQ(stopped.out.substr(stopped.out.find('\n') + 1), "");
  EXPECT_EQ(
      stopped.err.substr(stopped.err.find(" s\n") + 3),
      "Gatekit attractors: INCOMPLETE: stopped at the BDD node limit of 200 (--bdd-nodes raises it); more "
      "attractors may exist\n");
  // A limit of a few nodes, below BuDDy's smallest table, stops the same way.
  const CommandRun tiny = runAttractors({path, "--update", "async", "--bdd-nodes", "1", "--quiet"});
  EXPECT_EQ(tiny.status, gatekit::kStatusIncomplete);
  EXPECT_EQ(
      tiny.err,
      "Gatekit attractors: INCOMPLETE: stopped at the BDD node limit of 1 (--bdd-nodes raises it); more "
      "attractors may exist\n");
  const CommandRun complete = runAttractors({path, "--update", "async", "--max-states", "65536", "--quiet"});
  EXPECT_EQ(complete.status, 0) << complete.err;
  EXPECT_EQ(asStateSets(parseListing(complete.out)),
            gatekit_testing::asynchronousAttractors(modelFromText(text)));
}

// A binary counter of `bits` nodes: under sync its trajectories are cycles
// of 2^bits states, which an explicit walk follows step by step.
std::string counter(int bits) {
  std::string text = "c0, !c0\n";
  for (int k = 1; k < bits; ++k) {
    std::string carry;
    for (int j = 0; j < k; ++j) carry += (j == 0 ? "c" : " & c") + std::to_string(j);
    const std::string self = "c" + std::to_string(k);
    text += self + ", (" + self + " & !(" + carry + ")) | (!" + self + " & " + carry + ")\n";
  }
  return text;
}

// The stop flag ends the search in its explicit loops, at its BDDs' garbage
// collections and while it waits for the BDD package, with Stopped.
TEST(Attractors, TheStopFlagEndsTheSearch) {
  const model::BooleanModel model = modelFromText(counter(40));
  attractors::Settings settings;
  settings.update = attractors::Update::Sync;
  settings.maxSteps = settings.maxCycle = ~std::uint64_t{0};  // the cycle would take days
  runtime::StopFlag stop{false};
  settings.stop = &stop;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
  });
  const attractors::Result walked = attractors::findAttractors(model, settings);
  stopper.join();
  EXPECT_EQ(walked.outcome, attractors::Outcome::Stopped);
  EXPECT_TRUE(walked.attractors.empty());

  // Set before the search: the first poll ends it, under either update.
  for (const attractors::Update update : {attractors::Update::Sync, attractors::Update::Async}) {
    settings.update = update;
    const attractors::Result result = attractors::findAttractors(modelFromText(kRing), settings);
    EXPECT_EQ(result.outcome, attractors::Outcome::Stopped);
    EXPECT_FALSE(result.trapSpacesChecked);
  }

  // Waiting for the package that another session holds.
  stop = false;
  std::optional<bdds::Session> holder(std::in_place, bdds::SessionOptions{});
  auto waiting = std::async(std::launch::async,
                            [&] { return attractors::findAttractors(modelFromText(kRing), settings); });
  while (!bdds::turnWanted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  EXPECT_EQ(waiting.get().outcome, attractors::Outcome::Stopped);
  holder.reset();
}

// A model of more nodes than BuDDy has variables for (four per node, spare
// ones included) is refused as a resource limit, before any BDD is made: the
// command ends with status 5 and says which limit.
TEST(Attractors, MoreNodesThanTheBddLibraryHoldsEndAsIncomplete) {
  constexpr int kNodes = 524287;  // 4 * 524287 + 4 = 2^21 variables
  std::string text;
  for (int k = 0; k < kNodes; ++k)
    text += "v" + std::to_string(k) + ", !v" + std::to_string((k + 1) % kNodes) + "\n";
  const std::string path = writeFile("huge_ring.bnet", text);
  const CommandRun run = runAttractors({path, "--update", "sync", "--quiet"});
  EXPECT_EQ(run.status, gatekit::kStatusIncomplete);
  EXPECT_EQ(
      run.err,
      "Gatekit attractors: INCOMPLETE: stopped at the most variables the BDD library holds (524287 nodes "
      "need 2097152, of at most 2097151); more attractors may exist\n");
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);  // the header alone
}

// Command lines that are refused before the model is read, and names that
// are no node.
TEST(Attractors, RefusedCommandLines) {
  const std::string path = writeFile("refused.bnet", kRing);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{path}, 2, "Gatekit attractors: option --update is required\n"},
      {{path, "--update", "both"}, 2, "Gatekit attractors: --update takes sync or async, not 'both'\n"},
      {{path, "--update", "sync", "--max-states", "x"},
       2,
       "Gatekit attractors: --max-states takes a whole number, not 'x'\n"},
      {{path, "--update", "sync", "--limit", "0"},
       2,
       "Gatekit attractors: --limit takes a positive whole number, not '0'\n"},
      {{path, "--update", "sync", "--limit", "18446744073709551616"},
       2,
       "Gatekit attractors: --limit takes a positive whole number, not '18446744073709551616'\n"},
      {{path, "--update", "sync", "--bdd-nodes", "0"},
       2,
       "Gatekit attractors: --bdd-nodes takes a positive whole number, not '0'\n"},
      {{path, "--update", "sync", "--fix", "q=1"},
       2,
       "Gatekit attractors: --fix names 'q', which is no node of the model\n"},
      {{path + "-absent.bnet", "--update", "sync"}, 3, ""},
  };
  for (const auto& c : cases) {
    const CommandRun run = runAttractors(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
