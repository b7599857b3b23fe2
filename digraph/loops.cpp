// Johnson's enumeration, iterative: in a strongly connected set, the paths
// from its smallest vertex s back to s, with his blocking rule, which keeps
// the work between two loops found linear in the set; then the same in each
// strongly connected set that the rest falls into without s (found by a
// ComponentSearch restricted to it). Every loop is found once, in the set
// whose smallest vertex is its own smallest. A frame
// of the explicit stack carries the signs that the path from s can have so
// far, as two bits: even and odd. Self-loops need no search: they are all
// counted first, so that a count cut short still holds every one of them.
#include "digraph/loops.h"

#include <algorithm>
#include <numeric>

namespace digraph {

namespace {

constexpr std::uint8_t kEven = 1, kOdd = 2;

// The signs that a path with signs `path` can have after an edge of `sign`.
std::uint8_t extended(std::uint8_t path, std::uint8_t sign) {
  if (sign == kDualEdge) return path == 0 ? 0 : kEven | kOdd;
  if (sign == kNegativeEdge) return static_cast<std::uint8_t>(((path & kEven) << 1) | ((path & kOdd) >> 1));
  return path;
}

// Union-find with the parity of each vertex against its root: a component is
// balanced when its vertices split in two sides, positive edges within a
// side and negative ones across, which holds exactly when it has no negative
// closed walk, hence no negative loop.
class Parities {
 public:
  explicit Parities(std::size_t n) : parent_(n), parity_(n, 0) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  // Joins u and v with `odd` between them; false when that contradicts what
  // is known.
  bool join(std::uint32_t u, std::uint32_t v, bool odd) {
    const std::uint32_t ru = find(u), rv = find(v);
    const bool between = (parity_[u] ^ parity_[v] ^ odd) != 0;
    if (ru == rv) return !between;
    parent_[ru] = rv;
    parity_[ru] = between;
    return true;
  }

 private:
  // The root of v, with the path halved and parity_[v] made v's against it.
  std::uint32_t find(std::uint32_t v) {
    // Two passes: find the root, then point every vertex on the way at it.
    std::uint32_t root = v;
    std::uint8_t total = 0;
    while (parent_[root] != root) {
      total ^= parity_[root];
      root = parent_[root];
    }
    while (parent_[v] != root) {
      const std::uint32_t next = parent_[v];
      const std::uint8_t own = parity_[v];
      parent_[v] = root;
      parity_[v] = total;
      total ^= own;
      v = next;
    }
    return root;
  }

  std::vector<std::uint32_t> parent_;
  std::vector<std::uint8_t> parity_;  // against the parent
};

class Enumeration {
 public:
  Enumeration(const Digraph& graph, const std::vector<std::uint8_t>& signs, const Components& components,
              const LoopLimits& limits, LoopCount& count)
      : graph_(graph),
        signs_(signs),
        components_(components),
        limits_(limits),
        count_(count),
        search_(graph),
        inside_(graph.vertexCount(), 0),
        blocked_(graph.vertexCount(), false),
        blockers_(graph.vertexCount()) {}

  // Every loop of component c through more than one vertex; false when a
  // limit stopped the enumeration.
  bool component(std::uint32_t c) {
    sets_.clear();
    sets_.emplace_back(components_.members.begin() + components_.first[c],
                       components_.members.begin() + components_.first[c + 1]);
    while (!sets_.empty()) {
      if (outOfSteps()) return false;
      // A strongly connected set, ascending: the loops through its smallest
      // vertex s, then the sets that the rest falls into without s.
      const std::vector<std::uint32_t> set = std::move(sets_.back());
      sets_.pop_back();
      const std::uint32_t s = set.front();
      if (++stamp_ == 0) {  // wrapped around: start the stamps afresh
        std::fill(inside_.begin(), inside_.end(), 0);
        stamp_ = 1;
      }
      for (const std::uint32_t v : set) inside_[v] = stamp_;
      const bool stopped = !fromStart(s);
      for (const std::uint32_t v : set) {
        blocked_[v] = false;
        blockers_[v].clear();
      }
      if (stopped) return false;
      search_.restrict(&inside_, stamp_, s + 1);
      search_.newRound();
      for (std::size_t k = 1; k < set.size(); ++k)
        search_.visit(set[k], [&](const std::uint32_t* begin, const std::uint32_t* end) {
          if (end - begin < 2) return;
          sets_.emplace_back(begin, end);
          std::sort(sets_.back().begin(), sets_.back().end());
        });
    }
    return true;
  }

 private:
  struct Frame {
    std::uint32_t vertex;
    std::uint32_t edge;  // the next edge to look at
    std::uint8_t path;   // the signs the path from s to vertex can have
    bool found;          // a loop was found through the path to vertex
  };

  bool outOfSteps() const { return steps_ + search_.steps() >= limits_.steps; }

