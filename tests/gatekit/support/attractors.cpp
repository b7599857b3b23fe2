// Every state's successor comes from the simulator (simulation.h), 64 states
// at a time; the attractors are then the cycles of the synchronous successor
// map and the terminal strongly connected components of the asynchronous
// state graph (Tarjan's algorithm with an explicit stack).
#include "attractors.h"

#include <algorithm>
#include <cassert>

#include "simulation.h"

namespace gatekit_testing {

namespace {

// The synchronous successor of every state.
std::vector<std::uint32_t> successors(const model::BooleanModel& model) {
  const std::size_t nodes = model.nodeCount();
  assert(nodes <= 20);
  const std::uint32_t states = std::uint32_t{1} << nodes;
  std::vector<std::uint32_t> next(states, 0);
  for (std::uint32_t base = 0; base < states; base += 64) {
    State state(nodes, 0);
    for (std::uint32_t b = 0; b < 64 && base + b < states; ++b)
      for (std::size_t i = 0; i < nodes; ++i)
        if (((base + b) >> i) & 1) state[i] |= Word{1} << b;
    const State after = nextState(model, state);
    for (std::uint32_t b = 0; b < 64 && base + b < states; ++b)
      for (std::size_t i = 0; i < nodes; ++i)
        if ((after[i] >> b) & 1) next[base + b] |= std::uint32_t{1} << i;
  }
  return next;
}

}  // namespace

std::vector<Attractor> synchronousAttractors(const model::BooleanModel& model) {
  const std::vector<std::uint32_t> next = successors(model);
  std::vector<std::uint8_t> mark(next.size(), 0);  // 0 unseen, 1 on the current path, 2 done
  std::vector<Attractor> attractors;
  for (std::uint32_t start = 0; start < next.size(); ++start) {
    std::uint32_t s = start;
    while (mark[s] == 0) {
      mark[s] = 1;
      s = next[s];
    }
    if (mark[s] == 1) {  // a new cycle, entered at s
      Attractor cycle{s};
      for (std::uint32_t t = next[s]; t != s; t = next[t]) cycle.push_back(t);
      std::sort(cycle.begin(), cycle.end());
      attractors.push_back(cycle);
    }
    for (std::uint32_t t = start; mark[t] == 1; t = next[t]) mark[t] = 2;
  }
  std::sort(attractors.begin(), attractors.end());
  return attractors;
}

std::vector<Attractor> asynchronousAttractors(const model::BooleanModel& model) {
  const std::vector<std::uint32_t> next = successors(model);
  const std::size_t nodes = model.nodeCount();
  const auto states = static_cast<std::uint32_t>(next.size());
  // The states that updating one node leads to; a steady state has none.
  auto moves = [&](std::uint32_t s, std::vector<std::uint32_t>& to) {
    to.clear();
    for (std::size_t i = 0; i < nodes; ++i)
      if (((s ^ next[s]) >> i) & 1) to.push_back(s ^ (std::uint32_t{1} << i));
  };
  constexpr std::uint32_t kUnseen = UINT32_MAX;
  std::vector<std::uint32_t> index(states, kUnseen), low(states, 0), component(states, kUnseen);
  std::vector<bool> onStack(states, false);
  std::vector<std::uint32_t> stack, to;
  struct Frame {
    std::uint32_t state;
    std::vector<std::uint32_t> to;
    std::size_t next;
  };
  std::vector<Frame> calls;
  std::vector<Attractor> components;
  std::uint32_t counter = 0;
  for (std::uint32_t root = 0; root < states; ++root) {
    if (index[root] != kUnseen) continue;
    auto enter = [&](std::uint32_t s) {
      index[s] = low[s] = counter++;
      stack.push_back(s);
      onStack[s] = true;
      moves(s, to);
      calls.push_back({s, to, 0});
    };
    enter(root);
    while (!calls.empty()) {
      Frame& frame = calls.back();
      if (frame.next < frame.to.size()) {
        const std::uint32_t t = frame.to[frame.next++];
        if (index[t] == kUnseen) {
          enter(t);  // invalidates `frame`
        } else if (onStack[t]) {
          low[frame.state] = std::min(low[frame.state], index[t]);
        }
        continue;
      }
      const std::uint32_t s = frame.state;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().state] = std::min(low[calls.back().state], low[s]);
      if (low[s] != index[s]) continue;
      Attractor members;
      std::uint32_t t;
      do {
        t = stack.back();
        stack.pop_back();
        onStack[t] = false;
        component[t] = static_cast<std::uint32_t>(components.size());
        members.push_back(t);
      } while (t != s);
      components.push_back(members);
    }
  }
  // A component is an attractor when no move leaves it.
  std::vector<Attractor> attractors;
  for (std::uint32_t c = 0; c < components.size(); ++c) {
    bool closed = true;
    for (const std::uint32_t s : components[c]) {
      moves(s, to);
      for (const std::uint32_t t : to) closed = closed && component[t] == c;
    }
    if (!closed) continue;
    std::sort(components[c].begin(), components[c].end());
    attractors.push_back(components[c]);
  }
  std::sort(attractors.begin(), attractors.end());
  return attractors;
}

}  // namespace gatekit_testing
