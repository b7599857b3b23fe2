// The asynchronous attractors, trap spaces first. Every minimal trap space
// holds one attractor at least; in each, a set of candidate states is found
// that every attractor of the space meets, and the space holds exactly one
// attractor when the candidates reach one another. The attractors outside
// every minimal trap space are looked for only where they can be: in the
// nodes of the succession (the trap spaces nested from the whole space
// down, each percolated), in the part of a node that its children do not
// cover. Called by findAttractors (attractors.cpp) under Async.
//
// The candidates rest on one fact: where no cycle of the interaction graph
// is negative, every asynchronous attractor is a steady state. Take a set U
// of nodes that meets every negative cycle. From any state of an attractor,
// the steps of the nodes outside U alone stay in the attractor and, U held,
// end at a state where every node outside U agrees with its function. So
// each attractor of a space holds such a state of the space: a steady state
// of the network where U's nodes keep their values, listed by the SAT
// solver. In a minimal trap space, when every candidate is shown to reach
// every other (by explicit steps), they all lie in one strongly connected
// set; each attractor holds one of them, so that set is the one attractor.
// Otherwise each candidate is decided by its forward set, explicitly while
// that stays small, with BDDs over the space's free nodes beyond.
//
// An attractor outside every minimal trap space lies in some node of the
// succession and in none of its children (the maximal trap spaces inside
// it); it meets no maximal one, as a trap space that it meets holds it. Its
// candidates are those of that node outside every maximal trap space; a
// random walk that ends in one of them rules a candidate out, and the rest
// are decided by their forward sets, which must stay outside them. A node
// with a node that holds its own value splits in the two halves of that
// node instead (every attractor lies in one), and a node whose network has
// no negative cycle holds only steady states, below it too.
//
// Where a list of candidates, the succession or a forward set outgrows its
// bound, the exact saturation of attractors.cpp takes over that part.
#include "attractors/succession.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "attractors/listing.h"
#include "attractors/saturation.h"
#include "attractors/state_sets.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "sat/solver.h"
#include "sat/tseitin.h"
#include "simulation/functions.h"
#include "simulation/random.h"
#include "trapspaces/trapspaces.h"

namespace attractors {

using model::ExprNode;
using model::ExprOp;

namespace {

// The bounds past which a proof hands over to the next method.
constexpr std::size_t kMostCandidates = 4096;         // candidates listed in one space
constexpr std::size_t kMostBddCandidateNodes = 2048;  // free nodes of a space whose candidates BDDs find
constexpr std::size_t kMostExplicitNodes = 16;        // free nodes of a space whose forward sets are explicit
constexpr std::size_t kMostDecidedCandidates = 64;    // candidates decided one by one by their forward sets
constexpr std::size_t kMostWalkedCandidates = 64;     // candidates shown to reach each other by walks
constexpr std::size_t kMostCandidatesRuledOut = 256;  // candidates ruled out by walks in one node
constexpr std::size_t kMostCandidatesBelow = 16;      // ruled out before a node's subtree is entered
constexpr std::uint64_t kMostWalkSteps = std::uint64_t{1} << 22;  // the steps of all those walks
// The nodes of the succession expanded: at least kMostSuccessionNodes, and
// kSuccessionNodesPerNode per node of the model.
constexpr std::size_t kMostSuccessionNodes = 1000;
constexpr std::size_t kSuccessionNodesPerNode = 128;
constexpr std::size_t kExplicitBytes = std::size_t{1} << 26;  // the states of one explicit search
constexpr std::size_t kMostExplicitStates = std::size_t{1} << 16;
constexpr std::uint64_t kCountingWork = std::uint64_t{1} << 24;  // BDD nodes made to count one attractor

constexpr std::size_t kMostExactSignInputs =
    10;  // inputs of a function whose signs come from its truth table

constexpr std::size_t kNone = ~std::size_t{0};

// A subspace's free nodes as a network of their own: every fixed node's
// value put into the functions, and the constants folded away, so that a
// function that percolation fixes is a constant expression.
struct Subnetwork {
  std::vector<std::size_t> nodes;  // local -> model node, increasing
  model::BooleanModel model;       // over the free nodes, local k for nodes[k]
};

Subnetwork restrictTo(const model::BooleanModel& full, const Subspace& space) {
  Subnetwork sub;
  std::vector<std::size_t> localOf(full.nodeCount(), kNone);
  std::vector<bool> wanted(full.exprs.size(), false);
  for (std::size_t node = 0; node < full.nodeCount(); ++node)
    if (space[node] == model::kFree) {
      localOf[node] = sub.nodes.size();
      sub.nodes.push_back(node);
      sub.model.names.push_back(full.names[node]);
      wanted[full.functions[node]] = true;
    }
  wanted = model::expressionsReached(full, std::move(wanted));
  model::BooleanModel& local = sub.model;
  const auto push = [&](ExprOp op, std::uint32_t first, std::uint32_t count) {
    local.exprs.push_back({op, first, count});
    return static_cast<std::uint32_t>(local.exprs.size() - 1);
  };
  // Operands come before their users, so one sweep in id order maps each.
  std::vector<std::uint32_t> mapped(full.exprs.size(), model::kFalseExpr);
  std::vector<std::uint32_t> operands;
  for (std::size_t id = 0; id < full.exprs.size(); ++id) {
    if (!wanted[id]) continue;
    const ExprNode& expr = full.exprs[id];
    switch (expr.op) {
      case ExprOp::False:
        mapped[id] = model::kFalseExpr;
        break;
      case ExprOp::True:
        mapped[id] = model::kTrueExpr;
        break;
      case ExprOp::Var:
        if (space[expr.first] != model::kFree)
          mapped[id] = space[expr.first] == 1 ? model::kTrueExpr : model::kFalseExpr;
        else
          mapped[id] = push(ExprOp::Var, static_cast<std::uint32_t>(localOf[expr.first]), 0);
        break;
      case ExprOp::Not: {
        const std::uint32_t operand = mapped[expr.first];
        if (operand == model::kFalseExpr)
          mapped[id] = model::kTrueExpr;
        else if (operand == model::kTrueExpr)
          mapped[id] = model::kFalseExpr;
        else if (local.exprs[operand].op == ExprOp::Not)
          mapped[id] = local.exprs[operand].first;
        else
          mapped[id] = push(ExprOp::Not, operand, 0);
        break;
      }
      case ExprOp::And:
      case ExprOp::Or: {
        // The absorbing constant decides; the neutral one drops out.
        const std::uint32_t absorbing = expr.op == ExprOp::And ? model::kFalseExpr : model::kTrueExpr;
        const std::uint32_t neutral = expr.op == ExprOp::And ? model::kTrueExpr : model::kFalseExpr;
        operands.clear();
        bool decided = false;
        for (std::uint32_t k = 0; k < expr.count && !decided; ++k) {
          const std::uint32_t operand = mapped[full.operands[expr.first + k]];
          decided = operand == absorbing;
          if (operand != neutral) operands.push_back(operand);
        }
        if (decided) {
          mapped[id] = absorbing;
        } else if (operands.empty()) {
          mapped[id] = neutral;
        } else if (operands.size() == 1) {
          mapped[id] = operands[0];
        } else {
          const auto first = static_cast<std::uint32_t>(local.operands.size());
          local.operands.insert(local.operands.end(), operands.begin(), operands.end());
          mapped[id] = push(expr.op, first, static_cast<std::uint32_t>(operands.size()));
        }
        break;
      }
    }
  }
  for (const std::size_t node : sub.nodes) local.functions.push_back(mapped[full.functions[node]]);
  local.lines.assign(sub.nodes.size(), 0);
  local.targetCount = static_cast<std::uint32_t>(sub.nodes.size());
  return sub;
}

// Fixes, in a subspace, every node whose function is a constant on it,
// until none is left: every attractor in a trap space lies in the result.
// Each function is evaluated in three values (0, 1, unknown) over its
// expressions in an order where operands come first, and a node fixed puts
// only its readers back on the list.
class Percolator {
 public:
  explicit Percolator(const model::BooleanModel& full) : full_(full), value_(full.exprs.size(), kUnknown) {
    const std::size_t nodes = full.nodeCount();
    std::vector<std::vector<std::uint32_t>> readers(nodes);
    std::vector<std::size_t> visited(full.exprs.size(), kNone);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> walk;  // (expression, operands entered)
    start_.push_back(0);
    for (std::size_t node = 0; node < nodes; ++node) {
      // Postorder by an explicit stack: functions nest thousands deep.
      walk.push_back({full.functions[node], 0});
      visited[full.functions[node]] = node;
      while (!walk.empty()) {
        auto& [id, entered] = walk.back();
        const ExprNode& expr = full.exprs[id];
        const std::uint32_t operands =
            expr.op == ExprOp::Not ? 1 : (expr.op == ExprOp::And || expr.op == ExprOp::Or ? expr.count : 0);
        if (entered < operands) {
          const std::uint32_t child =
              expr.op == ExprOp::Not ? expr.first : full.operands[expr.first + entered];
          ++entered;
          if (visited[child] != node) {
            visited[child] = node;
            walk.push_back({child, 0});
          }
          continue;
        }
        program_.push_back(id);
        if (expr.op == ExprOp::Var && (readers[expr.first].empty() || readers[expr.first].back() != node))
          readers[expr.first].push_back(static_cast<std::uint32_t>(node));
        walk.pop_back();
      }
      start_.push_back(program_.size());
    }
    readers_ = std::move(readers);
  }

