// Iterative depth-first search with three states per node: not seen, on the
// path, ordered. A read of a node on the path closes a loop.
#include "results/dependency_order.h"

#include <utility>

namespace results {

bool orderDependencies(const Dependencies& dependencies, std::vector<std::uint32_t>& order,
                       std::vector<std::uint32_t>& loop) {
  enum : std::uint8_t { kNew, kOnPath, kOrdered };
  const std::size_t count = dependencies.nodeCount();
  std::vector<std::uint8_t> state(count, kNew);
  std::vector<std::pair<std::uint32_t, std::size_t>> path;  // node, its next read
  order.clear();
  order.reserve(count);
  loop.clear();
  for (std::size_t start = 0; start < count; ++start) {
    if (state[start] != kNew) continue;
    path.push_back({static_cast<std::uint32_t>(start), dependencies.begin[start]});
    state[start] = kOnPath;
    while (!path.empty()) {
      auto& [node, next] = path.back();
      if (next == dependencies.begin[node + 1]) {
        state[node] = kOrdered;
        order.push_back(node);
        path.pop_back();
        continue;
      }
      const std::uint32_t read = dependencies.reads[next++];
      if (state[read] == kOrdered) continue;
      if (state[read] == kOnPath) {
        std::size_t at = 0;
        while (path[at].first != read) ++at;
        for (; at < path.size(); ++at) loop.push_back(path[at].first);
        return false;
      }
      state[read] = kOnPath;
      path.push_back({read, dependencies.begin[read]});
    }
  }
  return true;
}

}  // namespace results
