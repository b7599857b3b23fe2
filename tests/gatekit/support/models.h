// Models for the Gatekit tests: read from a .bnet text or a file (failing
// the test when the reader refuses it), and seeded random networks as .bnet
// text, two kinds: truth tables over a few regulators each, and random
// expressions of ANDs, ORs and NOTs. Every test folder under tests/gatekit
// and tests/corpus takes its models from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "tests/support/random.h"

namespace gatekit_testing {

model::BooleanModel modelFromText(const std::string& bnet);
// In the format its extension tells.
model::BooleanModel modelFromFile(const std::string& path);

// A network of `nodes` nodes x0, x1, ...: each function a random truth
// table over one to three random regulators (a node may read itself), now
// and then a constant or a free input.
std::string randomNetwork(std::size_t nodes, std::uint64_t seed);

// The odds, in percent, of the draws of a random expression.
struct ExpressionOdds {
  int leaf;             // a subexpression above depth 0 is a literal
  int negatedLeaf;      // a literal is negated
  int negatedOperator;  // an AND or OR is negated
  int bothSigns = 0;    // a subexpression reads one node with both signs on purpose; 0: never drawn
};

// An expression over the nodes n0 .. n<nodes-1> of at most `depth` levels
// of binary ANDs and ORs.
std::string randomExpression(testing_support::SeededRandom& random, std::size_t nodes, int depth,
                             const ExpressionOdds& odds);

// The targets n0 .. n<defined-1> as .bnet lines: each a constant (0 or 1)
// with the odds `constant`, else a random expression of depth 3 over all
// `nodes` nodes, so that the nodes after the targets are free inputs and
// cycles are common.
std::string randomTargets(testing_support::SeededRandom& random, std::size_t defined, std::size_t nodes,
                          int constant, const ExpressionOdds& odds);

}  // namespace gatekit_testing
