// Building and writing the AIG. The appended nodes are turned into gates in
// the network's appendedOrder, so every gate's fanins exist before it and the
// variable numbers grow along every path, as binary AIGER requires.
#include "export/aiger.h"

#include <cassert>
#include <ostream>
#include <string_view>
#include <vector>

#include "runtime/text_sink.h"
#include "sat/and_graph.h"

namespace exporting {

namespace {

constexpr std::uint32_t kFalseLit = sat::AndGraph::kFalse;
constexpr std::uint32_t kTrueLit = sat::AndGraph::kTrue;

// Balanced tree over `lits` (the empty AND is true); `lits` is used up.
std::uint32_t andTree(sat::AndGraph& graph, std::vector<std::uint32_t>& lits) {
  if (lits.empty()) return kTrueLit;
  while (lits.size() > 1) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 1 < lits.size(); i += 2) lits[kept++] = graph.andOf(lits[i], lits[i + 1]);
    if (lits.size() % 2 == 1) lits[kept++] = lits.back();
    lits.resize(kept);
  }
  return lits[0];
}

void writeSymbols(runtime::TextSink& text, const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    text.put('l');
    text.number(i);
    text.put(' ');
    text.append(names[i]);
    text.put('\n');
  }
  const std::string_view comment =
      "c\nlatch i holds model node i+1 (synchronous update); AND gates are the "
      "appended nodes of the AND-NOT network\n";
  text.append(comment.data(), comment.size());
}

void writeHeader(runtime::TextSink& text, const char* magic, const Aig& aig) {
  text.append(magic, 3);
  text.put(' ');
  text.number(aig.maxVariable());
  text.append(" 0 ", 3);
  text.number(aig.latchCount);
  text.append(" 0 ", 3);
  text.number(aig.andCount());
  text.put('\n');
}

void appendVarint(runtime::TextSink& text, std::uint32_t value) {
  while (value >= 0x80) {
    text.put(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  text.put(static_cast<char>(value));
}

// A gate whose users all folded away (such as a AND !a one level up) is
// left without a reader; logic tools drop such gates when they read the file,
// so they are dropped here too and the rest renumbered in order.
void dropUnusedGates(Aig& aig) {
  const std::uint32_t gates = aig.andCount();
  const std::uint32_t firstGateVar = aig.latchCount + 1;
  std::vector<bool> used(gates, false);
  auto mark = [&](std::uint32_t lit) {
    if (lit / 2 >= firstGateVar) used[lit / 2 - firstGateVar] = true;
  };
  for (const std::uint32_t lit : aig.next) mark(lit);
  for (std::uint32_t g = gates; g-- > 0;) {
    if (!used[g]) continue;
    mark(aig.fanins[2 * g]);
    mark(aig.fanins[2 * g + 1]);
  }
  std::vector<std::uint32_t> newVar(gates, 0);
  std::uint32_t kept = 0;
  for (std::uint32_t g = 0; g < gates; ++g)
    if (used[g]) newVar[g] = firstGateVar + kept++;
  if (kept == gates) return;
  auto renumber = [&](std::uint32_t lit) {
    if (lit / 2 < firstGateVar) return lit;
    return 2 * newVar[lit / 2 - firstGateVar] + (lit & 1u);
  };
  for (std::uint32_t& lit : aig.next) lit = renumber(lit);
  std::vector<std::uint32_t> fanins;
  fanins.reserve(2 * kept);
  for (std::uint32_t g = 0; g < gates; ++g) {
    if (!used[g]) continue;
    fanins.push_back(renumber(aig.fanins[2 * g]));
    fanins.push_back(renumber(aig.fanins[2 * g + 1]));
  }
  aig.fanins = std::move(fanins);
}

}  // namespace

Aig buildAig(const results::AndNotNetwork& network) {
  Aig aig;
  const std::size_t initial = network.initialCount;
  aig.latchCount = static_cast<std::uint32_t>(initial);
  sat::AndGraph graph;
  // valueLit[j]: the AIG literal of the value node j holds (its log function).
  std::vector<std::uint32_t> valueLit(network.nodeCount(), kFalseLit);
  for (std::size_t j = 0; j < initial; ++j) valueLit[j] = graph.newInput() ^ (network.inverted[j] ? 1u : 0u);
  std::vector<std::uint32_t> lits;
  auto functionLit = [&](std::size_t node) {
    lits.clear();
    for (const results::AndNotLiteral* l = network.literalsBegin(node); l != network.literalsEnd(node); ++l)
      lits.push_back(valueLit[l->node] ^ (l->complemented ? 1u : 0u));
    return andTree(graph, lits);
  };
  for (const std::uint32_t node : network.appendedOrder) valueLit[node] = functionLit(node);
  aig.next.resize(initial);
  for (std::size_t node = 0; node < initial; ++node)
    aig.next[node] = functionLit(node) ^ (network.inverted[node] ? 1u : 0u);
  aig.fanins.reserve(2 * (graph.variableCount() - 1 - initial));
  for (std::uint32_t gate = aig.latchCount + 1; gate < graph.variableCount(); ++gate) {
    aig.fanins.push_back(graph.larger(gate));
    aig.fanins.push_back(graph.smaller(gate));
  }
  dropUnusedGates(aig);
  return aig;
}

void writeAag(std::ostream& out, const Aig& aig, const std::vector<std::string>& latchNames) {
  runtime::TextSink text(out);
  writeHeader(text, "aag", aig);
  for (std::uint32_t i = 0; i < aig.latchCount; ++i) {
    text.number(2 * (i + 1));
    text.put(' ');
    text.number(aig.next[i]);
    text.put('\n');
  }
  for (std::uint32_t g = 0; g < aig.andCount(); ++g) {
    text.number(2 * (aig.latchCount + 1 + g));
    text.put(' ');
    text.number(aig.fanins[2 * g]);
    text.put(' ');
    text.number(aig.fanins[2 * g + 1]);
    text.put('\n');
  }
  writeSymbols(text, latchNames);
}

void writeAig(std::ostream& out, const Aig& aig, const std::vector<std::string>& latchNames) {
  runtime::TextSink text(out);
  writeHeader(text, "aig", aig);
  for (std::uint32_t i = 0; i < aig.latchCount; ++i) {
    text.number(aig.next[i]);
    text.put('\n');
  }
  for (std::uint32_t g = 0; g < aig.andCount(); ++g) {
    const std::uint32_t lhs = 2 * (aig.latchCount + 1 + g);
    assert(lhs > aig.fanins[2 * g] && aig.fanins[2 * g] >= aig.fanins[2 * g + 1]);
    appendVarint(text, lhs - aig.fanins[2 * g]);
    appendVarint(text, aig.fanins[2 * g] - aig.fanins[2 * g + 1]);
  }
  writeSymbols(text, latchNames);
}

}  // namespace exporting
