// The one reader of Gatewright's tree log, read against its report (see
// results/report.h for the two strictnesses). Line k is the function that
// node k stores: the constant 0 (a node without inputs), a literal, or an AND
// of literals, whose literals must match the report's edge lines in order.
//
//   Strict (export): a literal is x<k> or s<k> (complemented with ~) of a
//     node of the report, s exactly for the nodes the report lists as
//     inverted; blanks and parentheses are free. A mismatch is a fault of
//     the log.
//   Lenient (check): a line is in the exact infix form Gatewright writes;
//     a name of one character, or one whose number names no node, is kept
//     as written (a free input), and only literals of more than one
//     character are edges. A mismatch with the edges is a fault of the
//     report.
//
// How to read the result: a literal x<j> or s<j> reads the stored value of
// node j; for an inverted node the stored value is the complement of the
// node's original value. A line "0" is an AND of no literals: its stored
// value is true. So the constant 1 is "0" unlisted, and the constant 0 is
// "0" listed as inverted (stored true, original false).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reading/read_failure.h"
#include "reading/text_file.h"
#include "results/and_not_network.h"
#include "results/dependency_order.h"
#include "results/report.h"

namespace results {

// What the log says about each node, as read against the report.
struct TreeLog {
  std::vector<bool> constant;  // node index -> the line is 0, a node without inputs
  // Appended node a (node index - initialCount) -> the appended nodes, in the
  // same numbering, that its line reads.
  Dependencies appendedReads;
  // Strict reading only: node i's literals are [firstLiteral[i], firstLiteral[i+1]).
  std::vector<std::size_t> firstLiteral;
  std::vector<AndNotLiteral> literals;
};

// Reads the whole tree log in `log` against `report`. On failure returns
// false with `failure` set (in the log, or for a lenient reading possibly in
// the report); `treeLog` then holds a partial read.
[[nodiscard]] bool readTreeLog(const reading::TextFile& log, const GatewrightReport& report,
                               Strictness strictness, TreeLog& treeLog, reading::ReadFailure& failure);

// Export's reading: the log read strictly against `report`, its appended
// nodes ordered; appended nodes that read each other in a loop are a fault
// of the log.
[[nodiscard]] bool readAndNotNetwork(const reading::TextFile& log, const GatewrightReport& report,
                                     AndNotNetwork& network, reading::ReadFailure& failure);

}  // namespace results
