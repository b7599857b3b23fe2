// Bit-parallel simulation for the tests of the model readers and of export:
// 64 states at once, one bit per state. The model is evaluated straight from its parsed expressions;
// the exported forms (the .bnet read back, the ASCII AIGER) are evaluated by
// their own rules, so a test can compare the next states of all three.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/support/random.h"

namespace gatekit_testing {

using Word = model::StateWord;  // bit b is the value in state b
using State = std::vector<Word>;

// The synchronous successor of `state` (one word per model node).
State nextState(const model::BooleanModel& model, const State& state);
// The same for one state given as a number, bit i the value of node i (at
// most 32 nodes).
std::uint32_t imageOf(const model::BooleanModel& model, std::uint32_t state);

// An exported .bnet read back: the next state of every model node, computed
// from the current state of the model's nodes. A node named `invertedPrefix`
// + X holds NOT X; nodes named `appendedPrefix` + ... are intermediate and are
// evaluated from the current state within the step. `modelNames` are the
// names of the model's nodes in node order. Fails the test (and returns an
// empty state) when the file is not an AND-NOT network over these names.
State exportedNextState(const model::BooleanModel& exported, const std::vector<std::string>& modelNames,
                        const std::string& invertedPrefix, const std::string& appendedPrefix,
                        const State& state);

// An ASCII AIGER text: latch i holds model node i; returns the latches' next
// values. Fails the test on a malformed file.
State aagNextState(const std::string& aag, const State& state);

// One random word per node.
State randomState(std::size_t nodes, testing_support::SeededRandom& random);

}  // namespace gatekit_testing