  Subspace percolate(Subspace space) {
    std::vector<std::size_t> queue;
    for (std::size_t node = 0; node < space.size(); ++node)
      if (space[node] == model::kFree) queue.push_back(node);
    while (!queue.empty()) {
      const std::size_t node = queue.back();
      queue.pop_back();
      if (space[node] != model::kFree) continue;
      const signed char value = evaluate(node, space);
      if (value == kUnknown) continue;
      space[node] = value;
      for (const std::uint32_t reader : readers_[node])
        if (space[reader] == model::kFree) queue.push_back(reader);
    }
    return space;
  }

 private:
  static constexpr signed char kUnknown = -1;

  signed char evaluate(std::size_t node, const Subspace& space) {
    for (std::size_t k = start_[node]; k < start_[node + 1]; ++k) {
      const std::uint32_t id = program_[k];
      const ExprNode& expr = full_.exprs[id];
      signed char value = kUnknown;
      switch (expr.op) {
        case ExprOp::False:
          value = 0;
          break;
        case ExprOp::True:
          value = 1;
          break;
        case ExprOp::Var:
          value = space[expr.first];
          break;
        case ExprOp::Not:
          value =
              value_[expr.first] == kUnknown ? kUnknown : static_cast<signed char>(1 - value_[expr.first]);
          break;
        case ExprOp::And:
        case ExprOp::Or: {
          // The absorbing value decides; otherwise any unknown leaves it unknown.
          const signed char absorbing = expr.op == ExprOp::And ? 0 : 1;
          bool unknown = false, decided = false;
          for (std::uint32_t j = 0; j < expr.count && !decided; ++j) {
            const signed char operand = value_[full_.operands[expr.first + j]];
            decided = operand == absorbing;
            unknown = unknown || operand == kUnknown;
          }
          value = decided ? absorbing : (unknown ? kUnknown : static_cast<signed char>(1 - absorbing));
          break;
        }
      }
      value_[id] = value;
    }
    return value_[full_.functions[node]];
  }

