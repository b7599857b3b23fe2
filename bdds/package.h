// BuDDy is one global package, which cannot go on after an allocation fails
// inside it: a table's new size is recorded before its memory is had, and
// shutting the package down then crashes. So its tables are kept to what a
// limit on the address space (ulimit -v) leaves: a table too small to be of
// use is refused before BuDDy starts, and a growth that would not fit stops
// before BuDDy makes it, which BuDDy survives. Only where an allocation
// fails all the same is the package left as it is, to the end of the
// process, which then ends with status 6.
#pragma once

#include <stdexcept>

namespace bdds {

// The node table is full: at the caller's limit, or (`memory`) at what the
// address space leaves. The package must then be shut down.
struct TableFull : std::runtime_error {
  explicit TableFull(bool memoryBound)
      : std::runtime_error("the BDDs outgrow the node limit"), memory(memoryBound) {}
  bool memory;
};

// BuDDy holds at most this many variables (spare ones included).
constexpr int kMostVariables = (1 << 21) - 1;

// More variables than BuDDy holds were asked for; nothing was started.
struct TooManyVariables : std::runtime_error {
  TooManyVariables() : std::runtime_error("the BDDs would need more variables than the BDD library holds") {}
};

// Starts BuDDy with `variables` variables (one at least) and a node table of
// at most `nodeLimit` nodes (0: no limit but memory), silent at its garbage
// collections; shuts it down. Past the table's size an operation throws
// TableFull; where memory runs out, the constructor or an operation throws
// std::bad_alloc, and no package can start again. More than kMostVariables
// variables in all throw TooManyVariables before BuDDy starts.
//
// BuDDy sizes its stack of intermediate results by the number of variables,
// enough for one operation at a time; bdd_veccompose runs an if-then-else
// inside its own descent and can need twice that, past which it writes
// beyond the stack. A caller that composes declares `spareVariables` (as many
// as it uses) that it never reads, which only make that stack deep enough.
class Package {
 public:
  Package(int variables, int nodeLimit, int spareVariables = 0);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;
};

}  // namespace bdds
