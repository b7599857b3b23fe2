// Writers of the model form in .bnet and SIF, over one walk per model node
// (ModelFunctions), through a TextSink.
#include "export/model_writers.h"

#include <ostream>
#include <string_view>
#include <vector>

#include "export/dot_layout.h"
#include "export/model_function.h"
#include "runtime/text_sink.h"

namespace {

void write(TextSink& text, std::string_view piece) { text.append(piece.data(), piece.size()); }

// A function in .bnet syntax: an AND is parenthesised below the top, and
// under a NOT always.
class BnetFunction {
 public:
  BnetFunction(TextSink& text, const NameMap& map) : text_(text), map_(map) {}

  void constant(bool value) { text_.put(value ? '1' : '0'); }
  void literal(std::uint32_t node, bool negated, bool) {
    if (negated) text_.put('!');
    write(text_, map_.names[node]);
  }
  void open(bool negated, std::size_t) {
    const bool parenthesised = negated || !closing_.empty();
    if (negated) text_.put('!');
    if (parenthesised) text_.put('(');
    closing_.push_back(parenthesised);
  }
  void close() {
    if (closing_.back()) text_.put(')');
    closing_.pop_back();
  }
  void separator() { write(text_, " & "); }

 private:
  TextSink& text_;
  const NameMap& map_;
  std::vector<bool> closing_;  // per open AND: whether it wrote '('
};

}  // namespace

void writeBnetModel(std::ostream& out, const AndNotNetwork& network, const NameMap& map) {
  TextSink text(out);
  write(text,
        "# Model written by Gatekit export from its AND-NOT network: every function is\n"
        "# the model's, with the network's intermediate nodes inlined.\n"
        "targets, factors\n");
  ModelFunctions functions(network);
  BnetFunction function(text, map);
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    write(text, map.names[node]);
    write(text, ", ");
    functions.walk(node, function);
    text.put('\n');
  }
}

void writeSifModel(std::ostream& out, const AndNotNetwork& network, const NameMap& map) {
  TextSink text(out);
  ModelFunctions functions(network);
  for (std::size_t node = 0; node < network.initialCount; ++node)
    for (const ModelInput& input : functions.inputsOf(node))
      for (const bool inhibits : {false, true}) {
        if (!(inhibits ? input.negative : input.positive)) continue;
        write(text, map.names[input.node]);
        write(text, inhibits ? "\tinhibits\t" : "\tactivates\t");
        write(text, map.names[node]);
        text.put('\n');
      }
}

void writeDotModel(std::ostream& out, const AndNotNetwork& network, const NameMap& map) {
  // The edges first, for the layout's size.
  ModelFunctions functions(network);
  std::vector<std::vector<ModelInput>> inputs(network.initialCount);
  std::size_t edges = 0;
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    inputs[node] = functions.inputsOf(node);
    edges += inputs[node].size();
  }
  TextSink text(out);
  write(text,
        "digraph model {\n"
        "  // the model's interactions: ellipse: model node; double ellipse: model input;\n"
        "  // green arrow: activates; red bar: inhibits; orange diamond: both\n");
  write(text, dotLayout(network.initialCount, edges));
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    write(text, "  \"");
    write(text, map.names[node]);
    write(text, map.freeInput[node] ? "\" [shape=ellipse, peripheries=2];\n" : "\" [shape=ellipse];\n");
  }
  for (std::size_t node = 0; node < network.initialCount; ++node)
    for (const ModelInput& input : inputs[node]) {
      write(text, "  \"");
      write(text, map.names[input.node]);
      write(text, "\" -> \"");
      write(text, map.names[node]);
      if (input.positive && input.negative)
        write(text, "\" [arrowhead=odiamond, color=darkorange2];\n");
      else if (input.negative)
        write(text, "\" [arrowhead=tee, color=firebrick];\n");
      else
        write(text, "\" [arrowhead=normal, color=forestgreen];\n");
    }
  write(text, "}\n");
}
