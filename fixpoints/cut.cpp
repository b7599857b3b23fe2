#include "fixpoints/cut.h"

#include <algorithm>
#include <numeric>
#include <queue>
#include <utility>

namespace fixpoints {

namespace {

// Readers of each node, one entry per literal: the edges in the direction of
// evaluation.
struct Readers {
  explicit Readers(const Network& network) : first(network.nodeCount() + 1, 0) {
    const std::size_t nodes = network.nodeCount();
    for (const Literal& lit : network.literals) ++first[lit.node + 1];
    for (std::size_t node = 0; node < nodes; ++node) first[node + 1] += first[node];
    list.resize(network.literals.size());
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t node = 0; node < nodes; ++node)
      for (const Literal* lit = network.literalsBegin(node); lit != network.literalsEnd(node); ++lit)
        list[next[lit->node]++] = static_cast<std::uint32_t>(node);
  }
  std::vector<std::size_t> first;
  std::vector<std::uint32_t> list;
};

// A node whose AND has a literal that is false in every steady state stores
// false; one whose literals are all true stores true.
std::vector<signed char> constants(const Network& network, const Readers& readers) {
  const std::size_t nodes = network.nodeCount();
  std::vector<signed char> constant(nodes, -1);
  std::vector<std::size_t> open(nodes);  // literals not yet known to be true
  std::vector<std::uint32_t> settled;
  std::vector<std::size_t> seen(nodes, 0);  // reader -> 1 + the node it was last updated for
  for (std::size_t node = 0; node < nodes; ++node) {
    open[node] = static_cast<std::size_t>(network.literalsEnd(node) - network.literalsBegin(node));
    if (open[node] == 0) {
      constant[node] = 1;
      settled.push_back(static_cast<std::uint32_t>(node));
    }
  }
  while (!settled.empty()) {
    const std::uint32_t node = settled.back();
    settled.pop_back();
    for (std::size_t r = readers.first[node]; r < readers.first[node + 1]; ++r) {
      const std::uint32_t reader = readers.list[r];
      if (constant[reader] >= 0 || seen[reader] == node + std::size_t{1}) continue;
      seen[reader] = node + std::size_t{1};
      // Every literal of the reader that reads `node` is now known.
      for (const Literal* lit = network.literalsBegin(reader); lit != network.literalsEnd(reader); ++lit) {
        if (lit->node != node) continue;
        if ((constant[node] != 0) == lit->complemented) {
          constant[reader] = 0;
          break;
        }
        if (--open[reader] == 0) {
          constant[reader] = 1;
          break;
        }
      }
      if (constant[reader] >= 0) settled.push_back(reader);
    }
  }
  return constant;
}

// The graph of the nodes that vary, reduced step by step. Lists keep removed
// nodes and repeated edges until a node is looked at, which compacts them.
class CutSearch {
 public:
  CutSearch(const Network& network, const std::vector<signed char>& constant)
      : in_(network.nodeCount()), out_(network.nodeCount()), state_(network.nodeCount(), kLive) {
    for (std::uint32_t node = 0; node < network.nodeCount(); ++node) {
      if (constant[node] >= 0) {
        state_[node] = kGone;
        continue;
      }
      for (const Literal* lit = network.literalsBegin(node); lit != network.literalsEnd(node); ++lit) {
        if (constant[lit->node] >= 0) continue;
        in_[node].push_back(lit->node);
        out_[lit->node].push_back(node);
      }
    }
  }

  // Marks the cut in `cut`; false once it grows past `maxCut` (when not 0).
  bool run(std::vector<char>& cut, std::size_t maxCut) {
    std::size_t cutSize = 0;
    for (std::uint32_t node = 0; node < state_.size(); ++node) pending_.push_back(node);
    while (true) {
      while (!pending_.empty()) {
        const std::uint32_t node = pending_.back();
        pending_.pop_back();
        if (state_[node] != kLive) continue;
        // A node with long lists waits for the ranking, which looks at it
        // once it matters: compacting it at every change would cost its
        // degree each time.
        if (in_[node].size() + out_[node].size() > kShortLists) {
          ranked_.push({std::uint64_t{in_[node].size()} * out_[node].size(), node});
          continue;
        }
        if (reduce(node) == kCut && maxCut != 0 && ++cutSize > maxCut) return false;
      }
      // No reduction is known to apply: cut the node with the highest score.
      bool picked = false;
      while (!ranked_.empty() && !picked) {
        const auto [score, node] = ranked_.top();
        ranked_.pop();
        if (state_[node] != kLive) continue;
        const char state = reduce(node, score);
        if (state == kLive) continue;  // ranked again with its true score
        picked = true;
        if (state == kCut && maxCut != 0 && ++cutSize > maxCut) return false;
      }
      if (!picked) break;
    }
    for (std::uint32_t node = 0; node < state_.size(); ++node) cut[node] = state_[node] == kCut;
    return true;
  }

 private:
  static constexpr char kLive = 0, kGone = 1, kCut = 2;
  static constexpr std::size_t kShortLists = 64;

  // Drops removed nodes and repeats from a list; reports whether `self` was in it.
  bool compact(std::vector<std::uint32_t>& list, std::uint32_t self) {
    bool loop = false;
    std::size_t kept = 0;
    for (const std::uint32_t node : list) {
      if (state_[node] != kLive) continue;
      if (node == self) {
        loop = true;
        continue;
      }
      list[kept++] = node;
    }
    list.resize(kept);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return loop;
  }

