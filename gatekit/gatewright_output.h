// Reads what Gatewright writes, its edge-list report and its tree log, into
// one AND-NOT network, and checks that the two belong together. Used by
// `Gatekit export`, and by other Gatekit commands that read Gatewright's
// results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "gatekit/model_reader.h"

struct ReportEdge {
  std::uint32_t source;  // node number, 1-based
  std::uint32_t target;  // node number, 1-based
  bool inhibits;         // sign -1: the target reads the complement
};

// The report as written: counts, edge lines and the named sections.
struct GatewrightReport {
  std::size_t nodeCount = 0;
  std::vector<ReportEdge> edges;     // in report order: by target, then literal order
  std::size_t initialCount = 0;      // the number of functions Gatewright read
  std::vector<bool> inverted;        // node index -> listed under INVERTED_NODES_BN
};

// A literal of a final function: it reads the value that node `node` holds
// (0-based index), complemented or not. A literal named s<k> in the log reads
// node k just as x<k> does; the letter only tells that node k is inverted.
struct AndNotLiteral {
  std::uint32_t node;
  bool complemented;
};

// Every node's final function is the AND of its literals; a node without
// literals (the log line "0") is the empty AND, which holds true. Node i holds
// the complement of its original function when inverted[i] is set.
struct AndNotNetwork {
  std::size_t initialCount = 0;           // nodes [0, initialCount) are the input network's
  std::vector<bool> inverted;             // node index -> inverted
  std::vector<std::size_t> firstLiteral;  // node i's literals: [firstLiteral[i], firstLiteral[i+1])
  std::vector<AndNotLiteral> literals;
  // The appended nodes in an order where every node comes after the appended
  // nodes it reads, so that one pass in this order evaluates them all.
  std::vector<std::uint32_t> appendedOrder;

  std::size_t nodeCount() const { return inverted.size(); }
  const AndNotLiteral* literalsBegin(std::size_t node) const {
    return literals.data() + firstLiteral[node];
  }
  const AndNotLiteral* literalsEnd(std::size_t node) const {
    return literals.data() + firstLiteral[node + 1];
  }
};

[[nodiscard]] bool readGatewrightReport(std::istream& in, GatewrightReport& report,
                                        ReadFailure& failure);

// Reads the tree log of `report`'s run: one line per node, each a constant 0,
// a literal or an AND of literals, whose literals must match the report's edge
// lines and inverted nodes; appended nodes must not depend on themselves.
[[nodiscard]] bool readTreeLog(std::istream& in, const GatewrightReport& report,
                               AndNotNetwork& network, ReadFailure& failure);
