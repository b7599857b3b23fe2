// The rows of an attractor listing and its summary, as `Gatekit attractors`
// and `Gatekit reach` write them (gatekit/commands/attractors.cpp and
// reach.cpp): the header of attractor, size and the node names (or the
// columns --nodes chose, with count), each attractor's rows numbered from 1,
// and the summary that groups them by size. Under --count no row is written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "attractors/attractors.h"
#include "gatekit/analysis.h"
#include "gatekit/projection.h"
#include "gatekit/tsv.h"
#include "model/model.h"

namespace gatekit {

class AttractorRows {
 public:
  // Writes the header into `sink`, unless `count`; `nodes` are the columns
  // --nodes chose (empty: every node). The model and the nodes outlive it.
  AttractorRows(RowSink& sink, const model::BooleanModel& model, const std::vector<std::size_t>& nodes,
                bool count);
  AttractorRows(const AttractorRows&) = delete;
  AttractorRows& operator=(const AttractorRows&) = delete;

  // The next attractor's rows: its states, or its enclosing subspace when
  // it has too many. Under --nodes its rows that agree on the chosen nodes
  // are one, and they go out at once: rows of two attractors never merge.
  void write(const attractors::Attractor& attractor);
  std::size_t written() const { return written_; }

 private:
  RowSink& sink_;
  const std::vector<std::size_t>& nodes_;
  bool count_;
  std::size_t written_ = 0;
  std::vector<char> values_;  // one row's node values
  ProjectedRows projected_;
};

// The end of a listing of `result`'s attractors: the summary ("2 attractors
// (1 steady state, 1 cycle of 5) in 0.01 s", then a line for each attractor
// outside every minimal trap space, after `prefix`), and status 5 with its
// message where the search stopped at a resource limit. A stop by a signal
// is the command's to word.
AnalysisEnd attractorListingEnd(const attractors::Result& result, const attractors::Settings& settings,
                                const char* prefix);

}  // namespace gatekit