  const model::BooleanModel& full_;
  std::vector<std::uint32_t> program_;  // per node, its function's expressions with operands first
  std::vector<std::size_t> start_;      // node k's: [start_[k], start_[k+1])
  std::vector<std::vector<std::uint32_t>> readers_;
  std::vector<signed char> value_;  // per expression, scratch of evaluate
};

// The model state of `local`, a state of the free nodes of `space`.
State globalState(const Subspace& space, const std::vector<std::size_t>& nodes, const State& local) {
  State state(space.size(), 0);
  for (std::size_t node = 0; node < space.size(); ++node)
    state[node] = static_cast<char>(space[node] == 1 ? 1 : 0);
  for (std::size_t k = 0; k < nodes.size(); ++k) state[nodes[k]] = local[k];
  return state;
}

// ---- The interaction graph and a set that meets its negative cycles ----

// The signed edges of a network, from its expressions: u -> v positive
// when u occurs in v's function under an even number of negations,
// negative under an odd one (both when both occur). An edge the function
// does not really depend on, or a sign it does not really have, only makes
// the set below larger.
struct SignedGraph {
  struct Edge {
    std::uint32_t to;
    std::uint8_t signs;  // 1: positive, 2: negative
  };
  std::vector<std::vector<Edge>> out;  // per node
};

// The value of expression `id` in `state`.
bool evaluate(const model::BooleanModel& network, std::uint32_t id, const State& state) {
  const ExprNode& expr = network.exprs[id];
  switch (expr.op) {
    case ExprOp::False:
      return false;
    case ExprOp::True:
      return true;
    case ExprOp::Var:
      return state[expr.first] != 0;
    case ExprOp::Not:
      return !evaluate(network, expr.first, state);
    case ExprOp::And:
    case ExprOp::Or:
      break;
  }
  const bool decisive = expr.op == ExprOp::Or;
  for (std::uint32_t k = 0; k < expr.count; ++k)
    if (evaluate(network, network.operands[expr.first + k], state) == decisive) return decisive;
  return !decisive;
}

// The signs that `node`'s function really has in each node of `read` (its
// inputs), from its truth table: positive where raising the input raises
// the value in some state, negative where it lowers it, none where the
// value never depends on it.
void exactSigns(const model::BooleanModel& network, std::size_t node, const std::vector<std::uint32_t>& read,
                std::vector<std::uint8_t>& signs) {
  State state(network.nodeCount(), 0);
  std::vector<std::uint8_t> found(read.size(), 0);
  const std::uint32_t function = network.functions[node];
  for (std::uint64_t row = 0; row < (std::uint64_t{1} << read.size()); ++row) {
    for (std::size_t k = 0; k < read.size(); ++k) state[read[k]] = static_cast<char>((row >> k) & 1);
    const bool value = evaluate(network, function, state);
    for (std::size_t k = 0; k < read.size(); ++k) {
      if (((row >> k) & 1) != 0) continue;  // each pair once, from its low end
      state[read[k]] = 1;
      const bool raised = evaluate(network, function, state);
      state[read[k]] = 0;
      if (raised != value) found[k] |= raised ? 1 : 2;
    }
  }
  for (std::size_t k = 0; k < read.size(); ++k) signs[read[k]] = found[k];
}

SignedGraph signedGraph(const model::BooleanModel& network) {
  SignedGraph graph;
  const std::size_t nodes = network.nodeCount();
  graph.out.resize(nodes);
  std::vector<std::uint8_t> seen(network.exprs.size(), 0);  // per expression: parities met, for this function
  std::vector<std::uint32_t> touched;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> walk;  // (expression, parity) to visit
  std::vector<std::uint8_t> signs(nodes, 0);
  std::vector<std::uint32_t> read;
  for (std::size_t node = 0; node < nodes; ++node) {
    walk.push_back({network.functions[node], 0});
    while (!walk.empty()) {
      const auto [id, parity] = walk.back();
      walk.pop_back();
      const std::uint8_t bit = parity == 0 ? 1 : 2;
      if ((seen[id] & bit) != 0) continue;
      if (seen[id] == 0) touched.push_back(id);
      seen[id] |= bit;
      const ExprNode& expr = network.exprs[id];
      if (expr.op == ExprOp::Var) {
        if (signs[expr.first] == 0) read.push_back(expr.first);
        signs[expr.first] |= bit;
      } else if (expr.op == ExprOp::Not) {
        walk.push_back({expr.first, static_cast<std::uint8_t>(parity ^ 1)});
      } else if (expr.op == ExprOp::And || expr.op == ExprOp::Or) {
        for (std::uint32_t k = 0; k < expr.count; ++k)
          walk.push_back({network.operands[expr.first + k], parity});
      }
    }
    // An input read under both signs may really have one, or none: a
    // smaller set then meets the negative cycles.
    if (read.size() <= kMostExactSignInputs &&
        std::any_of(read.begin(), read.end(), [&](std::uint32_t from) { return signs[from] == 3; }))
      exactSigns(network, node, read, signs);
    for (const std::uint32_t from : read) {
      if (signs[from] != 0) graph.out[from].push_back({static_cast<std::uint32_t>(node), signs[from]});
      signs[from] = 0;
    }
    read.clear();
    for (const std::uint32_t id : touched) seen[id] = 0;
    touched.clear();
  }
  return graph;
}

// The strongly connected components of the graph without the nodes of
// `removed`: per node its component's number, kNone for a removed node.
// Tarjan's method with a path of its own rather than recursion.
std::vector<std::size_t> components(const SignedGraph& graph, const std::vector<bool>& removed) {
  const std::size_t nodes = graph.out.size();
  std::vector<std::size_t> index(nodes, kNone), low(nodes, 0), component(nodes, kNone);
  std::vector<std::size_t> stack;
  std::vector<bool> onStack(nodes, false);
  std::vector<std::pair<std::size_t, std::size_t>> path;  // (node, next edge)
  std::size_t counter = 0, found = 0;
  for (std::size_t root = 0; root < nodes; ++root) {
    if (removed[root] || index[root] != kNone) continue;
    path.push_back({root, 0});
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!path.empty()) {
      auto& [node, edge] = path.back();
      if (edge < graph.out[node].size()) {
        const std::size_t to = graph.out[node][edge++].to;
        if (removed[to]) continue;
        if (index[to] == kNone) {
          index[to] = low[to] = counter++;
          stack.push_back(to);
          onStack[to] = true;
          path.push_back({to, 0});
        } else if (onStack[to]) {
          low[node] = std::min(low[node], index[to]);
        }
        continue;
      }
      const std::size_t done = node;
      path.pop_back();
      if (!path.empty()) low[path.back().first] = std::min(low[path.back().first], low[done]);
      if (low[done] != index[done]) continue;
      for (;;) {
        const std::size_t member = stack.back();
        stack.pop_back();
        onStack[member] = false;
        component[member] = found;
        if (member == done) break;
      }
      ++found;
    }
  }
  return component;
}

// A node of a component of the graph without `removed` that has a
// negative cycle, or kNone when no cycle left is negative. Within a
// strongly connected component every cycle is positive exactly when the
// nodes can be given parities that every edge keeps (a positive edge) or
// changes (a negative one); an edge with both signs breaks that.
std::size_t nodeOnNegativeCycle(const SignedGraph& graph, const std::vector<bool>& removed) {
  const std::size_t nodes = graph.out.size();
  const std::vector<std::size_t> component = components(graph, removed);
  std::vector<signed char> parity(nodes, -1);
  std::vector<std::size_t> queue;
  for (std::size_t root = 0; root < nodes; ++root) {
    if (removed[root] || parity[root] >= 0) continue;
    parity[root] = 0;
    queue.assign(1, root);
    bool balanced = true;
    // Edges are followed both ways: a component's parities are fixed by
    // any spanning tree of it.
    for (std::size_t at = 0; at < queue.size() && balanced; ++at) {
      const std::size_t node = queue[at];
      for (const SignedGraph::Edge& edge : graph.out[node]) {
        if (removed[edge.to] || component[edge.to] != component[node]) continue;
        if (edge.signs == 3) {
          balanced = false;
          break;
        }
        const signed char want = static_cast<signed char>(parity[node] ^ (edge.signs == 2 ? 1 : 0));
        if (parity[edge.to] < 0) {
          parity[edge.to] = want;
          queue.push_back(edge.to);
        } else if (parity[edge.to] != want) {
          balanced = false;
          break;
        }
      }
    }
    if (balanced) continue;
    // The component's node with the most edges inside it, in times out.
    std::size_t best = kNone, bestScore = 0;
    std::vector<std::size_t> in(nodes, 0);
    for (std::size_t node = 0; node < nodes; ++node)
      if (!removed[node] && component[node] == component[root])
        for (const SignedGraph::Edge& edge : graph.out[node])
          if (!removed[edge.to] && component[edge.to] == component[root]) ++in[edge.to];
    for (std::size_t node = 0; node < nodes; ++node) {
      if (removed[node] || component[node] != component[root]) continue;
      std::size_t outs = 0;
      for (const SignedGraph::Edge& edge : graph.out[node])
        if (!removed[edge.to] && component[edge.to] == component[root]) ++outs;
      const std::size_t score = (in[node] + 1) * (outs + 1);
      if (best == kNone || score > bestScore) {
        best = node;
        bestScore = score;
      }
    }
    return best;
  }
  return kNone;
}

// A set of nodes that meets every negative cycle (as a flag per node):
// nodes of unbalanced components taken greedily, then each dropped again
// where the rest still meets every negative cycle.
std::vector<bool> negativeCycleCut(const model::BooleanModel& network) {
  const SignedGraph graph = signedGraph(network);
  std::vector<bool> cut(network.nodeCount(), false);
  std::vector<std::size_t> taken;
  for (std::size_t node = nodeOnNegativeCycle(graph, cut); node != kNone;
       node = nodeOnNegativeCycle(graph, cut)) {
    cut[node] = true;
    taken.push_back(node);
  }
  if (taken.size() <= 64)
    for (std::size_t k = taken.size(); k-- > 0;) {
      cut[taken[k]] = false;
      if (nodeOnNegativeCycle(graph, cut) != kNone) cut[taken[k]] = true;
    }
  return cut;
}

// ---- Explicit states ----

// A local state packed eight nodes to a byte, as a key.
using Packed = std::string;

Packed pack(const State& state) {
  Packed packed((state.size() + 7) / 8, '\0');
  for (std::size_t k = 0; k < state.size(); ++k)
    if (state[k] != 0) packed[k / 8] = static_cast<char>(packed[k / 8] | (1 << (k % 8)));
  return packed;
}

void unpack(const Packed& packed, State& state) {
  for (std::size_t k = 0; k < state.size(); ++k) state[k] = static_cast<char>((packed[k / 8] >> (k % 8)) & 1);
}

// A cube of a local network: the nodes it fixes and their values.
using Cube = std::vector<std::pair<std::uint32_t, char>>;

bool inCube(const State& state, const Cube& cube) {
  for (const auto& [node, value] : cube)
    if (state[node] != value) return false;
  return true;
}

bool inAnyCube(const State& state, const std::vector<Cube>& cubes) {
  for (const Cube& cube : cubes)
    if (inCube(state, cube)) return true;
  return false;
}

// Asynchronous steps on one explicit state of a local network, with the
// nodes that disagree with their functions kept up to date (only the
// readers of a flipped node are evaluated again), apart for the nodes of
// the cut and the others.
class Walker {
 public:
  Walker(const simulation::Functions& functions, const std::vector<bool>& cut)
      : functions_(functions), cut_(cut), position_(functions.nodeCount(), kNone) {}

  void start(const State& state) {
    state_ = state;
    for (auto& list : unstable_) list.clear();
    std::fill(position_.begin(), position_.end(), kNone);
    for (std::size_t node = 0; node < state_.size(); ++node) update(node);
  }
  const State& state() const { return state_; }
  bool steadyOutsideCut() const { return unstable_[0].empty(); }
  bool steady() const { return unstable_[0].empty() && unstable_[1].empty(); }
  // The unstable nodes of the cut (1) or outside it (0).
  const std::vector<std::size_t>& unstable(int cut) const { return unstable_[cut]; }

  void flip(std::size_t node) {
    state_[node] = static_cast<char>(state_[node] ^ 1);
    update(node);
    for (const std::uint32_t* reader = functions_.readersBegin(node); reader != functions_.readersEnd(node);
         ++reader)
      update(*reader);
  }
  // A random step: of any unstable node, or only of one outside the cut.
  bool step(simulation::Random& random, bool outsideCutOnly) {
    const std::size_t outside = unstable_[0].size();
    const std::size_t all = outside + (outsideCutOnly ? 0 : unstable_[1].size());
    if (all == 0) return false;
    const std::size_t drawn = random.below(all);
    last_ = drawn < outside ? unstable_[0][drawn] : unstable_[1][drawn - outside];
    flip(last_);
    return true;
  }
  // The node that the last step flipped.
  std::size_t lastStep() const { return last_; }

 private:
  void update(std::size_t node) {
    const bool wants = functions_.value(node, state_) != (state_[node] != 0);
    std::vector<std::size_t>& list = unstable_[cut_[node] ? 1 : 0];
    if (wants == (position_[node] != kNone)) return;
    if (wants) {
      position_[node] = list.size();
      list.push_back(node);
      return;
    }
    const std::size_t at = position_[node];
    list[at] = list.back();
    position_[list[at]] = at;
    list.pop_back();
    position_[node] = kNone;
  }

