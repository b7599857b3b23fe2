// A directed graph in compressed rows: the edges of vertex v are
// [first[v], first[v + 1]) of `heads`, each the vertex the edge leads to.
// The interaction graph of a model and the state transition graph of a small
// one are built in this form, and components.h and loops.h walk it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace digraph {

struct Digraph {
  std::vector<std::uint32_t> first{0};  // vertexCount() + 1 offsets into heads
  std::vector<std::uint32_t> heads;

  std::size_t vertexCount() const { return first.size() - 1; }
  std::size_t edgeCount() const { return heads.size(); }
  // Appends the next vertex, with edges to `begin`..`end`.
  template <typename Iterator>
  void addVertex(Iterator begin, Iterator end) {
    heads.insert(heads.end(), begin, end);
    first.push_back(static_cast<std::uint32_t>(heads.size()));
  }
};

}  // namespace digraph
