// Writes the document as text through TextSink rather than building it with
// libSBML: the names are identifiers, so nothing needs escaping, and a network
// of a million nodes is written in a few seconds instead of being held as a
// libSBML object tree many times its size (bench/RESULTS.md compares the two).
// The document is what libSBML reads without errors: every species names its
// compartment, and a node without literals has no (empty) list of inputs.
#include "export/sbml_writer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/text_sink.h"

namespace {

// The id of the one compartment: "network", with more underscores while a node
// is called so (compartments and species share one space of ids).
std::string compartmentId(const ExportNames& names) {
  std::string id = "network";
  for (;;) {
    bool taken = false;
    for (const std::string& name : names.names)
      if (name == id) {
        taken = true;
        break;
      }
    if (!taken) return id;
    id += '_';
  }
}

}  // namespace

void writeSbml(std::ostream& out, const AndNotNetwork& network, const ExportNames& names) {
  TextSink text(out);
  const std::string compartment = compartmentId(names);
  text.append(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- AND-NOT network written by Gatekit export.\n     ");
  text.append(names.invertedPrefix);
  text.append("<name> holds the complement of model node <name>; ");
  text.append(names.appendedPrefix);
  text.append(
      "<k> are intermediate nodes,\n"
      "     computed from the current state within the same step. -->\n"
      "<sbml xmlns=\"http://www.sbml.org/sbml/level3/version1/core\" level=\"3\" version=\"1\"\n"
      "      xmlns:qual=\"http://www.sbml.org/sbml/level3/version1/qual/version1\""
      " qual:required=\"true\">\n"
      "  <model>\n"
      "    <listOfCompartments>\n"
      "      <compartment id=\"");
  text.append(compartment);
  text.append(
      "\" constant=\"true\"/>\n"
      "    </listOfCompartments>\n"
      "    <qual:listOfQualitativeSpecies>\n");
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    text.append("      <qual:qualitativeSpecies qual:id=\"");
    text.append(names.names[node]);
    text.append("\" qual:compartment=\"");
    text.append(compartment);
    text.append("\" qual:constant=\"false\" qual:maxLevel=\"1\"/>\n");
  }
  text.append(
      "    </qual:listOfQualitativeSpecies>\n"
      "    <qual:listOfTransitions>\n");

  // Each source node is one input of the transition, with the sign of its
  // literals: dual when the function reads it both ways.
  std::vector<std::uint32_t> seenAt(network.nodeCount(), 0);  // node + 1 of the last transition
  std::vector<std::uint8_t> signs(network.nodeCount(), 0);    // 1 positive, 2 negative, 3 both
  std::vector<std::uint32_t> sources;
  static const char* const kSigns[] = {"", "positive", "negative", "dual"};
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    const AndNotLiteral* begin = network.literalsBegin(node);
    const AndNotLiteral* end = network.literalsEnd(node);
    sources.clear();
    for (const AndNotLiteral* literal = begin; literal != end; ++literal) {
      if (seenAt[literal->node] != node + 1) {
        seenAt[literal->node] = static_cast<std::uint32_t>(node + 1);
        signs[literal->node] = 0;
        sources.push_back(literal->node);
      }
      signs[literal->node] |= literal->complemented ? 2 : 1;
    }
    text.append("      <qual:transition>\n");
    if (!sources.empty()) {
      text.append("        <qual:listOfInputs>\n");
      for (const std::uint32_t source : sources) {
        text.append("          <qual:input qual:qualitativeSpecies=\"");
        text.append(names.names[source]);
        text.append("\" qual:transitionEffect=\"none\" qual:sign=\"");
        text.append(kSigns[signs[source]]);
        text.append("\"/>\n");
      }
      text.append("        </qual:listOfInputs>\n");
    }
    text.append(
        "        <qual:listOfOutputs>\n"
        "          <qual:output qual:qualitativeSpecies=\"");
    text.append(names.names[node]);
    text.append(
        "\" qual:transitionEffect=\"assignmentLevel\"/>\n"
        "        </qual:listOfOutputs>\n"
        "        <qual:listOfFunctionTerms>\n"
        "          <qual:defaultTerm qual:resultLevel=\"0\"/>\n"
        "          <qual:functionTerm qual:resultLevel=\"1\">\n"
        "            <math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n");
    // The empty AND holds true; one literal stands alone.
    const bool conjunction = end - begin > 1;
    const char* indent = conjunction ? "                " : "              ";
    if (begin == end) text.append("              <true/>\n");
    if (conjunction) text.append("              <apply>\n                <and/>\n");
    for (const AndNotLiteral* literal = begin; literal != end; ++literal) {
      text.append(indent);
      if (literal->complemented) text.append("<apply><not/>");
      text.append("<apply><eq/><ci>");
      text.append(names.names[literal->node]);
      text.append("</ci><cn type=\"integer\">1</cn></apply>");
      if (literal->complemented) text.append("</apply>");
      text.put('\n');
    }
    if (conjunction) text.append("              </apply>\n");
    text.append(
        "            </math>\n"
        "          </qual:functionTerm>\n"
        "        </qual:listOfFunctionTerms>\n"
        "      </qual:transition>\n");
  }
  text.append(
      "    </qual:listOfTransitions>\n"
      "  </model>\n"
      "</sbml>\n");
}