  const simulation::Functions& functions_;
  const std::vector<bool>& cut_;
  State state_;
  std::vector<std::size_t> unstable_[2];
  std::vector<std::size_t> position_;  // node -> its place in its list, kNone when stable
  std::size_t last_ = kNone;
};

// The nodes whose values in a state decide a function's value there: of
// an AND that is false one false operand, of one that is true all of them
// (of an OR the other way round).
class Justifier {
 public:
  explicit Justifier(const model::BooleanModel& network)
      : network_(network), value_(network.exprs.size(), -1) {}

  // Marks in `needed` the nodes that decide `node`'s function in `state`.
  void mark(std::size_t node, const State& state, std::vector<char>& needed) {
    justify(network_.functions[node], state, needed);
    for (const std::uint32_t id : touched_) value_[id] = -1;
    touched_.clear();
  }

 private:
  bool value(std::uint32_t id, const State& state) {
    if (value_[id] >= 0) return value_[id] != 0;
    const ExprNode& expr = network_.exprs[id];
    bool result = false;
    switch (expr.op) {
      case ExprOp::False:
        break;
      case ExprOp::True:
        result = true;
        break;
      case ExprOp::Var:
        result = state[expr.first] != 0;
        break;
      case ExprOp::Not:
        result = !value(expr.first, state);
        break;
      case ExprOp::And:
      case ExprOp::Or: {
        const bool decisive = expr.op == ExprOp::Or;
        result = !decisive;
        for (std::uint32_t k = 0; k < expr.count; ++k)
          if (value(network_.operands[expr.first + k], state) == decisive) {
            result = decisive;
            break;
          }
        break;
      }
    }
    value_[id] = result ? 1 : 0;
    touched_.push_back(id);
    return result;
  }

  void justify(std::uint32_t id, const State& state, std::vector<char>& needed) {
    const ExprNode& expr = network_.exprs[id];
    switch (expr.op) {
      case ExprOp::False:
      case ExprOp::True:
        return;
      case ExprOp::Var:
        needed[expr.first] = 1;
        return;
      case ExprOp::Not:
        justify(expr.first, state, needed);
        return;
      case ExprOp::And:
      case ExprOp::Or:
        break;
    }
    const bool decisive = expr.op == ExprOp::Or;
    if (value(id, state) != decisive) {
      for (std::uint32_t k = 0; k < expr.count; ++k)
        justify(network_.operands[expr.first + k], state, needed);
      return;
    }
    // One operand that decides: a node needed already, else a node, else
    // the first.
    std::uint32_t chosen = 0;
    int rank = 3;
    for (std::uint32_t k = 0; k < expr.count && rank > 0; ++k) {
      const std::uint32_t operand = network_.operands[expr.first + k];
      if (value(operand, state) != decisive) continue;
      const ExprNode& picked = network_.exprs[operand];
      const int here = picked.op != ExprOp::Var ? 2 : needed[picked.first] != 0 ? 0 : 1;
      if (here < rank) {
        chosen = operand;
        rank = here;
      }
    }
    justify(chosen, state, needed);
  }

