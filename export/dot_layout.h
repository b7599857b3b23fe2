// The Graphviz settings of both pictures that `Gatekit export --format dot`
// draws (the AND-NOT network and the model's interactions): compact
// spacing, small arrowheads and the edges drawn under the nodes, so that a
// picture of a hundred nodes stays readable. Past kDotDetailedEdges edges,
// dot's own search for a layout grows faster than the graph: straight edges
// and a bounded search keep every corpus model within seconds.
#pragma once

#include <cstddef>
#include <string>

namespace exporting {

inline constexpr std::size_t kDotDetailedEdges = 400;

// The graph, node and edge attribute lines for a picture of `nodes` nodes
// and `edges` edges, each line indented by two blanks.
std::string dotLayout(std::size_t nodes, std::size_t edges);

}  // namespace exporting
