// One pass over the states in number order evaluates the free nodes'
// functions on a model state that is kept between states (only the free
// nodes' values are rewritten), so a model with many held nodes costs no
// more per state than one without. The DOT lists the clusters first, then
// the other states, then the edges, each in state order, so the same model
// always gives the same bytes.
#include "stg/state_graph.h"

#include <cassert>
#include <ostream>
#include <string>

#include "digraph/components.h"

namespace stg {

// Numbers the states of the free nodes 0 to 2^m - 1, with the first free node as the highest bit,
// computes each state's successors, then picks out the attractors as the strongly connected
// components that no edge leaves. `held` needs an entry for every node: negative for a free one,
// otherwise the value it is fixed at.
StateGraph buildStateGraph(const simulation::Functions& functions, const std::vector<int>& held,
                           simulation::Update update) {
  StateGraph result;
  result.update = update;
  const std::size_t n = functions.nodeCount();
  result.held.assign(n, 0);
  for (std::uint32_t node = 0; node < n; ++node) {
    if (held[node] < 0)
      result.nodes.push_back(node);
    else
      result.held[node] = static_cast<char>(held[node]);
  }
  const std::size_t m = result.nodes.size();
  assert(m <= kMostFreeNodes);
  // The shift has to fit in 32 bits, which the bound on m is there for. With every node held, m is
  // 0 and the graph has the single state 0.
  const std::uint32_t states = std::uint32_t{1} << m;
  simulation::State state = result.held;
  std::vector<std::uint32_t> successors;
  for (std::uint32_t k = 0; k < states; ++k) {
    for (std::size_t i = 0; i < m; ++i) state[result.nodes[i]] = result.bit(k, i) ? 1 : 0;
    successors.clear();
    std::uint32_t image = 0;
    // Sync gathers all next values into one image, so every state has exactly one successor,
    // itself when steady. Async adds one successor per node whose function disagrees with its
    // value, so a steady state has none. For m = 3 and k = 5 (101), a disagreeing second node has
    // mask 2 and leads to state 7 (111).
    for (std::size_t i = 0; i < m; ++i) {
      const bool next = functions.value(result.nodes[i], state);
      const std::uint32_t mask = std::uint32_t{1} << (m - 1 - i);
      if (update == simulation::Update::Sync)
        image |= next ? mask : 0;
      else if (next != result.bit(k, i))
        successors.push_back(k ^ mask);
    }
    if (update == simulation::Update::Sync) successors.push_back(image);
    // Vertices are added in state order, so a vertex's number is its state; a successor may be a
    // state not added yet.
    result.graph.addVertex(successors.begin(), successors.end());
  }

  const digraph::Components components = digraph::stronglyConnectedComponents(result.graph);
  const std::vector<bool> terminal = digraph::terminalComponents(result.graph, components);
  // Each component's first member is its smallest state: by those, in order.
  std::vector<bool> listed(components.count(), false);
  // Walking the states upwards meets each component at its smallest state. Terminal components {1,
  // 6} and {3} become attractors 1 and 2, whatever numbers the component search gave them.
  for (std::uint32_t k = 0; k < states; ++k) {
    const std::uint32_t c = components.of[k];
    if (!terminal[c] || listed[c]) continue;
    listed[c] = true;
    result.attractors.emplace_back(components.members.begin() + components.first[c],
                                   components.members.begin() + components.first[c + 1]);
  }
  return result;
}

namespace {

// A fill and a line colour per attractor, repeated after eight.
constexpr const char* kFills[] = {"#b3e2cd", "#fdcdac", "#cbd5e8", "#f4cae4",
                                  "#e6f5c9", "#fff2ae", "#f1e2cc", "#cccccc"};
constexpr const char* kLines[] = {"#1b9e77", "#d95f02", "#7570b3", "#e7298a",
                                  "#66a61e", "#e6ab02", "#a6761d", "#666666"};

// A name inside a DOT string: quotes and backslashes escaped.
std::string dotEscaped(const std::string& name) {
  std::string text;
  for (const char c : name) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text;
}

// The characters follow the order of `nodes`, the same order as the names in the graph's label.
// Without free nodes the string is empty and the one state is named just s.
std::string bitsOf(const StateGraph& graph, std::uint32_t k) {
  std::string bits;
  for (std::size_t i = 0; i < graph.nodes.size(); ++i) bits += graph.bit(k, i) ? '1' : '0';
  return bits;
}

void writeState(std::ostream& out, const StateGraph& graph, std::uint32_t k, const char* indent) {
  const std::string bits = bitsOf(graph, k);
  out << indent << 's' << bits << " [label=\"" << bits << "\"];\n";
}

}  // namespace

// `model` must be the one the graph was built from, since its names are looked up by node number.
void writeDot(std::ostream& out, const StateGraph& graph, const model::BooleanModel& model) {
  const bool sync = graph.update == simulation::Update::Sync;
  out << "digraph stg {\n"
         "  // The state transition graph under "
      << (sync ? "sync" : "async")
      << " update: a box per state, labelled with\n"
         "  // its values in the order of the graph's label; each attractor's states\n"
         "  // are in a cluster of its own colour.\n";
  out << "  label=\"" << (sync ? "sync" : "async") << " update, " << graph.stateCount()
      << (graph.stateCount() == 1 ? " state" : " states") << "\\lstate: ";
  for (std::size_t i = 0; i < graph.nodes.size(); ++i)
    out << (i == 0 ? "" : " ") << dotEscaped(model.names[graph.nodes[i]]);
  if (graph.nodes.empty()) out << "(no node free)";
  // `held` has 0 for free nodes too, so it cannot tell a free node from one held at 0; this table
  // can.
  std::vector<bool> free(graph.held.size(), false);
  for (const std::uint32_t node : graph.nodes) free[node] = true;
  bool first = true;
  for (std::size_t node = 0; node < graph.held.size(); ++node) {
    if (free[node]) continue;
    out << (first ? "\\lheld: " : " ") << dotEscaped(model.names[node]) << '=' << int{graph.held[node]};
    first = false;
  }
  out << "\\l\";\n"
         "  labelloc=t;\n"
         "  node [shape=box, style=rounded, fontname=monospace];\n";
  std::vector<bool> inAttractor(graph.stateCount(), false);
  for (std::size_t a = 0; a < graph.attractors.size(); ++a) {
    const std::vector<std::uint32_t>& states = graph.attractors[a];
    // The ninth attractor (a = 8) takes the first colour again.
    const std::size_t colour = a % (sizeof kFills / sizeof kFills[0]);
    out << "  subgraph cluster_" << a + 1 << " {\n    label=\"attractor " << a + 1 << ": ";
    // Under sync each state has one successor, so a terminal component of several states is a
    // single cycle and its size is the cycle's length. An async attractor may branch, so only its
    // states are counted.
    if (states.size() == 1)
      out << "steady state";
    else
      out << (sync ? "cycle of " : "") << states.size() << (sync ? "" : " states");
    out << "\";\n    style=filled; fillcolor=\"" << kFills[colour] << "\"; color=\"" << kLines[colour]
        << "\";\n    node [style=\"rounded,filled\", fillcolor=white, color=\"" << kLines[colour] << "\"];\n";
    for (const std::uint32_t k : states) {
      // Keeps the state from being declared again outside its cluster.
      inAttractor[k] = true;
      writeState(out, graph, k, "    ");
    }
    out << "  }\n";
  }
  for (std::uint32_t k = 0; k < graph.stateCount(); ++k)
    if (!inAttractor[k]) writeState(out, graph, k, "  ");
  for (std::uint32_t k = 0; k < graph.stateCount(); ++k) {
    const std::string from = bitsOf(graph, k);
    for (std::uint32_t e = graph.graph.first[k]; e < graph.graph.first[k + 1]; ++e)
      out << "  s" << from << " -> s" << bitsOf(graph, graph.graph.heads[e]) << ";\n";
  }
  out << "}\n";
}

}  // namespace stg