  const model::BooleanModel& network_;
  std::vector<signed char> value_;  // per expression: its value in the state at hand, -1 unknown
  std::vector<std::uint32_t> touched_;
};

// The states that `start` reaches, explicitly, with the steps between them:
// complete unless it outgrew `most` states or met a state of `avoid`.
struct Explored {
  bool complete = false;
  bool metAvoided = false;
  std::deque<Packed> states;                     // a deque: the index of `explore` keeps views into them
  std::vector<std::vector<std::uint32_t>> next;  // per state, its successors
};

Explored explore(const simulation::Functions& functions, const State& start, std::size_t most,
                 const std::vector<Cube>& avoid, const runtime::StopFlag* stop) {
  Explored explored;
  std::unordered_map<std::string_view, std::uint32_t> number;  // views into explored.states
  const std::size_t nodes = start.size();
  // The unstable nodes of each state found and not yet expanded: a step
  // changes them only at the node flipped and its readers.
  std::vector<std::vector<std::uint32_t>> unstable;
  std::vector<std::size_t> stamp(nodes, 0);
  std::size_t round = 0;
  const auto reach = [&](const State& state, std::vector<std::uint32_t>&& its) {
    Packed packed = pack(state);
    const auto found = number.find(packed);
    if (found != number.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(explored.states.size());
    explored.states.push_back(std::move(packed));
    number.emplace(explored.states.back(), index);
    explored.next.emplace_back();
    unstable.push_back(std::move(its));
    if (inAnyCube(state, avoid)) explored.metAvoided = true;
    return index;
  };
  {
    std::vector<std::uint32_t> its;
    for (std::size_t node = 0; node < nodes; ++node)
      if (functions.value(node, start) != (start[node] != 0)) its.push_back(static_cast<std::uint32_t>(node));
    reach(start, std::move(its));
  }
  State state(nodes, 0);
  for (std::size_t at = 0; at < explored.states.size(); ++at) {
    if (explored.metAvoided || explored.states.size() > most) return explored;
    if (at % 256 == 0) runtime::pollStop(stop);
    unpack(explored.states[at], state);
    const std::vector<std::uint32_t> flips = std::move(unstable[at]);
    std::vector<std::uint32_t> successors;
    for (const std::uint32_t node : flips) {
      state[node] = static_cast<char>(state[node] ^ 1);
      // The successor's unstable nodes: the others of this state, and
      // those of the flipped node and its readers evaluated again.
      ++round;
      stamp[node] = round;
      for (const std::uint32_t* reader = functions.readersBegin(node); reader != functions.readersEnd(node);
           ++reader)
        stamp[*reader] = round;
      std::vector<std::uint32_t> its;
      for (const std::uint32_t other : flips)
        if (stamp[other] != round) its.push_back(other);
      const auto check = [&](std::uint32_t changed) {
        if (functions.value(changed, state) != (state[changed] != 0)) its.push_back(changed);
      };
      check(node);
      for (const std::uint32_t* reader = functions.readersBegin(node); reader != functions.readersEnd(node);
           ++reader)
        if (*reader != node) check(*reader);
      successors.push_back(reach(state, std::move(its)));
      state[node] = static_cast<char>(state[node] ^ 1);
    }
    explored.next[at] = std::move(successors);
  }
  explored.complete = !explored.metAvoided && explored.states.size() <= most;
  return explored;
}

// The terminal strongly connected components of an explored graph (each
// an attractor), as lists of state numbers.
std::vector<std::vector<std::uint32_t>> terminalComponents(const Explored& explored) {
  SignedGraph graph;
  graph.out.resize(explored.states.size());
  for (std::size_t k = 0; k < explored.next.size(); ++k)
    for (const std::uint32_t to : explored.next[k]) graph.out[k].push_back({to, 1});
  const std::vector<std::size_t> component = components(graph, std::vector<bool>(graph.out.size(), false));
  std::size_t count = 0;
  for (const std::size_t c : component) count = std::max(count, c + 1);
  std::vector<bool> leaves(count, false);
  for (std::size_t k = 0; k < graph.out.size(); ++k)
    for (const SignedGraph::Edge& edge : graph.out[k])
      if (component[edge.to] != component[k]) leaves[component[k]] = true;
  std::vector<std::vector<std::uint32_t>> terminal(count);
  for (std::size_t k = 0; k < graph.out.size(); ++k)
    if (!leaves[component[k]]) terminal[component[k]].push_back(static_cast<std::uint32_t>(k));
  terminal.erase(std::remove_if(terminal.begin(), terminal.end(),
                                [](const std::vector<std::uint32_t>& states) { return states.empty(); }),
                 terminal.end());
  return terminal;
}

// ---- The candidates ----

// The states of a local network where every node outside `cut` agrees
// with its function and that lie in none of `exclude`, one at a time from
// the SAT solver, each kept out of the answers that follow.
class CandidateSolver {
 public:
  CandidateSolver(const model::BooleanModel& network, const std::vector<bool>& cut,
                  const std::vector<Cube>& exclude, const runtime::StopFlag* stop)
      : nodes_(network.nodeCount()), solver_(stop) {
    int next = static_cast<int>(nodes_) + 1;  // variable k + 1 is node k
    const int truth = next++;
    solver_.clause({truth});
    std::vector<bool> wanted(network.exprs.size(), false);
    for (std::size_t node = 0; node < nodes_; ++node)
      if (!cut[node]) wanted[network.functions[node]] = true;
    wanted = model::expressionsReached(network, std::move(wanted));
    std::vector<int> literal(network.exprs.size(), 0);
    std::vector<int> operands;
    for (std::size_t id = 0; id < network.exprs.size(); ++id) {
      if (!wanted[id]) continue;
      const ExprNode& expr = network.exprs[id];
      switch (expr.op) {
        case ExprOp::False:
          literal[id] = -truth;
          break;
        case ExprOp::True:
          literal[id] = truth;
          break;
        case ExprOp::Var:
          literal[id] = static_cast<int>(expr.first) + 1;
          break;
        case ExprOp::Not:
          literal[id] = -literal[expr.first];
          break;
        case ExprOp::And:
        case ExprOp::Or: {
          // An OR is the complement of the AND of the complements.
          const int sign = expr.op == ExprOp::And ? 1 : -1;
          operands.clear();
          for (std::uint32_t k = 0; k < expr.count; ++k)
            operands.push_back(sign * literal[network.operands[expr.first + k]]);
          const int gate = next++;
          sat::addAndGate(solver_, gate, operands.begin(), operands.end(), [](int lit) { return lit; });
          literal[id] = sign * gate;
          break;
        }
      }
    }
    for (std::size_t node = 0; node < nodes_; ++node) {
      if (cut[node]) continue;
      const int x = static_cast<int>(node) + 1, f = literal[network.functions[node]];
      solver_.clause({-x, f});
      solver_.clause({x, -f});
    }
    for (const Cube& cube : exclude) {
      for (const auto& [node, value] : cube)
        solver_.add(value != 0 ? -(static_cast<int>(node) + 1) : static_cast<int>(node) + 1);
      solver_.add(0);
    }
    for (std::size_t node = 0; node < nodes_; ++node) solver_.phase(-(static_cast<int>(node) + 1));
  }

  // Keeps every state of `cube` out of the answers that follow.
  void block(const Cube& cube) {
    for (const auto& [node, value] : cube)
      solver_.add(value != 0 ? -(static_cast<int>(node) + 1) : static_cast<int>(node) + 1);
    solver_.add(0);
  }

  // The next candidate into `state`; false when none is left.
  bool next(State& state) {
    const int answer = solver_.solve();
    if (answer == sat::kStopped) throw runtime::Stopped();
    if (answer == sat::kUnsatisfiable) return false;
    // Every value is read before the blocking clause goes in.
    state.assign(nodes_, 0);
    for (std::size_t node = 0; node < nodes_; ++node)
      state[node] = solver_.holds(static_cast<int>(node) + 1) ? 1 : 0;
    for (std::size_t node = 0; node < nodes_; ++node)
      solver_.add(state[node] != 0 ? -(static_cast<int>(node) + 1) : static_cast<int>(node) + 1);
    solver_.add(0);
    return true;
  }

 private:
  std::size_t nodes_;
  sat::Solver solver_;
};

// Every candidate, at most `most` of them (nullopt when there are more).
std::optional<std::vector<State>> listCandidates(const model::BooleanModel& network,
                                                 const std::vector<bool>& cut,
                                                 const std::vector<Cube>& exclude, std::size_t most,
                                                 const runtime::StopFlag* stop) {
  CandidateSolver solver(network, cut, exclude, stop);
  std::vector<State> found;
  for (State state; solver.next(state);) {
    if (found.size() == most) return std::nullopt;
    found.push_back(state);
  }
  return found;
}

// ---- One space and what it holds ----

class SpaceSearch {
 public:
  // `tick` is called now and then during a long proof, for a progress line.
  SpaceSearch(const model::BooleanModel& full, const Subspace& space, const Settings& settings,
              std::function<void()> tick)
      : tick_(std::move(tick)),
        space_(space),
        sub_(restrictTo(full, space)),
        functions_(sub_.model),
        cut_(negativeCycleCut(sub_.model)),
        settings_(settings) {}

  std::size_t freeNodes() const { return sub_.nodes.size(); }
  const Subnetwork& subnetwork() const { return sub_; }
  bool hasNegativeCycle() const { return std::find(cut_.begin(), cut_.end(), true) != cut_.end(); }

  // The free nodes in parts that read nothing of one another (the weakly
  // connected components of the interaction graph), as model nodes, each
  // part increasing. The dynamics of the space is the product of the
  // parts' dynamics: its attractors are the products of theirs.
  std::vector<std::vector<std::size_t>> parts() const {
    const std::size_t nodes = freeNodes();
    std::vector<std::size_t> root(nodes);
    for (std::size_t k = 0; k < nodes; ++k) root[k] = k;
    const auto find = [&](std::size_t k) {
      while (root[k] != k) k = root[k] = root[root[k]];
      return k;
    };
    const SignedGraph graph = signedGraph(sub_.model);
    for (std::size_t from = 0; from < nodes; ++from)
      for (const SignedGraph::Edge& edge : graph.out[from]) root[find(from)] = find(edge.to);
    std::vector<std::size_t> number(nodes, kNone);
    std::vector<std::vector<std::size_t>> parts;
    for (std::size_t k = 0; k < nodes; ++k) {
      std::size_t& part = number[find(k)];
      if (part == kNone) {
        part = parts.size();
        parts.emplace_back();
      }
      parts[part].push_back(sub_.nodes[k]);
    }
    return parts;
  }

  // The free node that holds its own value, or kNone.
  std::size_t holdingNode() const {
    for (std::size_t k = 0; k < sub_.nodes.size(); ++k) {
      const ExprNode& expr = sub_.model.exprs[sub_.model.functions[k]];
      if (expr.op == ExprOp::Var && expr.first == k) return k;
    }
    return kNone;
  }

  // The attractors of the minimal trap space: false when the candidates
  // are too many for this method.
  bool proveMinimal(std::vector<Attractor>& found) {
    // The candidates from BDDs where the space is small enough for them
    // (one conjunction, then counted), from the solver beyond.
    std::optional<std::vector<State>> listed;
    if (freeNodes() <= kMostBddCandidateNodes) {
      if (!proveBySets(found)) return true;
      listed = std::move(listedBySets_);
    } else {
      listed = listCandidates(sub_.model, cut_, {}, kMostCandidates, settings_.stop);
    }
    // Many candidates in a space that BDDs hold: one symbolic proof costs
    // less than walks from each.
    if (!listed || (listed->size() > kMostWalkedCandidates && freeNodes() <= kMostBddCandidateNodes)) {
      proveBySets(found, true);
      return true;
    }
    // Every attractor holds a candidate: none would be a fault of the list.
    if (listed->empty()) return false;
    const std::vector<State>& candidates = *listed;
    if (reachEachOther(candidates)) {
      found.push_back(attractorOf(candidates.front()));
      return true;
    }
    // One by one while the forward sets are sure to be small (or BDDs out
    // of reach); otherwise one symbolic proof, which repeats nothing.
    const bool small = freeNodes() <= kMostExplicitNodes && candidates.size() <= kMostDecidedCandidates;
    if (!small && freeNodes() <= kMostBddCandidateNodes) {
      proveBySets(found, true);
      return true;
    }
    // Each candidate decided on its own: an attractor holds it, or it
    // reaches one that does not.
    std::vector<bool> decided(candidates.size(), false);
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      if (decided[k]) continue;
      tick_();
      decideCandidate(candidates[k], {}, found);
      for (std::size_t j = k; j < candidates.size(); ++j)
        for (const std::unordered_set<Packed>& states : members_)
          if (states.count(pack(candidates[j])) > 0) decided[j] = true;
    }
    return true;
  }

  // Whether this node of the succession, or one below it, may hold an
  // attractor outside every minimal trap space. Such an attractor holds a
  // candidate of this node (the cut meets every negative cycle below too)
  // outside every minimal trap space `traps` (local cubes), and none of
  // its states reaches a minimal trap space, or one of the trap spaces
  // `children` that does not hold it. So the answer is no once walks have
  // ruled out every candidate, a cube of them at a time (reachingCube),
  // and yes, to be safe, once one is not.
  bool mayHoldOutside(const std::vector<Cube>& traps, const std::vector<Cube>& children) {
    CandidateSolver solver(sub_.model, cut_, traps, settings_.stop);
    State candidate;
    std::vector<Cube> targets;
    for (std::size_t tried = 0; tried < kMostCandidatesBelow; ++tried) {
      if (!solver.next(candidate)) return false;
      runtime::pollStop(settings_.stop);
      tick_();
      targets = traps;
      for (const Cube& child : children)
        if (!inCube(candidate, child)) targets.push_back(child);
      const std::optional<Cube> reaching = walkInto(candidate, targets, 8 * freeNodes() + 64);
      if (!reaching) return true;
      solver.block(*reaching);
    }
    return true;
  }

  // The attractors of this node of the succession that lie outside
  // `children` (its maximal trap spaces, local cubes): false when the
  // candidates are too many. A walk that ends in a child rules out a cube
  // of candidates (a trap space that an attractor meets holds it); the
  // others are decided by their forward sets.
  bool searchOutside(const std::vector<Cube>& children, std::vector<Attractor>& found) {
    CandidateSolver solver(sub_.model, cut_, children, settings_.stop);
    State candidate;
    std::size_t decided = 0;
    for (std::size_t tried = 0; solver.next(candidate); ++tried) {
      if (tried == kMostCandidatesRuledOut) return false;
      runtime::pollStop(settings_.stop);
      tick_();
      std::optional<Cube> reaching;
      for (std::uint64_t steps = 4 * freeNodes() + 16; steps <= 64 * freeNodes() + 256 && !reaching;
           steps *= 4)
        reaching = walkInto(candidate, children, steps);
      if (reaching) {
        solver.block(*reaching);
        continue;
      }
      if (known(candidate)) continue;
      if (++decided > kMostCandidates) return false;
      decideCandidate(candidate, children, found);
    }
    return true;
  }

 private:
  // Whether every candidate reaches every other, each shown by a path: from
  // a candidate, a step of a node of the cut, then steps outside the cut
  // until none is left, which ends at a candidate (the network with the
  // cut held has no negative cycle). The candidates met that way form a
  // graph, strongly connected when the answer is yes.
  bool reachEachOther(const std::vector<State>& candidates) {
    std::unordered_map<Packed, std::size_t> number;
    for (std::size_t k = 0; k < candidates.size(); ++k) number.emplace(pack(candidates[k]), k);
    std::vector<std::vector<std::size_t>> next(candidates.size());
    Walker walker(functions_, cut_);
    simulation::Random random(0xca7);
    const std::uint64_t mostSteps = 64 * freeNodes() + 4096;
    std::uint64_t walked = 0;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      runtime::pollStop(settings_.stop);
      tick_();
      walker.start(candidates[k]);
      const std::vector<std::size_t> flips = walker.unstable(1);
      if (flips.empty()) return candidates.size() == 1;  // a steady state
      for (const std::size_t flip : flips) {
        walker.start(candidates[k]);
        walker.flip(flip);
        std::uint64_t steps = 0;
        while (steps < mostSteps && walker.step(random, true)) ++steps;
        walked += steps;
        if (walked > kMostWalkSteps) return false;
        const auto at = number.find(pack(walker.state()));
        if (at != number.end()) next[k].push_back(at->second);
      }
    }
    // Strongly connected: candidate 0 reaches all, and all reach it.
    const auto reachesAll = [&](const std::vector<std::vector<std::size_t>>& edges) {
      std::vector<bool> seen(edges.size(), false);
      std::vector<std::size_t> queue{0};
      seen[0] = true;
      for (std::size_t at = 0; at < queue.size(); ++at)
        for (const std::size_t to : edges[queue[at]])
          if (!seen[to]) {
            seen[to] = true;
            queue.push_back(to);
          }
      return queue.size() == edges.size();
    };
    std::vector<std::vector<std::size_t>> back(candidates.size());
    for (std::size_t k = 0; k < next.size(); ++k)
      for (const std::size_t to : next[k]) back[to].push_back(k);
    return reachesAll(next) && reachesAll(back);
  }