  // The loops through s in the set stamped inside_; false when a limit was
  // reached.
  bool fromStart(std::uint32_t s) {
    blocked_[s] = true;
    frames_.push_back({s, graph_.first[s], kEven, false});
    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      const std::uint32_t v = frame.vertex;
      if (frame.edge < graph_.first[v + 1]) {
        const std::uint32_t k = frame.edge++;
        const std::uint32_t w = graph_.heads[k];
        if (++steps_ % 1024 == 0 && outOfSteps()) {
          frames_.clear();
          return false;
        }
        if (inside_[w] != stamp_) continue;
        const std::uint8_t path = extended(frame.path, signs_[k]);
        if (w == s && v == s) continue;  // a self-loop, counted before
        if (w == s) {
          frame.found = true;
          ++count_.loops;
          count_.positive += (path & kEven) != 0 ? 1 : 0;
          count_.negative += (path & kOdd) != 0 ? 1 : 0;
          if (count_.loops >= limits_.loops) {
            count_.stoppedAtLoops = true;
            frames_.clear();
            return false;
          }
        } else if (!blocked_[w]) {
          blocked_[w] = true;
          frames_.push_back({w, graph_.first[w], path, false});  // invalidates `frame`
        }
        continue;
      }
      const bool found = frame.found;
      frames_.pop_back();
      if (found) {
        unblock(v);
      } else {
        // v stays blocked until one of the vertices it leads to is unblocked.
        for (std::uint32_t e = graph_.first[v]; e < graph_.first[v + 1]; ++e)
          if (inside_[graph_.heads[e]] == stamp_) blockers_[graph_.heads[e]].push_back(v);
        steps_ += graph_.first[v + 1] - graph_.first[v];
      }
      if (!frames_.empty()) frames_.back().found = frames_.back().found || found;
    }
    return true;
  }

  void unblock(std::uint32_t u) {
    blocked_[u] = false;
    pending_.push_back(u);
    while (!pending_.empty()) {
      const std::uint32_t x = pending_.back();
      pending_.pop_back();
      steps_ += blockers_[x].size();
      for (const std::uint32_t y : blockers_[x])
        if (blocked_[y]) {
          blocked_[y] = false;
          pending_.push_back(y);
        }
      blockers_[x].clear();
    }
  }

  const Digraph& graph_;
  const std::vector<std::uint8_t>& signs_;
  const Components& components_;
  const LoopLimits& limits_;
  LoopCount& count_;
  ComponentSearch search_;
  std::uint64_t steps_ = 0;
  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> inside_;             // vertex -> the stamp of the last set searched that held it
  std::vector<std::vector<std::uint32_t>> sets_;  // strongly connected sets still to search, disjoint
  std::vector<bool> blocked_;
  std::vector<std::vector<std::uint32_t>> blockers_;  // Johnson's B: vertices to unblock with this one
  std::vector<Frame> frames_;
  std::vector<std::uint32_t> pending_;
};

}  // namespace

LoopCount countLoops(const Digraph& graph, const std::vector<std::uint8_t>& signs,
                     const Components& components, const LoopLimits& limits) {
  LoopCount count;
  // What the signs inside the cyclic components decide exactly. An edge
  // inside a component lies on a loop, so a dual edge there gives a loop of
  // either sign; a balanced cyclic component has loops, all positive.
  Parities parities(graph.vertexCount());
  std::vector<bool> balanced(components.count(), true);
  bool positive = false;
  for (std::uint32_t v = 0; v < graph.vertexCount(); ++v) {
    const std::uint32_t c = components.of[v];
    for (std::uint32_t k = graph.first[v]; k < graph.first[v + 1]; ++k) {
      const std::uint32_t w = graph.heads[k];
      if (components.of[w] != c) continue;
      if (signs[k] == kDualEdge) positive = true;
      if (signs[k] == kDualEdge || !parities.join(v, w, signs[k] == kNegativeEdge)) balanced[c] = false;
    }
  }
  for (std::uint32_t c = 0; c < components.count(); ++c) {
    if (!components.cyclic[c]) continue;
    if (balanced[c]) positive = true;
    if (!balanced[c]) count.negativeExists = Existence::Yes;
  }

  // The self-loops, all of them, then the longer loops component by component.
  for (std::uint32_t v = 0; v < graph.vertexCount(); ++v)
    for (std::uint32_t k = graph.first[v]; k < graph.first[v + 1]; ++k)
      if (graph.heads[k] == v) {
        ++count.loops;
        count.positive += (signs[k] & kPositiveEdge) != 0 ? 1 : 0;
        count.negative += (signs[k] & kNegativeEdge) != 0 ? 1 : 0;
      }
  std::vector<std::uint32_t> order;
  for (std::uint32_t c = 0; c < components.count(); ++c)
    if (components.size(c) > 1) order.push_back(c);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (components.size(a) != components.size(b)) return components.size(a) < components.size(b);
    return components.members[components.first[a]] < components.members[components.first[b]];
  });
  Enumeration enumeration(graph, signs, components, limits, count);
  count.complete = true;
  if (!order.empty() && count.loops >= limits.loops) {
    count.complete = false;
    count.stoppedAtLoops = true;
  }
  for (const std::uint32_t c : order)
    if (!count.complete || !enumeration.component(c)) {
      count.complete = false;
      break;
    }
  if (positive || count.positive > 0)
    count.positiveExists = Existence::Yes;
  else
    count.positiveExists = count.complete ? Existence::No : Existence::Unknown;
  return count;
}

}  // namespace digraph
