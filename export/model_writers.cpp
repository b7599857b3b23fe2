// Writers of the model form in .bnet (one walk per model node, ModelFunctions),
// SIF and DOT (the exact interaction signs, InteractionSigns), through a TextSink.
#include "export/model_writers.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "export/dot_layout.h"
#include "export/interaction_signs.h"
#include "export/model_function.h"
#include "runtime/text_sink.h"

namespace exporting {

namespace {

// Writes a network's model nodes as .bnet functions, SIF lines or a DOT graph, with appended nodes
// left out of the names. For .bnet, ModelFunctions::walk drives a visitor that prints each token
// as it arrives, so no expression tree is built. SIF and DOT instead ask InteractionSigns for the
// regulators of one target at a time and write an edge from regulator to target. Names are looked
// up by model node index.
void write(runtime::TextSink& text, std::string_view piece) { text.append(piece.data(), piece.size()); }

// A function in .bnet syntax: an operator is parenthesised below the top.
class BnetFunction {
 public:
  BnetFunction(runtime::TextSink& text, const model::NameMap& map) : text_(text), map_(map) {}

  void constant(bool value) { text_.put(value ? '1' : '0'); }
  void literal(std::uint32_t node, bool negated) {
    if (negated) text_.put('!');
    write(text_, map_.names[node]);
  }
  // The test comes before the push, so the outermost operator finds open_ empty and gets no
  // parenthesis. For a & (b | c), the And opens at depth 0 and prints nothing, the Or at depth 1
  // and prints one.
  void open(ModelOperator op) {
    if (!open_.empty()) text_.put('(');
    open_.push_back(op);
  }
  // Pops first, so that the test sees the same depth as the matching open did and the parentheses
  // balance.
  void close() {
    open_.pop_back();
    if (!open_.empty()) text_.put(')');
  }
  // The innermost open operator joins the terms; the walk asks for a separator inside an open
  // operator only, so back() has an element.
  void separator() { write(text_, open_.back() == ModelOperator::And ? " & " : " | "); }

 private:
  runtime::TextSink& text_;
  const model::NameMap& map_;
  std::vector<ModelOperator> open_;
};

}  // namespace

void writeBnetModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  runtime::TextSink text(out);
  write(text,
        "# Model written by Gatekit export from its AND-NOT network: every function is\n"
        "# the model's, with the network's intermediate nodes inlined.\n"
        "targets, factors\n");
  ModelFunctions functions(network);
  // One visitor serves every node: each walk closes what it opens, which leaves open_ empty for
  // the next.
  BnetFunction function(text, map);
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    write(text, map.names[node]);
    write(text, ", ");
    functions.walk(node, function);
    text.put('\n');
  }
}

void writeSifModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  runtime::TextSink text(out);
  InteractionSigns signs(network);
  for (std::size_t node = 0; node < network.initialCount; ++node)
    for (const Regulator& regulator : signs.of(node))
      for (const std::uint8_t sign : {kActivates, kInhibits}) {
        if ((regulator.signs & sign) == 0) continue;
        write(text, map.names[regulator.node]);
        write(text, sign == kInhibits ? "\tinhibits\t" : "\tactivates\t");
        write(text, map.names[node]);
        text.put('\n');
      }
}

void writeDotModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  // The edges first, for the layout's size.
  InteractionSigns signs(network);
  std::vector<std::vector<Regulator>> regulators(network.initialCount);
  std::size_t edges = 0;
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    // Copied, because the next call to of overwrites the vector it returned.
    regulators[node] = signs.of(node);
    // A dual regulator counts once here, as it is drawn as one edge, where SIF gives it two lines.
    edges += regulators[node].size();
  }
  runtime::TextSink text(out);
  write(text,
        "digraph model {\n"
        "  // the model's interactions: ellipse: model node; double ellipse: model input;\n"
        "  // green arrow: activates; red bar: inhibits; orange diamond: both (dual)\n");
  write(text, dotLayout(network.initialCount, edges));
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    write(text, "  \"");
    write(text, map.names[node]);
    write(text, map.freeInput[node] ? "\" [shape=ellipse, peripheries=2];\n" : "\" [shape=ellipse];\n");
  }
  for (std::size_t node = 0; node < network.initialCount; ++node)
    for (const Regulator& regulator : regulators[node]) {
      write(text, "  \"");
      write(text, map.names[regulator.node]);
      write(text, "\" -> \"");
      write(text, map.names[node]);
      if (regulator.signs == kDual)
        write(text, "\" [arrowhead=odiamond, color=darkorange2];\n");
      else if (regulator.signs == kInhibits)
        write(text, "\" [arrowhead=tee, color=firebrick];\n");
      else
        write(text, "\" [arrowhead=normal, color=forestgreen];\n");
    }
  write(text, "}\n");
}

}  // namespace exporting