  // Too many candidates to list: the candidates as a BDD, shrinking until
  // empty. From a candidate, F, the states it reaches, holds an attractor;
  // if F lies within B, the states of F that reach the start back, F is
  // one; otherwise no state of B lies in one, and the search goes on from a
  // state of F outside B. Every candidate that reaches a found attractor
  // then leaves. Each attractor holds a candidate, so none is missed.
  // Unless `always`, a set of at most kMostCandidates candidates goes to
  // listedBySets_ instead, and the answer is true: the explicit proof is
  // quicker.
  bool proveBySets(std::vector<Attractor>& found, bool always = false) {
    const std::size_t nodes = freeNodes();
    const bdds::Session session(searchSession(nodes, settings_));
    const std::vector<bdd> functions = bdds::functionBdds(sub_.model, identityOrder());
    bdd candidates = bddtrue;
    for (std::size_t k = nodes; k-- > 0;)
      if (!cut_[k]) candidates &= bdd_biimp(bdd_ithvar(static_cast<int>(k)), functions[k]);
    if (!always && countStates(candidates, nodes).saturated <= kMostCandidates) {
      listedBySets_.emplace();
      forEachState(candidates, nodes, [&](const State& state) { listedBySets_->push_back(state); });
      return true;
    }
    const Saturation saturation(allVariables(), functions, settings_.stop);
    bdd basin = bddfalse;
    while (candidates != bddfalse) {
      State from = walkFrom(smallestState(candidates, nodes));
      bdd reached;
      for (;;) {
        runtime::pollStop(settings_.stop);
        tick_();
        const bdd start = cubeOfLocal(from);
        reached = saturation.forward(start);
        const bdd back = saturation.backward(start, reached);
        candidates &= !back;
        const bdd beyond = reached & !back;
        if (beyond == bddfalse) break;
        from = walkFrom(smallestState(beyond, nodes));
      }
      found.push_back(fromSet(reached));
      basin = saturation.backward(basin | reached, bddtrue);
      candidates &= !basin;
    }
    return false;
  }

  // Where a random walk of a few steps per node leads from `start`: most
  // often a state of an attractor, from which the forward set is found far
  // quicker than from a candidate, where most nodes agree with their functions.
  State walkFrom(const State& start) {
    Walker walker(functions_, cut_);
    walker.start(start);
    for (std::uint64_t k = 0; k < 16 * freeNodes() + 64 && walker.step(random_, false); ++k) {
    }
    return walker.state();
  }

  // A random walk of at most `steps` steps from `start`, looked at every
  // few steps: once in one of `targets`, the cube of the states from which
  // the same steps lead there too (reachingCube); nullopt when it ends
  // elsewhere.
  std::optional<Cube> walkInto(const State& start, const std::vector<Cube>& targets, std::uint64_t steps) {
    Walker walker(functions_, cut_);
    walker.start(start);
    trail_.clear();
    for (std::uint64_t k = 0; k < steps; ++k) {
      const bool stepped = walker.step(random_, false);
      if (stepped) trail_.push_back(static_cast<std::uint32_t>(walker.lastStep()));
      if (stepped && k % 16 != 15 && k + 1 < steps) continue;
      // The target with the fewest fixed nodes gives the largest cube.
      const Cube* reached = nullptr;
      for (const Cube& target : targets)
        if ((reached == nullptr || target.size() < reached->size()) && inCube(walker.state(), target))
          reached = &target;
      if (reached != nullptr) return reachingCube(start, *reached);
      if (!stepped) break;
    }
    return std::nullopt;
  }

  // The states that agree with `start` on every node that the walk trail_
  // from it into `target` depended on. Going back from the end, a step is
  // kept when its node is needed later (by `target` or a kept step), and
  // then the nodes that decide its function are needed before it. From any
  // state of the cube, the kept steps are steps, in the same order, and end
  // in `target`: every state of it reaches `target`.
  Cube reachingCube(const State& start, const Cube& target) {
    State state = start;
    for (const std::uint32_t node : trail_) state[node] = static_cast<char>(state[node] ^ 1);
    std::vector<char> needed(freeNodes(), 0);
    for (const auto& [node, value] : target) needed[node] = 1;
    for (std::size_t k = trail_.size(); k-- > 0;) {
      const std::uint32_t node = trail_[k];
      state[node] = static_cast<char>(state[node] ^ 1);
      if (needed[node] != 0) justifier_.mark(node, state, needed);
    }
    Cube cube;
    for (std::size_t node = 0; node < needed.size(); ++node)
      if (needed[node] != 0) cube.push_back({static_cast<std::uint32_t>(node), start[node]});
    return cube;
  }

  bool known(const State& local) const {
    const Packed packed = pack(local);
    for (const std::unordered_set<Packed>& states : members_)
      if (states.count(packed) > 0) return true;
    return false;
  }

