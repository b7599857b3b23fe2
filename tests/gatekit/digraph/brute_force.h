// The plain references of the graph tests, also used by the summary's:
// reachability by transitive closure and every simple cycle of a small
// signed graph listed by a depth-first search from its smallest vertex,
// with the signs it can take.
#pragma once

#include <cstdint>
#include <vector>

#include "digraph/digraph.h"
#include "digraph/loops.h"

namespace digraph_testing {

using digraph::Digraph;

struct SignedGraph {
  Digraph graph;
  std::vector<std::uint8_t> signs;  // per edge: digraph::kPositiveEdge, kNegativeEdge or kDualEdge
};

// reach[u][v]: a path of at least one edge from u to v.
inline std::vector<std::vector<bool>> closure(const Digraph& graph) {
  const std::size_t n = graph.vertexCount();
  std::vector<std::vector<bool>> reach(n, std::vector<bool>(n, false));
  for (std::uint32_t v = 0; v < n; ++v)
    for (std::uint32_t k = graph.first[v]; k < graph.first[v + 1]; ++k) reach[v][graph.heads[k]] = true;
  for (std::size_t m = 0; m < n; ++m)
    for (std::size_t u = 0; u < n; ++u)
      for (std::size_t v = 0; v < n; ++v)
        if (reach[u][m] && reach[m][v]) reach[u][v] = true;
  return reach;
}

struct CycleCount {
  std::uint64_t all = 0, positive = 0, negative = 0;
};

// Every simple cycle once, from its smallest vertex s, through vertices
// above s only; `odd`/`even` say which signs the path so far can take.
inline void cyclesFrom(const SignedGraph& g, std::uint32_t s, std::uint32_t v, bool even, bool odd,
                       std::vector<bool>& onPath, CycleCount& count) {
  for (std::uint32_t k = g.graph.first[v]; k < g.graph.first[v + 1]; ++k) {
    const std::uint32_t w = g.graph.heads[k];
    const std::uint8_t sign = g.signs[k];
    const bool nextEven =
        ((sign & digraph::kPositiveEdge) && even) || ((sign & digraph::kNegativeEdge) && odd);
    const bool nextOdd =
        ((sign & digraph::kPositiveEdge) && odd) || ((sign & digraph::kNegativeEdge) && even);
    if (w == s) {
      ++count.all;
      count.positive += nextEven ? 1 : 0;
      count.negative += nextOdd ? 1 : 0;
    } else if (w > s && !onPath[w]) {
      onPath[w] = true;
      cyclesFrom(g, s, w, nextEven, nextOdd, onPath,
                 count);  // as deep as the graph has vertices: small graphs only
      onPath[w] = false;
    }
  }
}

inline CycleCount allCycles(const SignedGraph& g) {
  CycleCount count;
  std::vector<bool> onPath(g.graph.vertexCount(), false);
  for (std::uint32_t s = 0; s < g.graph.vertexCount(); ++s) cyclesFrom(g, s, s, true, false, onPath, count);
  return count;
}

}  // namespace digraph_testing
