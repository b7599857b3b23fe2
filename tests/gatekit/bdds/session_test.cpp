// Tests of bdds::Session: the work limit and the stop flag end an operation
// at a garbage collection and leave a package that starts again; a session
// that waits for the turn gives up when stopped; more variables than BuDDy
// holds are refused before it starts; and the reordering's setup is priced.
#include <bdd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "bdds/session.h"

namespace {

// A BDD that grows fast with the variables under any order (as in
// package_test.cpp), so that it needs garbage collections.
bdd growing(int variables) {
  bdd all = bddtrue;
  for (int k = 0; k + 1 < variables; k += 2) all &= bdd_ithvar(k) | bdd_ithvar(variables - 1 - k);
  return all;
}

bool works() {
  bdds::SessionOptions options;
  options.variables = 8;
  const bdds::Session session(options);
  return (bdd_ithvar(0) & bdd_ithvar(7)) != bddfalse;
}

TEST(Session, TheWorkLimitEndsAnOperation) {
  bdds::SessionOptions options;
  options.variables = 400;
  options.workLimit = 1 << 16;
  bool limited = false;
  try {
    const bdds::Session session(options);
    static_cast<void>(growing(400));
  } catch (const bdds::TableFull& full) {
    limited = !full.memory;
  }
  EXPECT_TRUE(limited);
  EXPECT_TRUE(works());
}

TEST(Session, AStopEndsTheNextGarbageCollection) {
  runtime::StopFlag stop{false};
  bdds::SessionOptions options;
  options.variables = 400;
  options.stop = &stop;
  bool stopped = false;
  try {
    const bdds::Session session(options);
    const bdd small = bdd_ithvar(1) & bdd_ithvar(2);  // no collection yet
    EXPECT_NE(small, bddfalse);
    stop = true;
    static_cast<void>(growing(400));
  } catch (const runtime::Stopped&) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(works());
}

TEST(Session, AStopEndsTheWaitForTheTurn) {
  runtime::StopFlag stop{false};
  bdds::SessionOptions options;
  const bdds::Session holder(options);
  auto waiting = std::async(std::launch::async, [&] {
    bdds::SessionOptions mine;
    mine.stop = &stop;
    try {
      const bdds::Session session(mine);
      return false;
    } catch (const runtime::Stopped&) {
      return true;
    }
  });
  while (!bdds::turnWanted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop = true;
  EXPECT_TRUE(waiting.get());
}

TEST(Session, TooManyVariablesAreRefusedBeforeBuDDyStarts) {
  const struct {
    int variables, spare;
    bool refused;
  } cases[] = {
      {bdds::kMostVariables + 1, 0, true},
      {bdds::kMostVariables / 2 + 1, bdds::kMostVariables / 2 + 1, true},
      {1 << 20, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables);
    bdds::SessionOptions options;
    options.variables = c.variables;
    options.spareVariables = c.spare;
    bool refused = false;
    try {
      const bdds::Session session(options);
      EXPECT_EQ(bdd_varnum(), c.variables + c.spare);
    } catch (const bdds::TooManyVariables&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_TRUE(works());
  }
}

TEST(Session, ReorderingSetupGrowsWithTheCubeOfTheVariables) {
  bdds::SessionOptions options;
  options.variables = 1000;
  const bdds::Session session(options);
  EXPECT_EQ(bdds::reorderSetupSteps(), std::uint64_t{1000} * 1000 * 1000);
}

}  // namespace
