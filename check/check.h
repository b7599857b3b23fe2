// The three proofs of `Gatekit check`, over files the command has read whole:
// that Gatewright's report and tree log compute the network it read, or the
// model that network was imported from, and that Gatescribe's entries
// compute the lines it read. Each writes its
// verdict (what was proven, or the differences found) on `out` and returns
// the outcome, which the command turns into the exit status; an input the
// check cannot take is refused with the failure that says why.
#pragma once

#include <cstddef>
#include <iosfwd>

#include "model/model_reader.h"
#include "reading/read_failure.h"
#include "reading/text_file.h"

namespace check {

enum class CheckOutcome { Proven, Different, Refused };

// How many differing nodes (or lines) are shown before the search stops.
constexpr std::size_t kMaxDifferences = 20;

// How many miters one solver takes at a time: small enough that every solve
// stays local, large enough that making solvers costs little.
constexpr std::size_t kBatchSize = 100;

// `Gatekit check NETWORK REPORT LOG`.
CheckOutcome checkNetwork(const reading::TextFile& network, const reading::TextFile& report,
                          const reading::TextFile& log, std::ostream& out, reading::ReadFailure& refusal);

// `Gatekit check --model MODEL REPORT LOG [--map MAP]`: `map`, when given,
// names the model node of each node of the network; without it node k is the
// model's node k, as import numbers them.
CheckOutcome checkModel(const reading::TextFile& model, model::ModelFormat format,
                        const reading::TextFile& report, const reading::TextFile& log,
                        const reading::TextFile* map, std::ostream& out, reading::ReadFailure& refusal);

// `Gatekit check --entries INPUT OUTPUT`.
CheckOutcome checkEntries(const reading::TextFile& input, const reading::TextFile& output, std::ostream& out,
                          reading::ReadFailure& refusal);

}  // namespace check
