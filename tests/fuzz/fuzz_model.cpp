// libFuzzer target for a model reader: the input bytes are a model file in
// the format GATE_FUZZ_MODEL_FORMAT names, read by readModel as `Gatekit
// import` reads it (one binary per format). A refused model must say why. An
// accepted one must keep its functions through import: every line of the
// Gatewright input that writeGatewrightInput writes, read back with the
// parser by Gatewright's rules, has no NOT over an operator and computes its
// node's function on 64 random states; the name map reads back to the
// model's names and kinds. An accepted SBML-qual model must also export and
// import back to itself: Gatewright builds its network in-process, the sbml
// export of the model form reads back to the same names with the same
// functions on those states, and the network form reads back too.
// tools/fuzz.sh builds and runs it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "builder/driver.h"
#include "builder/exit_status.h"
#include "export/formats.h"
#include "fuzz_support.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "reading/text_file.h"
#include "results/report.h"
#include "results/tree_log.h"
#include "tests/support/random.h"

using namespace fuzzsupport;

namespace {

constexpr model::ModelFormat kFormat = model::ModelFormat::GATE_FUZZ_MODEL_FORMAT;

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

// The sbml export of `model`'s network in both forms, read back: the model
// form must give the model's names, each node computing the model's
// function on `state` (`values`: the model's expression values there).
void requireSbmlRoundTrip(const model::BooleanModel& model, const model::NameMap& map,
                          const std::string& input, const std::vector<Word>& state,
                          const std::vector<Word>& values) {
  std::istringstream builderIn(input);
  std::ostringstream report, builderErr, log;
  require(gatewright::runBuilder(builderIn, report, builderErr, log) == gatewright::kStatusOk,
          "Gatewright builds the whole network of every model import writes");
  results::GatewrightReport read;
  results::AndNotNetwork network;
  reading::ReadFailure failure;
  require(results::readGatewrightReport(reading::TextFile{"report", report.str()},
                                        results::Strictness::Strict, read, failure) &&
              results::readAndNotNetwork(reading::TextFile{"log", log.str()}, read, network, failure),
          "export reads Gatewright's report and log");
  const exporting::ExportFormat& sbml = *exporting::exportFormatNamed("sbml");

  std::ostringstream modelForm;
  exporting::writeExport(modelForm, sbml, exporting::ExportForm::Model, network, map);
  std::istringstream modelIn(modelForm.str());
  model::BooleanModel back;
  require(model::readModel(modelIn, model::ModelFormat::Sbml, back, failure), "the model form reads back");
  const std::size_t nodes = model.nodeCount();
  require(back.nodeCount() == nodes, "the model form has the model's nodes");
  // The nodes by name: node `at[k]` of the export is model node k.
  std::vector<std::size_t> at(nodes, nodes);
  for (std::size_t j = 0; j < nodes; ++j)
    for (std::size_t k = 0; k < nodes; ++k)
      if (back.names[j] == model.names[k]) at[k] = j;
  std::vector<Word> backState(nodes);
  for (std::size_t k = 0; k < nodes; ++k) {
    require(at[k] < nodes, "the model form keeps every model name");
    backState[at[k]] = state[k];
  }
  const std::vector<Word> backValues = modelValues(back, backState);
  for (std::size_t k = 0; k < nodes; ++k)
    require(backValues[back.functions[at[k]]] == values[model.functions[k]],
            "the model form computes the model's function of every node");

  std::ostringstream networkForm;
  exporting::writeExport(networkForm, sbml, exporting::ExportForm::Network, network, map);
  std::istringstream networkIn(networkForm.str());
  model::BooleanModel networkBack;
  require(model::readModel(networkIn, model::ModelFormat::Sbml, networkBack, failure),
          "the network form reads back");
  require(networkBack.nodeCount() >= nodes && networkBack.nodeCount() <= network.nodeCount(),
          "the network form has a node per network node, gates shared");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  model::BooleanModel model;
  reading::ReadFailure failure;
  if (!model::readModel(in, kFormat, model, failure)) {
    require(failure.kind == reading::FailureKind::Malformed && !failure.message.empty(),
            "a refused model is malformed, with a message");
    return 0;
  }
  const std::size_t nodes = model.nodeCount();
  require(model.functions.size() == nodes && model.lines.size() == nodes && model.targetCount <= nodes,
          "one function and one line per node, the targets first");

  // Gatewright's input, line k against node k's function.
  std::ostringstream input;
  model::writeGatewrightInput(input, model);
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
  model::writeNameMap(mapText, model);
  std::istringstream mapIn(mapText.str());
  model::NameMap map;
  require(model::readNameMap(mapIn, map, failure), "the written name map reads back");
  require(map.names == model.names, "the map keeps the model's names");
  for (std::size_t node = 0; node < nodes; ++node)
    require(map.freeInput[node] == model.isFreeInput(node), "the map keeps which nodes are free inputs");

  if constexpr (kFormat == model::ModelFormat::Sbml)
    if (nodes > 0) requireSbmlRoundTrip(model, map, input.str(), state, values);
  return 0;
}
