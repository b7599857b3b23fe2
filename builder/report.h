// The edge-list report: node and edge counts, one line per edge (source,
// target, sign), and the three named sections. The assembly counts each
// function's edges with CountEdges once it has packed the function, and
// writes the edge lines with PrintEdges as the driver writes the report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tree/packed.h"

namespace runtime {
class TextSink;
}

namespace gatewright {

// An edge is a literal whose name is longer than one character: a
// one-character literal (a constant) reads no node, at the root or below it,
// so the edge count always equals the edge lines written. A numbered literal
// (x12, or the provisional name of a created node) has two characters or more.
inline bool isEdge(const filters::PackedNode& literal) { return literal.numbered || literal.name.size() > 1; }

// The edges of packed tree `tree` of `store`.
std::int32_t CountEdges(const filters::PackedTrees& store, std::size_t tree);

// The target of an edge line, whose number is written out once for the many
// edges of one node: a blank and the number.
struct EdgeTarget {
  explicit EdgeTarget(std::int32_t target);
  char text[16];
  std::size_t size;
};

// One edge line, begun (not ended) by its line end: source, blank, target,
// blank, 1 or -1.
void writeEdgeLine(runtime::TextSink& out, std::int32_t source, const EdgeTarget& target, bool negative);

// Writes the edge lines of packed tree `tree` of `store`, the function of node
// `NodeId`, its literals left to right. Each edge literal is first passed to
// `complete(reader, literal)`, which gives the node it reads and may change
// its name and flag.
template <typename Complete>
void PrintEdges(runtime::TextSink& out, filters::PackedTrees& store, std::size_t tree, std::int32_t NodeId,
                Complete&& complete) {
  const EdgeTarget target(NodeId);
  filters::PackedTrees::Reader reader = store.read(tree);
  filters::PackedNode literal;
  while (reader.next(literal)) {
    if (literal.kind != filters::VAR || !isEdge(literal)) continue;
    const std::int32_t source = complete(reader, literal);
    writeEdgeLine(out, source, target, literal.nega);
  }
}

// The whole report over `nodes` nodes; `NumEdges` is the sum of CountEdges
// over all functions, and `edgesOf` writes the edge lines of the node with the
// given index as PrintEdges does (nothing for a node without inputs).
using EdgeWriter = std::function<void(runtime::TextSink& out, std::size_t index)>;
void writeReport(runtime::TextSink& out, std::size_t nodes, std::int64_t NumEdges,
                 std::int32_t nitial_n_nodes, const std::vector<bool>& Negatives, const EdgeWriter& edgesOf);

}  // namespace gatewright
