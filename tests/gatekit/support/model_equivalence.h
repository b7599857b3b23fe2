// Proof that two models are the same network, for the tests that read one
// model in several formats or read an export back: the same node names, and
// every node's function equal, proven with CaDiCaL over a Tseitin encoding of
// both models (check/cnf.h) in which a name is one variable on both sides.
#pragma once

#include <gtest/gtest.h>

#include "model/model.h"

namespace gatekit_testing {

// A name that only one model has passes if it is an input no function there
// reads (a node that reads only itself), which formats may list or leave out.
testing::AssertionResult sameNetwork(const model::BooleanModel& a, const model::BooleanModel& b);

}  // namespace gatekit_testing
