// Writes the document as text through TextSink rather than building it with
// libSBML: the names are identifiers, so nothing needs escaping, and a network
// of a million nodes is written in a few seconds instead of being held as a
// libSBML object tree many times its size (bench/RESULTS.md compares the two).
// The document is what libSBML reads without errors: every species names its
// compartment, and a node without inputs has no (empty) list of inputs. Both
// forms share the document's frame (SbmlDocumentWriter); they differ in the
// species and in the MathML of the function terms.
#include "export/sbml_writer.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "export/interaction_signs.h"
#include "export/model_function.h"
#include "runtime/text_sink.h"

namespace exporting {

namespace {

// The id of the compartment of the species that name none: "network", with
// more underscores while a node or a compartment is called so (compartments
// and species share one space of ids).
std::string compartmentId(const std::vector<std::string>& names,
                          const std::vector<std::string>& compartments) {
  std::string id = "network";
  for (;;) {
    bool taken = false;
    for (const std::vector<std::string>* ids : {&names, &compartments})
      for (const std::string& name : *ids)
        if (name == id) {
          taken = true;
          break;
        }
    if (!taken) return id;
    id += '_';
  }
}

// `text` as XML attribute content.
std::string escapedAttribute(const std::string& text) {
  std::string escaped;
  for (const char c : text) switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  return escaped;
}

// What a species carries beyond its id.
struct SpeciesNote {
  std::string label;        // its qual:name; "" for none
  std::string compartment;  // "" for the default one
  int constantLevel = -1;   // 0 or 1 for a constant species, which has no transition
};

// An input of a transition: the species' index and how the function reads it.
struct SbmlInput {
  std::uint32_t species;
  std::uint8_t signs;  // kActivates (positive), kInhibits (negative) or kDual
};

class SbmlDocumentWriter {
 public:
  // `names` are the species' ids, in order; `notes` is empty or has one
  // entry per species.
  SbmlDocumentWriter(std::ostream& out, const std::vector<std::string>& names,
                     std::vector<SpeciesNote> notes = {})
      : text(out), names_(names), notes_(std::move(notes)) {
    for (const SpeciesNote& note : notes_)
      if (!note.compartment.empty() &&
          std::find(compartments_.begin(), compartments_.end(), note.compartment) == compartments_.end())
        compartments_.push_back(note.compartment);
    compartment_ = compartmentId(names_, compartments_);
  }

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
        "    <listOfCompartments>\n");
    // The carried compartments, then the default one if a species needs it.
    bool defaulted = notes_.empty();
    for (const SpeciesNote& note : notes_) defaulted = defaulted || note.compartment.empty();
    for (const std::string& id : compartments_) compartment(id);
    if (defaulted) compartment(compartment_);
    text.append(
        "    </listOfCompartments>\n"
        "    <qual:listOfQualitativeSpecies>\n");
    for (std::size_t species = 0; species < names_.size(); ++species) {
      const SpeciesNote* note = notes_.empty() ? nullptr : &notes_[species];
      text.append("      <qual:qualitativeSpecies qual:id=\"");
      text.append(names_[species]);
      if (note != nullptr && !note->label.empty()) {
        text.append("\" qual:name=\"");
        text.append(escapedAttribute(note->label));
      }
      text.append("\" qual:compartment=\"");
      text.append(note != nullptr && !note->compartment.empty() ? note->compartment : compartment_);
      if (note != nullptr && note->constantLevel >= 0) {
        text.append("\" qual:constant=\"true\" qual:initialLevel=\"");
        text.put(note->constantLevel == 1 ? '1' : '0');
        text.append("\" qual:maxLevel=\"1\"/>\n");
      } else {
        text.append("\" qual:constant=\"false\" qual:maxLevel=\"1\"/>\n");
      }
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

  bool isConstant(std::size_t species) const { return !notes_.empty() && notes_[species].constantLevel >= 0; }

  runtime::TextSink text;

 private:
  void compartment(const std::string& id) {
    text.append("      <compartment id=\"");
    text.append(id);
    text.append("\" constant=\"true\"/>\n");
  }

  const std::vector<std::string>& names_;
  const std::vector<SpeciesNote> notes_;
  std::vector<std::string> compartments_;  // those that notes_ name, in order of first use
  std::string compartment_;                // the default one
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
  runtime::TextSink& text = document.text;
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

namespace {

// Whether model node `node`'s function is the node itself.
bool keepsItsValue(const results::AndNotNetwork& network, std::size_t node) {
  if (network.firstLiteral[node + 1] - network.firstLiteral[node] != 1 || network.inverted[node])
    return false;
  const results::AndNotLiteral literal = *network.literalsBegin(node);
  return literal.node == node && !literal.complemented;
}

}  // namespace

void writeSbmlModel(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  std::vector<std::string> names(map.names.begin(), map.names.begin() + network.initialCount);
  // What the map keeps of an SBML-qual model: labels, compartments, and the
  // constant species, written as such where the function is still a constant.
  std::vector<SpeciesNote> notes;
  if (!map.sbmlNotes.empty())
    for (std::size_t node = 0; node < network.initialCount; ++node) {
      const model::SbmlNote& kept = map.sbmlNotes[node];
      const bool constant = kept.constant && network.firstLiteral[node + 1] == network.firstLiteral[node];
      notes.push_back({kept.label, kept.compartment, constant ? (network.inverted[node] ? 0 : 1) : -1});
    }
  const bool noted = !notes.empty();
  SbmlDocumentWriter document(out, names, std::move(notes));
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
    if (noted && document.isConstant(node)) continue;
    // A free input that keeps its value is a species without a transition,
    // as SBML-qual models write their inputs.
    if (map.freeInput[node] && keepsItsValue(network, node)) continue;
    inputs.clear();
    for (const Regulator& regulator : signs.of(node)) inputs.push_back({regulator.node, regulator.signs});
    document.beginTransition(node, inputs);
    functions.walk(node, function);
    document.endTransition();
  }
  document.tail();
}

}  // namespace exporting
