// The one reader of Gatewright's edge-list report, used by `Gatekit export`
// and `Gatekit check`. Both need the same report; they differ in how much of
// it they take on trust, so the reader has two strictnesses:
//
//   Strict (export): counts and node numbers are plain numbers of at most
//     2^31 - 1, every edge names nodes of the report, edges come in target
//     order, the edge lines run to the first empty line and must be as many
//     as announced.
//   Lenient (check): edge sources and targets may be any signed 32-bit
//     numbers, as Gatewright writes them for names that read no node; exactly
//     the announced number of edge lines is read; the file must end with a
//     line end.
//
// Each strictness keeps the messages its caller has always written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reading/read_failure.h"
#include "reading/text_file.h"

namespace results {

enum class Strictness { Strict, Lenient };

struct ReportEdge {
  std::int32_t source;  // node number, 1-based (lenient: any number the report shows)
  std::int32_t target;  // node number, 1-based (lenient: any number the report shows)
  bool inhibits;        // sign -1: the target reads the complement
};

// The report as written: counts, edge lines and the named sections.
struct GatewrightReport {
  std::string file;  // the file it was read from, for messages about it
  std::size_t nodeCount = 0;
  std::vector<ReportEdge> edges;  // in report order: edge line i is report line 3 + i
  std::size_t initialCount = 0;   // the number of functions Gatewright read
  std::vector<bool> inverted;     // node index -> listed under INVERTED_NODES_BN
};

// Reads the whole report in `file`. On failure returns false with `failure`
// set (in `file`); `report` then holds a partial read.
[[nodiscard]] bool readGatewrightReport(const reading::TextFile& file, Strictness strictness,
                                        GatewrightReport& report, reading::ReadFailure& failure);

}  // namespace results
