// Tests of BuDDy's package: a full node table ends an operation with
// TableFull and leaves a package that shuts down and starts again; under a
// limit on the address space, growing BDDs end the same way (the table
// stops growing where the limit leaves no room), never with a signal.
#include <bdd.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "bdds/package.h"

namespace {

// The parity of `variables` variables ANDed with that of the reverse
// interleaving: a BDD whose size grows fast with the variables under any
// one order (one table growth after another). Throws what the package throws.
bdd growing(int variables) {
  bdd all = bddtrue;
  for (int k = 0; k + 1 < variables; k += 2) all &= bdd_ithvar(k) | bdd_ithvar(variables - 1 - k);
  return all;
}

// What the package did: 0 for a result, 1 for TableFull at the caller's
// limit, 2 for TableFull held by memory, 3 for std::bad_alloc.
int outcome(int variables, int nodeLimit) {
  try {
    bdds::Package package(variables, nodeLimit);
    static_cast<void>(growing(variables));
    return 0;
  } catch (const bdds::TableFull& full) {
    return full.memory ? 2 : 1;
  } catch (const std::bad_alloc&) {
    return 3;
  }
}

TEST(Package, AFullTableEndsTheOperationAndTheNextPackageStarts) {
  EXPECT_EQ(outcome(400, 1 << 13), 1);
  EXPECT_EQ(outcome(40, 0), 0);  // a package after the full one works
  EXPECT_EQ(outcome(400, 1 << 13), 1);
}

TEST(Package, ATinyNodeLimitIsAFullTable) {
  // BuDDy sizes its cache as a quarter of the table and would divide by zero
  // on a cache of one entry.
  for (const int limit : {1, 2, 5, 7, 8, 9}) EXPECT_EQ(outcome(40, limit), 1) << limit;
}

TEST(Package, ALimitOnTheAddressSpaceEndsGrowthWithoutASignal) {
#if GATE_NO_ADDRESS_LIMIT
  GTEST_SKIP() << "sanitizer builds need more address space than a limit leaves";
#else
  // Each limit in a child of its own: from a few MB above what the process
  // maps to far more than the BDDs need, each must end with a result or
  // with the memory-bound TableFull, and a package started after it must
  // work (the first one was shut down whole).
  for (const long extra : {6L << 20, 24L << 20, 96L << 20, 384L << 20}) {
    SCOPED_TRACE(extra);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      long pages = 0;
      if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
      }
      const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extra;
      const struct rlimit cap = {limit, limit};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(10);
      const int first = outcome(60, 0);
      if (first == 1 || first == 3) ::_exit(20 + first);
      ::_exit(outcome(10, 0) == 0 ? first : 30);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2) << "status " << WEXITSTATUS(status);
  }
#endif
}

}  // namespace
