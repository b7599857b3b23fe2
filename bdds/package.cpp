#include "bdds/package.h"

#include <bdd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "runtime/large_stack.h"

namespace bdds {

namespace {

// BuDDy's memory per node of its table: the node itself, and its share of
// the six operation caches at the cache ratio set below (24 bytes an entry,
// one entry per 4 nodes each).
constexpr std::size_t kNodeBytes = 20;
constexpr std::size_t kCacheBytesPerNode = 6 * 24 / 4;
// A table may grow to where the old one and the new one fit at once.
constexpr std::size_t kBytesPerNode = 2 * (kNodeBytes + kCacheBytesPerNode);
// What a growth leaves for the work around the tables.
constexpr std::size_t kResizeMargin = std::size_t{8} << 20;
// A table that the address space holds below this many nodes is of no use.
constexpr int kFewestNodes = 1 << 12;
// The first table and caches, before they grow: a few hundred nodes per
// variable, within these bounds. BuDDy touches every node and cache entry
// as it starts, which a small network's whole count would otherwise spend
// its time on.
constexpr int kFirstNodes = 1 << 16;
constexpr int kFewestFirstNodes = 1 << 10;
constexpr int kFirstNodesPerVariable = 1 << 8;
constexpr int kFirstCache = 1 << 14;
// The smallest first table: a quarter of it, the cache, must not be 1.
constexpr int kFewestStartNodes = 8;

// The node table was held below the caller's limit by the address space.
bool gMemoryBound = false;
// An allocation failed inside BuDDy, whose tables are then inconsistent:
// they are left as they are until the process ends.
bool gBroken = false;

void ignoreError(int) {}

[[noreturn]] void failed(int code) {
  if (code == BDD_MEMORY) {
    gBroken = true;
    bdd_error_hook(ignoreError);  // the unwinding releases nodes: no more throws
    throw std::bad_alloc();
  }
  if (code == BDD_NODENUM) throw TableFull(gMemoryBound);
  throw std::runtime_error(std::string("BDD library: ") + bdd_errstring(code));
}

// Before the node table grows (BuDDy has recorded the new size, but nothing
// else has changed yet): where the address space has no room for the new
// table and caches, stop here, which bdd_done survives, rather than in a
// failed allocation halfway through the resize.
void resizing(int, int newSize) {
  const std::size_t needed =
      static_cast<std::size_t>(newSize) * (kNodeBytes + kCacheBytesPerNode) + kResizeMargin;
  if (runtime::addressSpaceLeft() < needed) throw TableFull(true);
}

// The most nodes the tables can grow to in what the address space leaves.
int affordableNodes() {
  const std::size_t nodes = runtime::addressSpaceLeft() / kBytesPerNode;
  return static_cast<int>(std::min<std::size_t>(nodes, std::numeric_limits<int>::max()));
}

// Whether the allocator can give bdd_setvarnum what it takes for `count`
// variables. BuDDy checks its variable arrays but not its reference stack,
// which it allocates last and writes at once: under an address-space limit
// that allocation alone could fail and end the process by a null write. The
// same blocks, taken and given back in the same order just before, come
// back to it (the set-up runs on one thread).
bool variablesFit(int count) {
  const std::size_t n = static_cast<std::size_t>(count);
  const std::size_t sizes[] = {sizeof(int) * 2 * n, sizeof(int) * (n + 1), sizeof(int) * (n + 1),
                               sizeof(int) * (2 * n + 4)};
  void* blocks[4] = {};
  bool fit = true;
  for (int k = 0; k < 4 && fit; ++k) fit = (blocks[k] = std::malloc(sizes[k])) != nullptr;
  for (int k = 3; k >= 0; --k) std::free(blocks[k]);
  return fit;
}

}  // namespace

Package::Package(int variables, int nodeLimit, int spareVariables) {
  if (static_cast<long>(std::max(variables, 1)) + std::max(spareVariables, 0) > kMostVariables)
    throw TooManyVariables();
  if (gBroken) throw std::bad_alloc();
  const int affordable = affordableNodes();
  if (nodeLimit <= 0) nodeLimit = std::numeric_limits<int>::max();
  gMemoryBound = affordable < nodeLimit;
  nodeLimit = std::min(nodeLimit, affordable);
  if (gMemoryBound && nodeLimit < kFewestNodes) throw std::bad_alloc();
  // No handler of ours while BuDDy sets up: it reports a failure by its
  // result, after releasing what it took.
  bdd_error_hook(nullptr);
  const long perVariable = static_cast<long>(std::max(variables, 1)) * kFirstNodesPerVariable;
  const int first = static_cast<int>(std::clamp<long>(perVariable, kFewestFirstNodes, kFirstNodes));
  // BuDDy rounds the cache up to a prime whenever it sizes it (a quarter of
  // the table, below), and its primality test divides by zero on 1: the table
  // starts at 8 nodes at least, also under a lower --bdd-nodes, which the
  // limit set below still holds it to.
  const int nodes = std::max(kFewestStartNodes, std::min(first, nodeLimit));
  const int started = bdd_init(nodes, std::max(1, std::min(kFirstCache, nodes / 4)));
  if (started == BDD_MEMORY) throw std::bad_alloc();
  if (started < 0) throw std::runtime_error(std::string("BDD library: ") + bdd_errstring(started));
  try {
    bdd_error_hook(failed);
    bdd_gbc_hook(nullptr);  // BuDDy would report every collection on standard output
    bdd_resize_hook(resizing);
    bdd_setmaxincrease(1 << 22);
    // The operation cache grows with the table: a cache far smaller than the
    // BDDs makes an operation redo its subproblems without end.
    bdd_setcacheratio(4);
    if (nodeLimit < std::numeric_limits<int>::max())
      bdd_setmaxnodenum(std::max(nodeLimit, bdd_getallocnum() + 1));  // the table starts at a prime
    const int count = std::max(variables, 1) + std::max(spareVariables, 0);
    if (!variablesFit(count)) throw std::bad_alloc();
    bdd_setvarnum(count);
  } catch (...) {
    if (!gBroken) bdd_done();
    throw;
  }
}

Package::~Package() {
  if (!gBroken) bdd_done();
}

}  // namespace bdds
