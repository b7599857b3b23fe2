// The report is written after all input has been read, so nothing can come
// between its lines: it is gathered in a TextSink and the driver flushes once
// at the end.
#include "builder/report.h"

#include <charconv>
#include <cstring>

#include "runtime/text_sink.h"

namespace gatewright {

std::int32_t CountEdges(const filters::PackedTrees& store, std::size_t tree) {
  std::int32_t edges = 0;
  filters::PackedTrees::Reader reader = store.read(tree);
  filters::PackedNode literal;
  while (reader.next(literal))
    if (literal.kind == filters::VAR && isEdge(literal)) ++edges;
  return edges;
}

EdgeTarget::EdgeTarget(std::int32_t target) {
  text[0] = ' ';
  size = static_cast<std::size_t>(std::to_chars(text + 1, text + sizeof text, target).ptr - text);
}

void writeEdgeLine(runtime::TextSink& out, std::int32_t source, const EdgeTarget& target, bool negative) {
  // Written in place: there are millions of them.
  char* const line = out.room(48);
  char* at = line;
  *at++ = '\n';
  at = std::to_chars(at, line + 12, source).ptr;
  std::memcpy(at, target.text, sizeof target.text);
  at += target.size;
  std::memcpy(at, negative ? " -1" : " 1 ", 3);
  at += negative ? 3 : 2;
  out.commit(at);
}

void writeReport(runtime::TextSink& out, std::size_t nodes, std::int64_t NumEdges,
                 std::int32_t nitial_n_nodes, const std::vector<bool>& Negatives, const EdgeWriter& edgesOf) {
  out.number(nodes);
  out.put('\n');
  out.number(NumEdges);
  for (std::size_t i = 0; i < nodes; ++i) edgesOf(out, i);
  static const char sections[] = "\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n";
  out.append(sections, sizeof sections - 1);
  out.number(nitial_n_nodes);
  static const char inverted[] = "\n\nINVERTED_NODES_BN\n";
  out.append(inverted, sizeof inverted - 1);
  for (std::size_t i = 0; i < Negatives.size(); ++i) {
    if (!Negatives[i]) continue;
    out.number(i + 1);
    out.put('\n');
  }
}

}  // namespace gatewright
