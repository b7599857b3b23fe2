// Strongly connected components by Tarjan's algorithm, iterative: an
// explicit stack of (vertex, next edge) instead of recursion, so that a path
// of a million vertices costs memory, not stack. `Gatekit info` counts the
// components of a model's interaction graph, `Gatekit stg` takes the
// terminal components of a state graph as its attractors, and the loop
// enumeration (loops.h) searches one component at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "digraph/digraph.h"

namespace digraph {

struct Components {
  std::vector<std::uint32_t> of;        // vertex -> its component
  std::vector<std::uint32_t> first{0};  // component c's vertices: members[first[c], first[c + 1])
  std::vector<std::uint32_t> members;   // each component's vertices ascending
  // A component with a cycle: more than one vertex, or one with an edge to itself.
  std::vector<bool> cyclic;

  std::size_t count() const { return first.size() - 1; }
  std::size_t size(std::size_t component) const { return first[component + 1] - first[component]; }
};

// Components are numbered in the order Tarjan's search completes them from
// the vertices in ascending order: a component comes after every component
// it has an edge to.
Components stronglyConnectedComponents(const Digraph& graph);

// The components that no edge leaves.
std::vector<bool> terminalComponents(const Digraph& graph, const Components& components);

// One search of Tarjan's algorithm at a time over the vertices that a region
// allows, with state kept between searches, so that a search from a root
// costs what it reaches and not the whole graph (the loop enumeration runs
// one per start vertex).
class ComponentSearch {
 public:
  explicit ComponentSearch(const Digraph& graph)
      : graph_(graph),
        seen_(graph.vertexCount(), 0),
        index_(graph.vertexCount()),
        low_(graph.vertexCount()),
        onStack_(graph.vertexCount(), false) {}

  // Later searches see only the vertices v with region[v] == label and
  // v >= lowest; a null region allows every vertex from `lowest` on.
  void restrict(const std::vector<std::uint32_t>* region, std::uint32_t label, std::uint32_t lowest) {
    region_ = region;
    label_ = label;
    lowest_ = lowest;
  }
  bool allows(std::uint32_t vertex) const {
    return vertex >= lowest_ && (region_ == nullptr || (*region_)[vertex] == label_);
  }
  // Makes every vertex unvisited again, in constant time.
  void newRound() {
    if (++round_ == 0) {  // wrapped around: start the stamps afresh
      std::fill(seen_.begin(), seen_.end(), 0);
      round_ = 1;
    }
    counter_ = 0;
  }
  // The edges looked at so far, over all searches.
  std::uint64_t steps() const { return steps_; }

  // Searches from `root` (when it is allowed and not yet visited in this
  // round) and calls onComponent(begin, end) with the vertices of each
  // component completed, in the order of completion; the root's comes last.
  template <typename OnComponent>
  void visit(std::uint32_t root, OnComponent&& onComponent) {
    if (!allows(root) || seen_[root] == round_) return;
    enter(root);
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      const std::uint32_t v = frame.vertex;
      if (frame.edge < graph_.first[v + 1]) {
        const std::uint32_t w = graph_.heads[frame.edge++];
        ++steps_;
        if (!allows(w)) continue;
        if (seen_[w] != round_)
          enter(w);  // invalidates `frame`
        else if (onStack_[w] && index_[w] < low_[v])
          low_[v] = index_[w];
        continue;
      }
      frames_.pop_back();
      if (low_[v] == index_[v]) {
        // v is the root of a component: the stack down to v holds it.
        std::size_t begin = stack_.size();
        do onStack_[stack_[--begin]] = false;
        while (stack_[begin] != v);
        onComponent(stack_.data() + begin, stack_.data() + stack_.size());
        stack_.resize(begin);
      }
      if (!frames_.empty() && low_[v] < low_[frames_.back().vertex]) low_[frames_.back().vertex] = low_[v];
    }
  }

 private:
  struct Frame {
    std::uint32_t vertex;
    std::uint32_t edge;  // the next edge to look at
  };
  void enter(std::uint32_t vertex) {
    seen_[vertex] = round_;
    index_[vertex] = low_[vertex] = counter_++;
    onStack_[vertex] = true;
    stack_.push_back(vertex);
    frames_.push_back({vertex, graph_.first[vertex]});
  }

  const Digraph& graph_;
  const std::vector<std::uint32_t>* region_ = nullptr;
  std::uint32_t label_ = 0;
  std::uint32_t lowest_ = 0;
  std::uint32_t round_ = 1;
  std::uint32_t counter_ = 0;
  std::uint64_t steps_ = 0;
  std::vector<std::uint32_t> seen_;  // vertex -> the round that visited it last
  std::vector<std::uint32_t> index_;
  std::vector<std::uint32_t> low_;
  std::vector<bool> onStack_;
  std::vector<std::uint32_t> stack_;
  std::vector<Frame> frames_;
};

}  // namespace digraph
