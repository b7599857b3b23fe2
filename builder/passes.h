// The network assembly passes, run once at the end of input: splitting,
// inversion of OR roots, constant roots, and propagation of the inversions to
// every literal that reads an inverted node.
#pragma once

#include <cstdint>
#include <vector>

#include "tree/lists.h"

struct AssemblyResult {
  std::int32_t nitial_n_nodes = 0;  // functions read, before splitting
  std::vector<bool> Negatives;      // one flag per node: its function was inverted
  std::int64_t NumEdges = 0;        // edges of the finished network, for the report
  bool firstStageFailed = false;    // an OR root was not OR-only after splitting
};

AssemblyResult assembleNetwork(FunctionList& Functions, NameList& Names);

// The propagation pass: the same result as NegateVar on every root once per
// inverted node, in one walk over the network. It counts the edges on the way
// (the sum of CountEdges, which propagation leaves unchanged) and returns it.
std::int64_t propagateInversions(FunctionList& Functions, NameList& Names,
                                 const std::vector<bool>& Negatives);
