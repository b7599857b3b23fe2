// Proof that two models are the same network, for the tests that read one
// model in several formats or read an export back: the same node names, and
// every node's function equal, proven with CaDiCaL over a Tseitin encoding of
// both models (gatekit/check_cnf.h) in which a name is one variable on both
// sides.
#pragma once

#include <gtest/gtest.h>

#include "gatekit/model.h"

namespace gatekit_testing {

// A name that only one model has passes if it is an input no function there
// reads (a node that reads only itself), which formats may list or leave out.
testing::AssertionResult sameNetwork(const Model& a, const Model& b);

}  // namespace gatekit_testing
