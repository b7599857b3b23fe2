// Writes the document as text through TextSink rather than building it with
// libSBML: the names are identifiers, so nothing needs escaping, and a network
// of a million nodes is written in a few seconds instead of being held as a
// libSBML object tree many times its size (bench/RESULTS.md compares the two).
// The document is what libSBML reads without errors: every species names its
// compartment, and a node without inputs has no (empty) list of inputs. Both
// forms share the document's frame (SbmlDocumentWriter); they differ in the
// species and in the MathML of the function terms.
#include "export/sbml_writer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "export/interaction_signs.h"
#include "export/model_function.h"
#include "runtime/text_sink.h"

namespace exporting {

namespace {

// The id of the one compartment: "network", with more underscores while a node
// is called so (compartments and species share one space of ids).
std::string compartmentId(const std::vector<std::string>& names) {
  std::string id = "network";
  for (;;) {
    bool taken = false;
    for (const std::string& name : names)
      if (name == id) {
        taken = true;
        break;
      }
    if (!taken) return id;
    id += '_';
  }
}

// An input of a transition: the species' index and how the function reads it.
struct SbmlInput {
  std::uint32_t species;
  std::uint8_t signs;  // kActivates (positive), kInhibits (negative) or kDual
};

class SbmlDocumentWriter {
 public:
  // `names` are the species' ids, in order.
  SbmlDocumentWriter(std::ostream& out, const std::vector<std::string>& names)
      : text(out), names_(names), compartment_(compartmentId(names)) {}

  // The document up to the transitions; `comment` is the text of the comment
  // that opens it.
  void head(const std::string& comment) {
    text.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- ");
    text.append(comment);
    text.append(
        " -->\n"
        "<sbml xmlns=\"http://www.sbml.org/sbml/level3/version1/core\" level=\"3\" version=\"1\"\n"
        "      xmlns:qual=\"http://www.sbml.org/sbml/level3/version1/qual/version1\""
        " qual:required=\"true\">\n"
        "  <model>\n"
        "    <listOfCompartments>\n"
        "      <compartment id=\"");
    text.append(compartment_);
    text.append(
        "\" constant=\"true\"/>\n"
        "    </listOfCompartments>\n"
        "    <qual:listOfQualitativeSpecies>\n");
    for (const std::string& name : names_) {
      text.append("      <qual:qualitativeSpecies qual:id=\"");
      text.append(name);
      text.append("\" qual:compartment=\"");
      text.append(compartment_);
      text.append("\" qual:constant=\"false\" qual:maxLevel=\"1\"/>\n");
    }
    text.append(
        "    </qual:listOfQualitativeSpecies>\n"
        "    <qual:listOfTransitions>\n");
  }

  // A transition up to its MathML, which the caller writes, then ends with
  // endTransition().
  void beginTransition(std::size_t output, const std::vector<SbmlInput>& inputs) {
    static const char* const kSigns[] = {"", "positive", "negative", "dual"};
    text.append("      <qual:transition>\n");
    if (!inputs.empty()) {
      text.append("        <qual:listOfInputs>\n");
      for (const SbmlInput& input : inputs) {
        text.append("          <qual:input qual:qualitativeSpecies=\"");
        text.append(names_[input.species]);
        text.append("\" qual:transitionEffect=\"none\" qual:sign=\"");
        text.append(kSigns[input.signs]);
        text.append("\"/>\n");
      }
      text.append("        </qual:listOfInputs>\n");
    }
    text.append(
        "        <qual:listOfOutputs>\n"
        "          <qual:output qual:qualitativeSpecies=\"");
    text.append(names_[output]);
    text.append(
        "\" qual:transitionEffect=\"assignmentLevel\"/>\n"
        "        </qual:listOfOutputs>\n"
        "        <qual:listOfFunctionTerms>\n"
        "          <qual:defaultTerm qual:resultLevel=\"0\"/>\n"
        "          <qual:functionTerm qual:resultLevel=\"1\">\n"
        "            <math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n");
  }
  void endTransition() {
    text.append(
        "            </math>\n"
        "          </qual:functionTerm>\n"
        "        </qual:listOfFunctionTerms>\n"
        "      </qual:transition>\n");
  }

  void tail() {
    text.append(
        "    </qual:listOfTransitions>\n"
        "  </model>\n"
        "</sbml>\n");
  }

  // Species `species` read as a truth value, complemented or not.
  void literal(std::uint32_t species, bool complemented) {
    if (complemented) text.append("<apply><not/>");
    text.append("<apply><eq/><ci>");
    text.append(names_[species]);
    text.append("</ci><cn type=\"integer\">1</cn></apply>");
    if (complemented) text.append("</apply>");
  }

