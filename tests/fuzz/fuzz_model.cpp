// libFuzzer target for a model reader: the input bytes are a model file in
// the format GATE_FUZZ_MODEL_FORMAT names, read by readModel as `Gatekit
// import` reads it (one binary per format). A refused model must say why. An
// accepted one must keep its functions through import: every line of the
// Gatewright input that writeGatewrightInput writes, read back with the
// parser by Gatewright's rules, has no NOT over an operator and computes its
// node's function on 64 random states; the name map reads back to the
// model's names and kinds. tools/fuzz.sh builds and runs it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "tests/support/random.h"

using namespace fuzzsupport;

namespace {

constexpr ModelFormat kFormat = ModelFormat::GATE_FUZZ_MODEL_FORMAT;

// A line of Gatewright's input on `state` (one word per model node): x<j>
// reads node j, and a line that is one character is a constant. Recursive
// over the line's height, which -max_len keeps small.
Word evalLine(const ParserTreeOf* n, const std::vector<Word>& state) {
  switch (n->getType()) {
    case ParserTreeOf::VALUE: {
      const std::string& name = n->getValue();
      require(name.size() > 1 && name[0] == 'x' && name[1] != '0' &&
                  name.find_first_not_of("0123456789", 1) == std::string::npos,
              "the input names nodes x1, x2, ...");
      const std::size_t node = std::stoul(name.substr(1));
      require(node >= 1 && node <= state.size(), "a variable names a node of the model");
      return state[node - 1];
    }
    case ParserTreeOf::NOT:
      require(n->getRight()->getType() == ParserTreeOf::VALUE, "negations stand over variables only");
      return ~evalLine(n->getRight(), state);
    case ParserTreeOf::AND: {
      const Word l = evalLine(n->getLeft(), state);
      const Word r = evalLine(n->getRight(), state);
      return l & r;
    }
    default: {
      const Word l = evalLine(n->getLeft(), state);
      const Word r = evalLine(n->getRight(), state);
      return l | r;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  BooleanModel model;
  ReadFailure failure;
  if (!readModel(in, kFormat, model, failure)) {
    require(failure.kind == FailureKind::Malformed && !failure.message.empty(),
            "a refused model is malformed, with a message");
    return 0;
  }
  const std::size_t nodes = model.nodeCount();
  require(model.functions.size() == nodes && model.lines.size() == nodes && model.targetCount <= nodes,
          "one function and one line per node, the targets first");

  // Gatewright's input, line k against node k's function.
  std::ostringstream input;
  writeGatewrightInput(input, model);
  const std::vector<std::string> lines = splitLines(input.str());
  require(lines.size() == nodes, "one input line per node");
  testing_support::SeededRandom random(size);
  std::vector<Word> state(nodes);
  for (Word& word : state) word = random.bits();
  const std::vector<Word> values = modelValues(model, state);
  boolstuff::BoolExprParser parser;
  for (std::size_t k = 0; k < nodes; ++k) {
    const Word expected = values[model.functions[k]];
    if (lines[k] == "0" || lines[k] == "1") {
      require(expected == (lines[k] == "1" ? ~Word{0} : 0), "a constant line is the node's constant");
      continue;
    }
    ParsedLine parsed = parseLine(parser, lines[k]);
    require(!parsed.rejected && parsed.tree != nullptr, "the parser accepts every written line");
    require(evalLine(parsed.tree.get(), state) == expected, "a written line computes its node's function");
  }

  // The name map, read back.
  std::ostringstream mapText;
  writeNameMap(mapText, model);
  std::istringstream mapIn(mapText.str());
  NameMap map;
  require(readNameMap(mapIn, map, failure), "the written name map reads back");
  require(map.names == model.names, "the map keeps the model's names");
  for (std::size_t node = 0; node < nodes; ++node)
    require(map.freeInput[node] == model.isFreeInput(node), "the map keeps which nodes are free inputs");
  return 0;
}
