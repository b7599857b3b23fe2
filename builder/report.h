// The edge-list report: node and edge counts, one line per edge (source,
// target, sign), and the three named sections.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "tree/lists.h"

struct bNode;
class TextSink;

// The edges of one function: its literals with names longer than one
// character. A one-character literal (a constant) is never an edge, at the
// root or below it, so the count always equals the edge lines written.
std::int32_t CountEdges(const bNode* root);

// Writes the edge lines of one function, each begun (not ended) by a line end:
// source, blank, target, blank, 1 or -1.
void PrintEdges(std::ostream& out, const bNode* root, std::int32_t NodeId);
void PrintEdges(TextSink& out, const bNode* root, std::int32_t NodeId);

// One edge line, begun by its line end.
void writeEdgeLine(TextSink& out, std::int32_t source, std::int32_t target, bool negative);

// The same for the many edges of one target, whose number is written out once.
struct EdgeTarget {
  explicit EdgeTarget(std::int32_t target);
  char text[16];  // a blank and the target's number
  std::size_t size;
};
void writeEdgeLine(TextSink& out, std::int32_t source, const EdgeTarget& target, bool negative);

// The whole report over `nodes` nodes; `NumEdges` is the sum of CountEdges
// over all functions, and `edgesOf` writes the edge lines of the node with the
// given index as PrintEdges does (nothing for a node without inputs).
using EdgeWriter = std::function<void(TextSink& out, std::size_t index)>;
void writeReport(TextSink& out, std::size_t nodes, std::int64_t NumEdges,
                 std::int32_t nitial_n_nodes, const std::vector<bool>& Negatives,
                 const EdgeWriter& edgesOf);