  void remove(std::uint32_t node, char state) {
    state_[node] = state;
    for (const std::uint32_t other : in_[node])
      if (state_[other] == kLive) pending_.push_back(other);
    for (const std::uint32_t other : out_[node])
      if (state_[other] == kLive) pending_.push_back(other);
    std::vector<std::uint32_t>().swap(in_[node]);
    std::vector<std::uint32_t>().swap(out_[node]);
  }

  // Applies the first reduction that fits `node` and returns its new state.
  // When none fits, the node is ranked by in-degree times out-degree; if
  // that equals `cutAt`, the node is cut instead.
  char reduce(std::uint32_t node, std::uint64_t cutAt = 0) {
    const bool loop = compact(in_[node], node) | compact(out_[node], node);
    if (loop) {
      remove(node, kCut);
      return kCut;
    }
    std::vector<std::uint32_t>& in = in_[node];
    std::vector<std::uint32_t>& out = out_[node];
    if (in.empty() || out.empty()) {
      remove(node, kGone);
      return kGone;
    }
    if (in.size() == 1 || out.size() == 1) {
      // Every cycle through the node passes its only input (or only reader):
      // join the inputs to the readers directly.
      for (const std::uint32_t from : in)
        for (const std::uint32_t to : out) {
          out_[from].push_back(to);
          in_[to].push_back(from);
        }
      remove(node, kGone);
      return kGone;
    }
    const std::uint64_t score = std::uint64_t{in.size()} * out.size();
    if (score == cutAt) {
      remove(node, kCut);
      return kCut;
    }
    ranked_.push({score, node});
    return kLive;
  }

  std::vector<std::vector<std::uint32_t>> in_, out_;
  std::vector<char> state_;
  std::vector<std::uint32_t> pending_;
  std::priority_queue<std::pair<std::uint64_t, std::uint32_t>> ranked_;
};

}  // namespace

void placeTogether(std::vector<std::uint32_t>& cutNodes,
                   const std::vector<std::vector<std::uint32_t>>& edges) {
  const std::size_t variables = cutNodes.size();
  std::vector<double> place(variables), sum(variables), count(variables);
  for (std::size_t v = 0; v < variables; ++v) place[v] = static_cast<double>(v);
  std::vector<std::uint32_t> order(variables), best;
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  const auto span = [&]() {
    double total = 0;
    for (const auto& edge : edges) {
      if (edge.empty()) continue;
      double low = place[edge[0]], high = low;
      for (const std::uint32_t v : edge) {
        low = std::min(low, place[v]);
        high = std::max(high, place[v]);
      }
      total += high - low;
    }
    return total;
  };
  double bestSpan = span();
  best = order;
  for (int round = 0; round < 100; ++round) {
    std::fill(sum.begin(), sum.end(), 0.0);
    std::fill(count.begin(), count.end(), 0.0);
    for (const auto& edge : edges) {
      if (edge.empty()) continue;
      double centre = 0;
      for (const std::uint32_t v : edge) centre += place[v];
      centre /= static_cast<double>(edge.size());
      for (const std::uint32_t v : edge) {
        sum[v] += centre;
        count[v] += 1;
      }
    }
    for (std::size_t v = 0; v < variables; ++v)
      if (count[v] > 0) place[v] = sum[v] / count[v];
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return place[a] < place[b]; });
    for (std::size_t i = 0; i < variables; ++i) place[order[i]] = static_cast<double>(i);
    const double now = span();
    if (now < bestSpan) {
      bestSpan = now;
      best = order;
    }
  }
  std::vector<std::uint32_t> nodes(variables);
  for (std::size_t i = 0; i < variables; ++i) nodes[i] = cutNodes[best[i]];
  cutNodes.swap(nodes);
}

CycleCut findCycleCut(const Network& network, std::size_t maxCut) {
  const std::size_t nodes = network.nodeCount();
  CycleCut result;
  {
    const Readers readers(network);
    result.constant = constants(network, readers);
  }
  result.cut.assign(nodes, 0);
  {
    CutSearch search(network, result.constant);
    if (!search.run(result.cut, maxCut)) {
      result.complete = false;
      return result;
    }
  }

  // Depth first from every node through the literals, post-order, without
  // entering cut nodes (except where the walk starts).
  std::vector<char> visited(nodes, 0);
  std::vector<std::pair<std::uint32_t, std::size_t>> stack;  // node, next literal
  for (std::size_t start = 0; start < nodes; ++start) {
    if (visited[start] || result.constant[start] >= 0) continue;
    visited[start] = 1;
    stack.push_back({static_cast<std::uint32_t>(start), network.firstLiteral[start]});
    while (!stack.empty()) {
      auto& [node, next] = stack.back();
      if (next < network.firstLiteral[node + 1] && !(result.cut[node] && node != start)) {
        const std::uint32_t input = network.literals[next++].node;
        if (!visited[input] && result.constant[input] < 0) {
          visited[input] = 1;
          stack.push_back({input, network.firstLiteral[input]});
        }
        continue;
      }
      (result.cut[node] ? result.cutNodes : result.order).push_back(node);
      stack.pop_back();
    }
  }
  return result;
}

}  // namespace fixpoints
