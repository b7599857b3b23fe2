// Writers of the readable export formats. Output is gathered in a string and
// handed to the stream in large pieces, which keeps a network of a million
// nodes at a few seconds.
#include "gatekit/network_writers.h"

#include <ostream>
#include <unordered_set>

namespace {

// Buffers text and passes it on in pieces of about 64 KiB.
class Chunked {
 public:
  explicit Chunked(std::ostream& out) : out_(out) {}
  // Hands over whatever is still below the threshold. The end of the text reaches the stream only
  // here, so the stream must outlive this object, and a writer's output is complete only once its
  // Chunked has gone out of scope.
  ~Chunked() { out_ << text_; }
  Chunked(const Chunked&) = delete;
  Chunked& operator=(const Chunked&) = delete;
  Chunked& operator<<(const std::string& s) { return put(s.data(), s.size()); }
  Chunked& operator<<(const char* s) { return put(s, std::char_traits<char>::length(s)); }
  Chunked& operator<<(char c) { return put(&c, 1); }

 private:
  Chunked& put(const char* s, std::size_t n) {
    text_.append(s, n);
    // Tested after the append, so a piece exceeds 65536 bytes by at most the last string added,
    // and no string is ever split.
    if (text_.size() > (1u << 16)) {
      out_ << text_;
      text_.clear();
    }
    return *this;
  }
  std::ostream& out_;
  std::string text_;
};

bool isAppended(const AndNotNetwork& network, std::size_t node) {
  return node >= network.initialCount;
}

}  // namespace

// Tries separators "_", "__" and so on until no generated name equals a model name or another
// generated one. If the model has nodes a (inverted) and not_a, the first round clashes and the
// second yields not__a. The rounds end because a long enough separator outgrows every model name.
// The map needs an entry for each of the network's model nodes, as it is indexed unchecked.
ExportNames exportNames(const NameMap& map, const AndNotNetwork& network) {
  const std::unordered_set<std::string> modelNames(map.names.begin(), map.names.end());
  ExportNames result;
  std::string separator = "_";
  for (;;) {
    result.invertedPrefix = "not" + separator;
    result.appendedPrefix = "aux" + separator;
    // Starts each round afresh, since a clash leaves the previous round's names half filled.
    result.names.assign(network.nodeCount(), std::string());
    std::unordered_set<std::string> generated;
    bool clash = false;
    for (std::size_t node = 0; node < network.nodeCount() && !clash; ++node) {
      std::string& name = result.names[node];
      if (isAppended(network, node))
        name = result.appendedPrefix + std::to_string(node + 1);
      else
        name = map.names[node];
      // A plain model node keeps its own name, which is in modelNames and would always count as a
      // clash.
      if (!network.inverted[node] && !isAppended(network, node)) continue;
      // An inverted appended node carries both prefixes: index 4 becomes not_aux_5. An inverted
      // model node called aux_5 would get that same name, which only the set of generated names
      // detects.
      if (network.inverted[node]) name = result.invertedPrefix + name;
      clash = modelNames.count(name) != 0 || !generated.insert(name).second;
    }
    if (!clash) return result;
    separator += '_';
  }
}

// A literal reads the value its node holds, so an inverted node appears under its prefixed name
// and '!' depends on the literal alone: a target c reading a and the complement of b gives "c, a &
// !b".
void writeBnet(std::ostream& out, const AndNotNetwork& network, const ExportNames& names) {
  Chunked text(out);
  text << "# AND-NOT network written by Gatekit export.\n"
       << "# " << names.invertedPrefix << "<name> holds the complement of model node <name>; "
       << names.appendedPrefix << "<k> are intermediate nodes,\n"
       << "# computed from the current state within the same step.\n"
       << "targets, factors\n";
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    text << names.names[node] << ", ";
    const AndNotLiteral* begin = network.literalsBegin(node);
    const AndNotLiteral* end = network.literalsEnd(node);
    if (begin == end) text << '1';  // the empty AND
    for (const AndNotLiteral* literal = begin; literal != end; ++literal) {
      if (literal != begin) text << " & ";
      if (literal->complemented) text << '!';
      text << names.names[literal->node];
    }
    text << '\n';
  }
}

// Writes one line per literal, from the node read to its reader, so a node that has no literals
// and is read by none does not appear.
void writeSif(std::ostream& out, const AndNotNetwork& network, const ExportNames& names) {
  Chunked text(out);
  for (std::size_t node = 0; node < network.nodeCount(); ++node)
    for (const AndNotLiteral* literal = network.literalsBegin(node);
         literal != network.literalsEnd(node); ++literal)
      text << names.names[literal->node] << (literal->complemented ? "\tinhibits\t" : "\tactivates\t")
           << names.names[node] << '\n';
}

void writeDot(std::ostream& out, const AndNotNetwork& network, const ExportNames& names,
              const NameMap& map) {
  Chunked text(out);
  text << "digraph network {\n"
       << "  // ellipse: model node; double ellipse: model input; dashed: inverted node;\n"
       << "  // small grey box: appended node; green arrow: activates; red bar: inhibits\n"
       << "  node [fontname=\"Helvetica\"];\n";
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    text << "  \"" << names.names[node] << "\" [";
    // Must be tested before freeInput, which has entries for model nodes only.
    if (isAppended(network, node))
      text << "shape=box, fontsize=10, color=gray50, fontcolor=gray30";
    else if (map.freeInput[node])
      text << "shape=ellipse, peripheries=2";
    else
      text << "shape=ellipse";
    if (network.inverted[node]) text << ", style=dashed";
    text << "];\n";
  }
  for (std::size_t node = 0; node < network.nodeCount(); ++node)
    for (const AndNotLiteral* literal = network.literalsBegin(node);
         literal != network.literalsEnd(node); ++literal)
      text << "  \"" << names.names[literal->node] << "\" -> \"" << names.names[node]
           << (literal->complemented ? "\" [arrowhead=tee, color=firebrick];\n"
                                     : "\" [arrowhead=normal, color=forestgreen];\n");
  text << "}\n";
}
