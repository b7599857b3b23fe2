// The whole graph's components: one ComponentSearch round from every vertex
// in ascending order, then each component's members gathered in ascending
// order by a counting sort on the component numbers.
#include "digraph/components.h"

namespace digraph {

// All visits share one round of the search, so a start vertex that an earlier visit reached is
// skipped and each vertex gets its number once.
Components stronglyConnectedComponents(const Digraph& graph) {
  const std::size_t n = graph.vertexCount();
  Components components;
  components.of.assign(n, 0);
  ComponentSearch search(graph);
  std::uint32_t count = 0;
  for (std::uint32_t v = 0; v < n; ++v)
    search.visit(v, [&](const std::uint32_t* begin, const std::uint32_t* end) {
      for (const std::uint32_t* member = begin; member != end; ++member) components.of[*member] = count;
      ++count;
    });
  components.first.assign(count + 1, 0);
  // Sizes are counted one slot up, so that the running sum turns them into start offsets: `of` =
  // {1, 0, 1} gives {0, 1, 2}, then {0, 1, 3}.
  for (const std::uint32_t c : components.of) ++components.first[c + 1];
  for (std::uint32_t c = 0; c < count; ++c) components.first[c + 1] += components.first[c];
  components.members.resize(n);
  // A copy of the starts serves as write cursors, since `first` must keep its offsets.
  std::vector<std::uint32_t> next(components.first.begin(), components.first.end() - 1);
  for (std::uint32_t v = 0; v < n; ++v) components.members[next[components.of[v]]++] = v;
  components.cyclic.assign(count, false);
  for (std::uint32_t c = 0; c < count; ++c) components.cyclic[c] = components.size(c) > 1;
  // Size alone misses a single vertex with an edge to itself.
  for (std::uint32_t v = 0; v < n; ++v)
    for (std::uint32_t k = graph.first[v]; k < graph.first[v + 1]; ++k)
      if (graph.heads[k] == v) components.cyclic[components.of[v]] = true;
  return components;
}

// An edge into another component clears its source's mark; an isolated vertex stays terminal.
std::vector<bool> terminalComponents(const Digraph& graph, const Components& components) {
  std::vector<bool> terminal(components.count(), true);
  for (std::uint32_t v = 0; v < graph.vertexCount(); ++v)
    for (std::uint32_t k = graph.first[v]; k < graph.first[v + 1]; ++k)
      if (components.of[graph.heads[k]] != components.of[v]) terminal[components.of[v]] = false;
  return terminal;
}

}  // namespace digraph
