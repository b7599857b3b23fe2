// Writers of the readable export formats. Output goes through a TextSink,
// which hands it to the stream in large blocks: a network of a million nodes
// is written token by token.
#include "export/network_writers.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <unordered_set>

#include "export/dot_layout.h"
#include "runtime/text_sink.h"

namespace exporting {

namespace {

// Writes the network as it is stored, one entry per node with appended nodes included, as .bnet,
// SIF or DOT text. exportNames settles a distinct name for each node first, and the writers look
// names up by node index, so the names must come from the same network. Literals are written with
// their stored polarity: an inverted node already carries a name that stands for the complement,
// so the writers add no NOT for it.
void write(runtime::TextSink& text, std::string_view piece) { text.append(piece.data(), piece.size()); }

bool isAppended(const results::AndNotNetwork& network, std::size_t node) {
  return node >= network.initialCount;
}

}  // namespace

// Lengthens both prefixes by one underscore per round until no generated name clashes. With model
// nodes a and not_a, and a inverted, the first round makes not_a, which is taken; the second finds
// no model name beginning with not__ or aux__ and names the node not__a.
ExportNames exportNames(const model::NameMap& map, const results::AndNotNetwork& network) {
  ExportNames result;
  std::string separator = "_";
  for (;;) {
    result.invertedPrefix = "not" + separator;
    result.appendedPrefix = "aux" + separator;
    // A generated name can only equal a model name, or another generated
    // name (not_X and not_aux_k for X = aux_k), when a model name begins
    // with a prefix: without one, every name is known to be distinct.
    const auto hasPrefix = [&](const std::string& name) {
      // Searching backwards from position 0 can match at the start alone, so this tests for a
      // prefix.
      return name.rfind(result.invertedPrefix, 0) == 0 || name.rfind(result.appendedPrefix, 0) == 0;
    };
    if (std::none_of(map.names.begin(), map.names.end(), hasPrefix)) {
      result.names.resize(network.nodeCount());
      for (std::size_t node = 0; node < network.nodeCount(); ++node) {
        std::string& name = result.names[node];
        name = network.inverted[node] ? result.invertedPrefix : std::string();
        // Appended nodes are numbered from 1 over the whole network: node index 6 becomes aux_7,
        // or not_aux_7 when inverted.
        if (isAppended(network, node))
          name += result.appendedPrefix + std::to_string(node + 1);
        else
          name += map.names[node];
      }
      return result;
    }
    const std::unordered_set<std::string> modelNames(map.names.begin(), map.names.end());
    result.names.assign(network.nodeCount(), std::string());
    std::unordered_set<std::string> generated;
    bool clash = false;
    for (std::size_t node = 0; node < network.nodeCount() && !clash; ++node) {
      std::string& name = result.names[node];
      if (isAppended(network, node))
        name = result.appendedPrefix + std::to_string(node + 1);
      else
        name = map.names[node];
      // A model name kept as it is needs no check here: every generated name is compared with all
      // model names below.
      if (!network.inverted[node] && !isAppended(network, node)) continue;
      if (network.inverted[node]) name = result.invertedPrefix + name;
      // insert reports false for a name generated before: an inverted model node aux_7 and an
      // inverted appended node of index 6 both give not_aux_7.
      clash = modelNames.count(name) != 0 || !generated.insert(name).second;
    }
    if (!clash) return result;
    // The rounds must end: once the prefixes are longer than the longest model name, none can
    // begin with them.
    separator += '_';
  }
}

// An inverted node's line holds the AND it stores, not the model's function: if c is inverted and
// stores a AND NOT b, the line reads "not_c, a & !b".
void writeBnet(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names) {
  runtime::TextSink text(out);
  write(text, "# AND-NOT network written by Gatekit export.\n# ");
  write(text, names.invertedPrefix);
  write(text, "<name> holds the complement of model node <name>; ");
  write(text, names.appendedPrefix);
  write(text,
        "<k> are intermediate nodes,\n"
        "# computed from the current state within the same step.\n"
        "targets, factors\n");
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    write(text, names.names[node]);
    write(text, ", ");
    const results::AndNotLiteral* begin = network.literalsBegin(node);
    const results::AndNotLiteral* end = network.literalsEnd(node);
    if (begin == end) text.put('1');  // the empty AND
    for (const results::AndNotLiteral* literal = begin; literal != end; ++literal) {
      if (literal != begin) write(text, " & ");
      if (literal->complemented) text.put('!');
      write(text, names.names[literal->node]);
    }
    text.put('\n');
  }
}

void writeSif(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names) {
  runtime::TextSink text(out);
  for (std::size_t node = 0; node < network.nodeCount(); ++node)
    for (const results::AndNotLiteral* literal = network.literalsBegin(node);
         literal != network.literalsEnd(node); ++literal) {
      write(text, names.names[literal->node]);
      // The sign is relative to what the source stores: a complemented literal of an inverted node
      // a reads "not_a inhibits", although the AND needs a to be 1.
      write(text, literal->complemented ? "\tinhibits\t" : "\tactivates\t");
      write(text, names.names[node]);
      text.put('\n');
    }
}

// The map serves for freeInput alone; labels come from names, so that they agree with the other
// formats.
void writeDot(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names,
              const model::NameMap& map) {
  runtime::TextSink text(out);
  write(text,
        "digraph network {\n"
        "  // ellipse: model node; double ellipse: model input; dashed: inverted node;\n"
        "  // small grey box: appended node; green arrow: activates; red bar: inhibits\n");
  // Each literal becomes one edge below, so the literal count is the edge count.
  write(text, dotLayout(network.nodeCount(), network.literals.size()));
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    write(text, "  \"");
    write(text, names.names[node]);
    write(text, "\" [");
    // Tested before freeInput, which has rows for model nodes only: an appended index would run
    // past its end.
    if (isAppended(network, node))
      write(text, "shape=box, fontsize=8, width=0.2, height=0.2, color=gray50, fontcolor=gray30");
    else if (map.freeInput[node])
      write(text, "shape=ellipse, peripheries=2");
    else
      write(text, "shape=ellipse");
    if (network.inverted[node]) write(text, ", style=dashed");
    write(text, "];\n");
  }
  for (std::size_t node = 0; node < network.nodeCount(); ++node)
    for (const results::AndNotLiteral* literal = network.literalsBegin(node);
         literal != network.literalsEnd(node); ++literal) {
      write(text, "  \"");
      write(text, names.names[literal->node]);
      write(text, "\" -> \"");
      write(text, names.names[node]);
      write(text, literal->complemented ? "\" [arrowhead=tee, color=firebrick];\n"
                                        : "\" [arrowhead=normal, color=forestgreen];\n");
    }
  write(text, "}\n");
}

}  // namespace exporting
