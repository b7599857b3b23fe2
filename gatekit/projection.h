// The columns that --nodes chooses and the merging of the rows they make
// equal. The fixpoints, trapspaces and attractors commands write their rows
// through ProjectedRows when --nodes is given, each merged row with the
// number of rows it stands for in a last column, count; simulate writes the
// chosen columns of each step with writeProjectedHeader alone. The Python
// module's nodes= merges its rows through the same ProjectedRows, handing
// each merged row to a function instead of a RowSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gatekit/tsv.h"
#include "model/model.h"

namespace gatekit {

// Where rows that project equal may stand in a listing.
enum class Merging {
  None,      // nowhere: every node is chosen, so each row goes out at once
  Adjacent,  // next to each other: each group goes out when the next begins
  Whole,     // anywhere: the rows are held until the listing ends
};

// The merging a listing of `nodeCount` nodes needs for the chosen `columns`:
// a listing sorted with the first node most significant (`sorted`) keeps
// equal projections together when the chosen nodes are its first ones, in
// order.
Merging mergingOf(const std::vector<std::size_t>& columns, std::size_t nodeCount, bool sorted);

// The header: `leading` (the columns before the nodes', each followed by a
// tab, or empty), the chosen nodes' names, then count if `count`.
void writeProjectedHeader(const model::BooleanModel& model, const std::vector<std::size_t>& columns,
                          const char* leading, bool count, RowSink& sink);

class ProjectedRows {
 public:
  // Takes each merged row: its text (the leading columns, then the chosen
  // nodes' characters separated by tabs) and the number of rows it stands
  // for. False when no more rows are wanted.
  using Write = std::function<bool(const std::string& text, std::uint64_t count)>;

  // The rows go to `sink`, each followed by a tab and its count.
  ProjectedRows(RowSink& sink, const std::vector<std::size_t>& columns, Merging merging);
  ProjectedRows(Write write, const std::vector<std::size_t>& columns, Merging merging)
      : write_(std::move(write)), columns_(columns), merging_(merging) {}
  ProjectedRows(const ProjectedRows&) = delete;
  ProjectedRows& operator=(const ProjectedRows&) = delete;

  // One row of the listing: `leading` (its columns before the nodes', each
  // followed by a tab, or empty) and valueOf(node), the character of each
  // node. False once the stream has failed.
  template <typename ValueOf>
  bool add(const std::string& leading, const ValueOf& valueOf) {
    text_ = leading;
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      if (k != 0) text_ += '\t';
      text_ += valueOf(columns_[k]);
    }
    return take();
  }
  // Writes the rows still held, in the order of their first appearance,
  // and starts afresh. False when the stream has failed (or the Write
  // wants no more).
  bool finish();

 private:
  bool take();

  Write write_;
  const std::vector<std::size_t>& columns_;
  Merging merging_;
  std::string text_;  // the row being added
  // Adjacent: the group that is open, and its rows.
  std::string open_;
  std::uint64_t openCount_ = 0;
  // Whole: each projection's count, and the projections in order of first
  // appearance (the map's keys stay where they are).
  std::unordered_map<std::string, std::uint64_t> counts_;
  std::vector<const std::string*> order_;
};

}  // namespace gatekit