  // Decides whether an attractor holds `candidate` and adds it to `found`
  // when it is new: explicitly while its forward set is small, with BDDs
  // beyond. A forward set that meets `avoid` holds no attractor wanted here.
  void decideCandidate(const State& candidate, const std::vector<Cube>& avoid,
                       std::vector<Attractor>& found) {
    const Explored explored = explore(functions_, candidate, explicitBound(), avoid, settings_.stop);
    if (explored.metAvoided) return;
    if (explored.complete) {
      for (const std::vector<std::uint32_t>& component : terminalComponents(explored)) {
        State local(freeNodes(), 0);
        unpack(explored.states[component.front()], local);
        if (known(local)) continue;
        std::vector<State> states;
        std::unordered_set<Packed> members;
        for (const std::uint32_t k : component) {
          unpack(explored.states[k], local);
          states.push_back(globalState(space_, sub_.nodes, local));
          members.insert(explored.states[k]);
        }
        members_.push_back(std::move(members));
        found.push_back(fromStates(std::move(states)));
      }
      return;
    }
    // Its forward set by BDDs over the free nodes: an attractor when the
    // candidate is reached back from all of it.
    const bdds::Session session(searchSession(freeNodes(), settings_));
    const std::vector<bdd> functions = bdds::functionBdds(sub_.model, identityOrder());
    const Saturation saturation(allVariables(), functions, settings_.stop);
    const bdd start = cubeOfLocal(candidate);
    const bdd reached = saturation.forward(start);
    for (const Cube& cube : avoid) {
      bdd inside = bddtrue;
      for (const auto& [node, value] : cube)
        inside &= value != 0 ? bdd_ithvar(static_cast<int>(node)) : bdd_nithvar(static_cast<int>(node));
      if ((reached & inside) != bddfalse) return;
    }
    const bdd back = saturation.backward(start, reached);
    if ((reached & !back) != bddfalse) return;
    std::unordered_set<Packed> members;
    members.insert(pack(candidate));
    members_.push_back(std::move(members));
    // Another candidate of the same attractor finds it again.
    Attractor attractor = fromSet(reached);
    for (const Attractor& before : found)
      if (before.smallest == attractor.smallest) return;
    found.push_back(std::move(attractor));
  }

  // The one attractor that holds `candidate`: its states explicitly while
  // few, by BDDs beyond; uncounted where counting would cost more than
  // the proof (unless Settings::exactSizes).
  Attractor attractorOf(const State& candidate) {
    const Explored explored = explore(functions_, candidate, explicitBound(), {}, settings_.stop);
    if (explored.complete) {
      std::vector<State> states;
      State local(freeNodes(), 0);
      for (const Packed& packed : explored.states) {
        unpack(packed, local);
        states.push_back(globalState(space_, sub_.nodes, local));
      }
      return fromStates(std::move(states));
    }
    bdds::SessionOptions options = searchSession(freeNodes(), settings_);
    if (!settings_.exactSizes) options.workLimit = kCountingWork;
    try {
      const bdds::Session session(options);
      const std::vector<bdd> functions = bdds::functionBdds(sub_.model, identityOrder());
      const Saturation saturation(allVariables(), functions, settings_.stop);
      return fromSet(saturation.forward(cubeOfLocal(walkFrom(candidate))));
    } catch (const bdds::TableFull&) {
      if (settings_.exactSizes) throw;
    }
    // Uncounted: written as the space that holds it.
    Attractor attractor;
    attractor.subspace = space_;
    attractor.size = kUncountedSize;
    attractor.smallest = globalState(space_, sub_.nodes, candidate);
    return attractor;
  }

  std::size_t explicitBound() const {
    return std::min(kMostExplicitStates, kExplicitBytes / (2 * ((freeNodes() + 7) / 8) + 96));
  }
  std::vector<std::uint32_t> identityOrder() const {
    std::vector<std::uint32_t> order(freeNodes());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    return order;
  }
  std::vector<int> allVariables() const {
    std::vector<int> all(freeNodes());
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    return all;
  }
  static bdd cubeOfLocal(const State& local) {
    bdd cube = bddtrue;
    for (std::size_t k = local.size(); k-- > 0;)
      cube &= local[k] != 0 ? bdd_ithvar(static_cast<int>(k)) : bdd_nithvar(static_cast<int>(k));
    return cube;
  }

  // The attractor of the explicit model states `states`.
  Attractor fromStates(std::vector<State> states) const {
    std::sort(states.begin(), states.end());
    Attractor attractor;
    attractor.count = states.size();
    attractor.size = std::to_string(states.size());
    attractor.subspace.assign(states.front().begin(), states.front().end());
    for (const State& state : states)
      for (std::size_t node = 0; node < state.size(); ++node)
        if (attractor.subspace[node] != state[node]) attractor.subspace[node] = model::kFree;
    attractor.smallest = states.front();
    if (attractor.count <= settings_.maxStates) attractor.states = std::move(states);
    return attractor;
  }

  // The attractor of the local state set `set`.
  Attractor fromSet(const bdd& set) const {
    Attractor attractor;
    const std::size_t nodes = freeNodes();
    const StateCount count = countStates(set, nodes);
    attractor.size = count.decimal;
    attractor.count = count.saturated;
    const Subspace local = enclosingSubspace(set, nodes);
    attractor.subspace = space_;
    for (std::size_t k = 0; k < nodes; ++k) attractor.subspace[sub_.nodes[k]] = local[k];
    attractor.smallest = globalState(space_, sub_.nodes, smallestState(set, nodes));
    if (attractor.count <= settings_.maxStates)
      forEachState(set, nodes, [&](const State& state) {
        attractor.states.push_back(globalState(space_, sub_.nodes, state));
      });
    return attractor;
  }

  std::function<void()> tick_;
  Subspace space_;
  Subnetwork sub_;
  simulation::Functions functions_;
  std::vector<bool> cut_;  // local node -> in the set that meets every negative cycle
  Justifier justifier_{sub_.model};
  std::vector<std::uint32_t> trail_;  // the nodes that walkInto's walk flipped, in order
  const Settings& settings_;
  std::vector<std::unordered_set<Packed>> members_;  // local states known to lie in a found attractor
  simulation::Random random_{0xa77};                 // the walks, the same in every run
  std::optional<std::vector<State>> listedBySets_;   // the candidates that proveBySets listed
};

// The product of two decimal numbers.
std::string decimalProduct(const std::string& a, const std::string& b) {
  std::vector<unsigned> digits(a.size() + b.size(), 0);
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;) {
      const std::size_t at = i + j + 1;
      const unsigned sum = digits[at] + static_cast<unsigned>(a[i] - '0') * static_cast<unsigned>(b[j] - '0');
      digits[at] = sum % 10;
      digits[at - 1] += sum / 10;
    }
  std::string product;
  for (const unsigned digit : digits)
    if (!product.empty() || digit != 0) product.push_back(static_cast<char>('0' + digit));
  return product.empty() ? "0" : product;
}

// The attractors of a space whose free nodes fall into `parts`, from each
// part's attractors `ofPart` (found with the other parts' nodes held):
// every combination of one attractor per part, its states the product.
std::vector<Attractor> productOf(const Subspace& space, const std::vector<std::vector<std::size_t>>& parts,
                                 const std::vector<std::vector<Attractor>>& ofPart, std::uint64_t maxStates) {
  std::vector<Attractor> product;
  std::vector<std::size_t> pick(parts.size(), 0);
  for (;;) {
    Attractor attractor;
    attractor.subspace = space;
    attractor.smallest = globalState(space, {}, {});
    attractor.size = "1";
    attractor.count = 1;
    bool uncounted = false;
    for (std::size_t part = 0; part < parts.size(); ++part) {
      const Attractor& factor = ofPart[part][pick[part]];
      for (const std::size_t node : parts[part]) {
        attractor.subspace[node] = factor.subspace[node];
        attractor.smallest[node] = factor.smallest[node];
      }
      uncounted = uncounted || factor.size == kUncountedSize;
      if (!uncounted) attractor.size = decimalProduct(attractor.size, factor.size);
      attractor.count = factor.count != 0 && attractor.count > ~std::uint64_t{0} / factor.count
                            ? ~std::uint64_t{0}
                            : attractor.count * factor.count;
    }
    if (uncounted) {
      attractor.size = kUncountedSize;
      attractor.subspace = space;
      attractor.count = 0;
    } else if (attractor.count <= maxStates) {
      attractor.states.push_back(attractor.smallest);
      for (std::size_t part = 0; part < parts.size(); ++part) {
        std::vector<State> grown;
        for (const State& partial : attractor.states)
          for (const State& state : ofPart[part][pick[part]].states) {
            grown.push_back(partial);
            for (const std::size_t node : parts[part]) grown.back()[node] = state[node];
          }
        attractor.states = std::move(grown);
      }
      std::sort(attractor.states.begin(), attractor.states.end());
    }
    product.push_back(std::move(attractor));
    std::size_t part = 0;
    while (part < parts.size() && ++pick[part] == ofPart[part].size()) pick[part++] = 0;
    if (part == parts.size()) return product;
  }
}

