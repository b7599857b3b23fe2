// Perturbation screens: the rows of `Gatekit screen`. A screen holds one or
// two nodes of a model at a value in each perturbation, on top of the
// model's own fixes, and runs one analysis (minimal trap spaces, steady
// states or asynchronous attractors) per perturbation in this process, on
// the model read once. This file fixes the order of the perturbations, the
// parts a sharded run takes, the text of a row, and the merge of parts;
// screen/workers.h runs the rows in worker processes. Called by the command
// in gatekit/commands/screen.cpp and by the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixpoints/network.h"
#include "model/model.h"
#include "trapspaces/trapspaces.h"

namespace screen {

enum class Analysis { TrapSpaces, Fixpoints, Attractors };

// A node held at a value (a node index of the model).
struct Hold {
  std::size_t node;
  bool value;
};

struct Plan {
  Analysis analysis = Analysis::TrapSpaces;
  bool doubles = false;                // two distinct nodes per perturbation, else one
  std::vector<std::size_t> nodes;      // the nodes perturbed, in the screen's order
  std::vector<bool> values;            // the values each is held at, in order
  std::vector<std::size_t> phenotype;  // one column of shares per node
  std::uint64_t limit = 1000;          // results per perturbation at most (--limit of the analysis)
  std::uint64_t maxStates = 1000;      // attractors: --max-states
};

// The steady-state network of a model, as `Gatekit fixpoints` builds it
// (the Gatewright builder runs in gatekit/, which this library does not
// link); false with the reason when the build fails.
using NetworkOf = std::function<bool(const model::BooleanModel&, fixpoints::Network&, std::string& reason)>;

// What one analysis run gave: how it ended, the results and, per phenotype
// node, in how many of them it is 1, 0 and free.
struct Tally {
  std::string status = "done";  // done, limit, "resource: ...", "error: ..."
  std::uint64_t results = 0;
  std::vector<std::uint64_t> ones, zeros, free;  // one per phenotype node
};

// The order of the rows: row 0 is the model itself (perturbation "none").
// Singles then come node by node in Plan::nodes order, each with every
// value in Plan::values order. Doubles come pair by pair, the pairs (i, j)
// of positions i < j in Plan::nodes in lexicographic order, each with the
// values of the first node outermost: i=v, j=w for v, then w, in
// Plan::values order.
class Screen {
 public:
  // `model` has the command's --fix already applied; it is kept, and each
  // row changes and restores the functions of its nodes only.
  Screen(model::BooleanModel model, Plan plan, NetworkOf networkOf);

  std::uint64_t rows() const { return rows_; }
  std::vector<Hold> perturbationAt(std::uint64_t row) const;
  // "none", "A=0", or "A=0,B=1" (the order of the row's nodes).
  std::string labelOf(std::uint64_t row) const;
  // index, perturbation, status, results and one column per phenotype node,
  // tab-separated, with its line feed.
  std::string header() const;
  // Runs the analysis of `row` and returns its line, line feed included.
  // Never throws: a failure is the row's status.
  std::string row(std::uint64_t row);
  // The line of a row whose analysis ended as `tally` says.
  std::string lineOf(std::uint64_t row, const Tally& tally) const;

  const model::BooleanModel& model() const { return model_; }
  const Plan& plan() const { return plan_; }

 private:
  Tally analyse();
  void encodeOnce();
  std::uint64_t firstBlockAtLeast();

  model::BooleanModel model_;
  // The trap-space clauses of model_ without the rows' holds, written at the
  // first row that may list trap spaces and taken by every row after it.
  trapspaces::Encoding encoding_;
  bool encodingTried_ = false;
  // By node: the nodes its function reads in the model without the holds
  // (trap-space screens with phenotype columns only).
  std::vector<std::vector<std::size_t>> regulators_;
  Plan plan_;
  NetworkOf networkOf_;
  std::uint64_t rows_ = 1;
};

// A share in [0, 1] as a row writes it: four decimals, "0.2500".
std::string shareText(std::uint64_t part, std::uint64_t whole);

// Rows [first, end) of shard `index` (1-based) of `count`: contiguous and
// in order, so that the shards in order are the whole screen.
struct RowRange {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
};
RowRange shardRange(std::uint64_t rows, std::uint64_t index, std::uint64_t count);

// The row number that a line of a screen's output begins with; false for a
// line that begins otherwise (the header among them).
bool rowNumberOf(const std::string& line, std::uint64_t& row);

// Puts the rows of screen outputs (or parts of them) together: one header,
// every row once in row order. `texts` are whole files with their names.
// False with the reason when headers differ, a line is no row, a row comes
// twice with different text, or a row is missing before the last one.
struct MergeInput {
  std::string name;
  std::string text;
};
bool mergeOutputs(const std::vector<MergeInput>& inputs, std::string& merged, std::string& problem);

}  // namespace screen