  TextSink text;

 private:
  const std::vector<std::string>& names_;
  const std::string compartment_;
};

// A model function as MathML in the layout of the network form: <apply> on
// a line of its own, then the operator (<and/>, <or/>) and the operands two
// blanks further in, one term a line. Each AND and OR is one n-ary apply, so
// the depth is the function's nesting of operators. The indentation follows
// the nesting for the first levels only, so that a function nested thousands
// deep is not written in space quadratic in its depth.
class MathmlFunction {
 public:
  explicit MathmlFunction(SbmlDocumentWriter& document) : document_(document) {}

  void constant(bool value) { line(value ? "<true/>" : "<false/>"); }
  void literal(std::uint32_t node, bool negated) {
    indent();
    document_.literal(node, negated);
    document_.text.put('\n');
  }
  void open(ModelOperator op) {
    line("<apply>");
    ++depth_;
    line(op == ModelOperator::And ? "<and/>" : "<or/>");
  }
  void close() {
    --depth_;
    line("</apply>");
  }
  void separator() {}

 private:
  static constexpr std::size_t kIndentedLevels = 16;

  void indent() {
    static const std::string blanks(14 + 2 * kIndentedLevels, ' ');
    const std::size_t levels = depth_ < kIndentedLevels ? depth_ : kIndentedLevels;
    document_.text.append(blanks.data(), 14 + 2 * levels);
  }
  void line(const char* element) {
    indent();
    document_.text.append(element);
    document_.text.put('\n');
  }

  SbmlDocumentWriter& document_;
  std::size_t depth_ = 0;  // <apply> elements open
};

}  // namespace

void writeSbml(std::ostream& out, const results::AndNotNetwork& network, const ExportNames& names) {
  SbmlDocumentWriter document(out, names.names);
  document.head("AND-NOT network written by Gatekit export.\n     " + names.invertedPrefix +
                "<name> holds the complement of model node <name>; " + names.appendedPrefix +
                "<k> are intermediate nodes,\n     computed from the current state within the same step.");
  // Each source node is one input of the transition, with the sign of its
  // literals: dual when the function reads it both ways.
  std::vector<std::uint32_t> inputAt(network.nodeCount(), 0);  // node -> place in inputs + 1
  std::vector<SbmlInput> inputs;
  TextSink& text = document.text;
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    const results::AndNotLiteral* begin = network.literalsBegin(node);
    const results::AndNotLiteral* end = network.literalsEnd(node);
    for (const SbmlInput& input : inputs) inputAt[input.species] = 0;
    inputs.clear();
    for (const results::AndNotLiteral* literal = begin; literal != end; ++literal) {
      if (inputAt[literal->node] == 0) {
        inputs.push_back({literal->node, 0});
        inputAt[literal->node] = static_cast<std::uint32_t>(inputs.size());
      }
      inputs[inputAt[literal->node] - 1].signs |= literal->complemented ? 2 : 1;
    }
    document.beginTransition(node, inputs);
    // The empty AND holds true; one literal stands alone.
    const bool conjunction = end - begin > 1;
    const char* indent = conjunction ? "                " : "              ";
    if (begin == end) text.append("              <true/>\n");
    if (conjunction) text.append("              <apply>\n                <and/>\n");
    for (const results::AndNotLiteral* literal = begin; literal != end; ++literal) {
      text.append(indent);
      document.literal(literal->node, literal->complemented);
      text.put('\n');
    }
    if (conjunction) text.append("              </apply>\n");
    document.endTransition();
  }
  document.tail();
}

void writeSbmlModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  std::vector<std::string> names(map.names.begin(), map.names.begin() + network.initialCount);
  SbmlDocumentWriter document(out, names);
  document.head(
      "Model written by Gatekit export from its AND-NOT network: every function is\n"
      "     the model's, with the network's intermediate nodes inlined.");
  ModelFunctions functions(network);
  InteractionSigns signs(network);
  MathmlFunction function(document);
  std::vector<SbmlInput> inputs;
  for (std::size_t node = 0; node < network.initialCount; ++node) {
    // The inputs are the regulators, signed by the function (a node that the
    // text reads but the function does not depend on is no input).
    inputs.clear();
    for (const Regulator& regulator : signs.of(node)) inputs.push_back({regulator.node, regulator.signs});
    document.beginTransition(node, inputs);
    functions.walk(node, function);
    document.endTransition();
  }
  document.tail();
}

}  // namespace exporting