// The attractors of the minimal trap space `trap` into `found`; false when
// they are beyond these methods. A space whose free nodes fall into parts
// is proven part by part, each with the other parts held.
bool proveMinimalTrapSpace(const model::BooleanModel& model, const Subspace& trap, const Settings& settings,
                           const std::function<void()>& report, std::vector<Attractor>& found) {
  SpaceSearch search(model, trap, settings, report);
  const std::vector<std::vector<std::size_t>> parts = search.parts();
  if (parts.size() <= 1) return search.proveMinimal(found);
  std::vector<std::vector<Attractor>> ofPart;
  for (const std::vector<std::size_t>& part : parts) {
    Subspace held = trap;
    std::vector<bool> inPart(trap.size(), false);
    for (const std::size_t node : part) inPart[node] = true;
    for (std::size_t node = 0; node < held.size(); ++node)
      if (held[node] == model::kFree && !inPart[node]) held[node] = 0;
    SpaceSearch partSearch(model, held, settings, report);
    ofPart.emplace_back();
    if (!partSearch.proveMinimal(ofPart.back())) return false;
  }
  found = productOf(trap, parts, ofPart, settings.maxStates);
  return true;
}

// The maximal trap spaces of a local network, as cubes.
std::vector<Cube> maximalTrapSpaces(const model::BooleanModel& network, const runtime::StopFlag* stop) {
  std::vector<Cube> cubes;
  trapspaces::Options options;
  options.kind = trapspaces::Kind::Maximal;
  options.stop = stop;
  const trapspaces::Result listed = trapspaces::listTrapSpaces(network, options, [&](const Subspace& space) {
    Cube cube;
    for (std::size_t k = 0; k < space.size(); ++k)
      if (space[k] != model::kFree)
        cube.push_back({static_cast<std::uint32_t>(k), static_cast<char>(space[k])});
    cubes.push_back(std::move(cube));
    return true;
  });
  if (listed.outcome == Outcome::Stopped) throw runtime::Stopped();
  return cubes;
}

}  // namespace

void searchByTrapSpaces(const model::BooleanModel& model, const Settings& settings, Result& result,
                        const std::function<void(std::size_t first)>& hand) {
  const std::size_t nodes = model.nodeCount();
  const auto report = [&] {
    result.progress.attractors = result.attractors.size();
    if (settings.progress) settings.progress(result.progress);
  };
  // The minimal trap spaces, each proven in turn, in trapspaces' order;
  // with a limit only the first `limit` (they hold that many at least). A
  // steady one is proven as it is listed, when all before it are: the
  // listing holds the BDD package, which the others may need.
  std::vector<Subspace> traps;
  std::size_t next = 0;  // the first of `traps` not proven yet
  const auto full = [&] { return settings.limit != 0 && result.attractors.size() >= settings.limit; };
  const auto prove = [&](const Subspace& trap) {
    runtime::pollStop(settings.stop);
    const std::size_t first = result.attractors.size();
    std::vector<Attractor> found;
    if (std::find(trap.begin(), trap.end(), model::kFree) == trap.end()) {
      found.push_back(Attractor());
      Attractor& steady = found.back();
      steady.smallest = globalState(trap, {}, {});
      steady.subspace = trap;
      steady.size = "1";
      steady.count = 1;
      if (settings.maxStates != 0) steady.states.push_back(steady.smallest);
    } else {
      if (!proveMinimalTrapSpace(model, trap, settings, report, found)) {
        found.clear();
        saturateWithin(model, settings, trap, result);
        if (result.outcome != Outcome::Complete) throw ResourceStop();
      }
    }
    for (Attractor& attractor : found) {
      attractor.trapSpace = trap;
      result.attractors.push_back(std::move(attractor));
    }
    std::sort(result.attractors.begin() + static_cast<std::ptrdiff_t>(first), result.attractors.end(),
              [](const Attractor& a, const Attractor& b) { return a.smallest < b.smallest; });
    result.progress.trapSpacesSearched = ++next;
    hand(first);
    report();
  };
  trapspaces::Options options;
  options.stop = settings.stop;
  options.limit = settings.limit;
  const trapspaces::Result listed = trapspaces::listTrapSpaces(model, options, [&](const Subspace& space) {
    traps.push_back(space);
    result.progress.trapSpaces = traps.size();
    if (next + 1 == traps.size() && std::find(space.begin(), space.end(), model::kFree) == space.end())
      prove(space);
    return true;
  });
  if (listed.outcome == Outcome::Stopped) throw runtime::Stopped();
  while (next < traps.size() && !full()) prove(traps[next]);
  if (full()) return;

  // The attractors outside them: the succession from the whole space down.
  std::vector<Attractor> outside;
  std::set<State> seen;  // their smallest states: one attractor may be met from two nodes
  Percolator percolator(model);
  std::vector<Subspace> open{percolator.percolate(Subspace(nodes, model::kFree))};
  std::set<Subspace> entered{open.front()};
  bool saturate = false;
  while (!open.empty() && !saturate) {
    runtime::pollStop(settings.stop);
    const Subspace space = std::move(open.back());
    open.pop_back();
    ++result.progress.leaves;
    result.progress.openBranches = open.size();
    report();
    SpaceSearch search(model, space, settings, report);
    // No negative cycle: every attractor in it is steady, in it and below.
    if (search.freeNodes() == 0 || !search.hasNegativeCycle()) continue;
    const std::vector<std::size_t>& free = search.subnetwork().nodes;
    // The minimal trap spaces inside it (the others do not meet it).
    std::vector<Cube> inside;
    for (const Subspace& trap : traps) {
      bool within = true;
      for (std::size_t node = 0; node < nodes && within; ++node)
        within = space[node] == model::kFree || space[node] == trap[node];
      if (!within) continue;
      Cube cube;
      for (std::size_t k = 0; k < free.size(); ++k)
        if (trap[free[k]] != model::kFree)
          cube.push_back({static_cast<std::uint32_t>(k), static_cast<char>(trap[free[k]])});
      inside.push_back(std::move(cube));
    }
    std::vector<Cube> children;
    const std::size_t holding = search.holdingNode();
    if (holding != kNone) {
      // Every attractor lies in one half.
      children = {{{static_cast<std::uint32_t>(holding), 0}}, {{static_cast<std::uint32_t>(holding), 1}}};
    } else {
      children = maximalTrapSpaces(search.subnetwork().model, settings.stop);
    }
    if (!search.mayHoldOutside(inside, children)) continue;
    if (holding == kNone) {
      if (children.empty()) continue;  // a minimal trap space
      std::vector<Attractor> found;
      if (!search.searchOutside(children, found)) {
        saturate = true;
        break;
      }
      for (Attractor& attractor : found)
        if (seen.insert(attractor.smallest).second) outside.push_back(std::move(attractor));
    }
    for (const Cube& cube : children) {
      Subspace child = space;
      for (const auto& [local, value] : cube) child[free[local]] = value;
      child = percolator.percolate(std::move(child));
      if (entered.insert(child).second) open.push_back(std::move(child));
    }
    // Past its bound the exact saturation, whose cost grows with its BDDs
    // rather than with the succession, takes over.
    if (entered.size() > std::max(kMostSuccessionNodes, kSuccessionNodesPerNode * nodes)) saturate = true;
  }
  if (saturate) {
    saturateOutside(model, settings, traps, result);
    if (result.outcome != Outcome::Complete) throw ResourceStop();
    return;
  }
  for (Attractor& attractor : outside) {
    attractor.outsideMinimalTrapSpaces = true;
    result.attractors.push_back(std::move(attractor));
  }
}

}  // namespace attractors
