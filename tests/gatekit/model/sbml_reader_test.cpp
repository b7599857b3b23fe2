// Tests of the SBML-qual reader: every MathML form a condition may take and
// how function terms combine (as Gatewright's input), node numbering, each
// refusal word for word with its line (fixtures/sbml/*.sbml), and MathML
// nested 3 * 10^4 deep.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "model/name_map.h"
#include "runtime/large_stack.h"

namespace {

const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<sbml xmlns=\"http://www.sbml.org/sbml/level3/version1/core\" level=\"3\" version=\"1\"\n"
    "      xmlns:qual=\"http://www.sbml.org/sbml/level3/version1/qual/version1\" "
    "qual:required=\"true\">\n"
    "<model>\n";
const char* const kTail = "</model>\n</sbml>\n";

std::string species(const std::string& id, const std::string& more = "qual:constant=\"false\"") {
  return "<qual:qualitativeSpecies qual:id=\"" + id + "\" qual:maxLevel=\"1\" " + more + "/>\n";
}

std::string transition(const std::string& output, const std::string& terms) {
  return "<qual:transition><qual:listOfOutputs><qual:output qual:qualitativeSpecies=\"" + output +
         "\" qual:transitionEffect=\"assignmentLevel\"/></qual:listOfOutputs>\n"
         "<qual:listOfFunctionTerms>" +
         terms + "</qual:listOfFunctionTerms></qual:transition>\n";
}

std::string term(int level, const std::string& math) {
  return "<qual:functionTerm qual:resultLevel=\"" + std::to_string(level) +
         "\"><math xmlns=\"http://www.w3.org/1998/Math/MathML\">" + math + "</math></qual:functionTerm>";
}

std::string defaultTerm(int level) {
  return "<qual:defaultTerm qual:resultLevel=\"" + std::to_string(level) + "\"/>";
}

std::string is(const std::string& id, int level = 1) {
  return "<apply><eq/><ci>" + id + "</ci><cn type=\"integer\">" + std::to_string(level) + "</cn></apply>";
}

// A document of the species A, B and C, where A's transition has the function
// terms `terms` and B and C read themselves, so that they are x2 and x3.
std::string documentOfA(const std::string& terms) {
  return std::string(kHead) + "<qual:listOfQualitativeSpecies>\n" + species("A") + species("B") +
         species("C") + "</qual:listOfQualitativeSpecies>\n<qual:listOfTransitions>\n" +
         transition("A", terms) + transition("B", defaultTerm(0) + term(1, is("B"))) +
         transition("C", defaultTerm(0) + term(1, is("C"))) + "</qual:listOfTransitions>\n" + kTail;
}

// Gatewright's input for an SBML text, or "error " + "LINE: message".
std::string imported(const std::string& text) {
  std::istringstream in(text);
  model::BooleanModel model;
  reading::ReadFailure failure;
  if (!model::readModel(in, model::ModelFormat::Sbml, model, failure))
    return "error " + reading::locate(failure).substr(1);
  std::ostringstream out;
  model::writeGatewrightInput(out, model);
  return out.str();
}

// A's line of Gatewright's input (node 1).
std::string functionOfA(const std::string& terms) {
  const std::string input = imported(documentOfA(terms));
  return input.substr(0, input.find('\n'));
}

struct Case {
  std::string math;
  const char* expected;
};

TEST(SbmlImport, ReadsEveryFormOfCondition) {
  auto compare = [](const char* op, const std::string& left, const std::string& right) {
    return "<apply><" + std::string(op) + "/>" + left + right + "</apply>";
  };
  const std::string b = "<ci>B</ci>", c = "<ci>C</ci>";
  const std::string zero = "<cn type=\"integer\">0</cn>", one = "<cn type=\"integer\">1</cn>";
  const Case cases[] = {
      // A species compared with 0 or 1, either way round: B, !B or a constant.
      {compare("eq", b, one), "x2"},
      {compare("eq", b, zero), "!x2"},
      {compare("eq", one, b), "x2"},
      {compare("eq", zero, b), "!x2"},
      {compare("neq", b, one), "!x2"},
      {compare("neq", b, zero), "x2"},
      {compare("neq", one, b), "!x2"},
      {compare("neq", zero, b), "x2"},
      {compare("geq", b, one), "x2"},
      {compare("geq", b, zero), "1"},
      {compare("geq", one, b), "1"},
      {compare("geq", zero, b), "!x2"},
      {compare("gt", b, one), "0"},
      {compare("gt", b, zero), "x2"},
      {compare("gt", one, b), "!x2"},
      {compare("gt", zero, b), "0"},
      {compare("leq", b, one), "1"},
      {compare("leq", b, zero), "!x2"},
      {compare("leq", one, b), "x2"},
      {compare("leq", zero, b), "1"},
      {compare("lt", b, one), "!x2"},
      {compare("lt", b, zero), "0"},
      {compare("lt", one, b), "0"},
      {compare("lt", zero, b), "x2"},
      // Thresholds written as reals.
      {compare("eq", b, "<cn>1</cn>"), "x2"},
      {compare("lt", b, "<cn type=\"e-notation\">1<sep/>0</cn>"), "!x2"},
      // A bare species is its level read as a truth value.
      {compare("and", b, c), "x2 & x3"},
      {compare("or", is("B", 0), "<apply><not/>" + c + "</apply>"), "!x2 | !x3"},
      {compare("implies", b, c), "!x2 | x3"},
      {compare("xor", b, c), "(x2 & !x3) | (!x2 & x3)"},
      {"<apply><xor/><ci>A</ci>" + b + c + "</apply>",
       "(x1 & ((!x2 | x3) & (x2 | !x3))) | (!x1 & ((x2 & !x3) | (!x2 & x3)))"},
      {"<apply><not/><apply><and/>" + b + "<apply><or/>" + c + "<ci>A</ci></apply></apply></apply>",
       "!x2 | (!x3 & !x1)"},
      // Constants, folded away below the top.
      {"<true/>", "1"},
      {"<false/>", "0"},
      {one, "1"},
      {zero, "0"},
      {"<apply><and/></apply>", "1"},
      {"<apply><or/></apply>", "0"},
      {"<apply><xor/></apply>", "0"},
      {compare("and", "<true/>", b), "x2"},
      {compare("or", "<cn>0</cn>", is("C", 0)), "!x3"},
  };
  for (const Case& condition : cases) {
    SCOPED_TRACE(condition.math);
    EXPECT_EQ(functionOfA(defaultTerm(0) + term(1, condition.math)), condition.expected);
  }
}

TEST(SbmlImport, CombinesFunctionTerms) {
  const Case cases[] = {
      // Default 0: any term of level 1 sets the output; terms of level 0 change nothing.
      {defaultTerm(0) + term(1, is("B")) + term(1, is("C")), "x2 | x3"},
      {defaultTerm(0) + term(0, is("B")) + term(1, is("C")), "x3"},
      {defaultTerm(0), "0"},
      // Default 1: the complement of the terms of level 0.
      {defaultTerm(1) + term(0, is("B")) + term(0, is("C", 0)), "!x2 & x3"},
      {defaultTerm(1) + term(1, is("B")), "1"},
      {defaultTerm(1), "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.math);
    EXPECT_EQ(functionOfA(c.math), c.expected);
  }
}

// Transitions' outputs in file order, then the constant species, then the free
// inputs: by first use (a transition without terms leaves its output one),
// those that no function reads last, in list order.
TEST(SbmlImport, NumbersTransitionsConstantsThenFreeInputs) {
  const std::string text =
      std::string(kHead) + "<qual:listOfQualitativeSpecies>\n" + species("In1") + species("T2") +
      species("Off", "qual:constant=\"true\" qual:initialLevel=\"0\"") + species("In2") + species("T1") +
      species("Unread") + species("In3") + species("On", "qual:constant=\"true\" qual:initialLevel=\"1\"") +
      "</qual:listOfQualitativeSpecies>\n<qual:listOfTransitions>\n" +
      transition("T1", defaultTerm(0) + term(0, is("In3")) + term(1, is("In2")) +
                           term(1, "<apply><and/>" + is("In1") + is("On") + "</apply>")) +
      "<qual:transition><qual:listOfOutputs><qual:output qual:qualitativeSpecies=\"In3\""
      " qual:transitionEffect=\"assignmentLevel\"/></qual:listOfOutputs></qual:transition>\n" +
      transition("T2", defaultTerm(1) + term(0, is("Off", 0))) + "</qual:listOfTransitions>\n" + kTail;
  std::istringstream in(text);
  model::BooleanModel model;
  reading::ReadFailure failure;
  ASSERT_TRUE(model::readModel(in, model::ModelFormat::Sbml, model, failure)) << failure.message;
  std::ostringstream map, input;
  model::writeNameMap(map, model);
  model::writeGatewrightInput(input, model);
  EXPECT_EQ(map.str(),
            "node\tname\tkind\n1\tT1\tdefined\n2\tT2\tdefined\n3\tOff\tconstant\n4\tOn\tconstant\n"
            "5\tIn3\tinput\n6\tIn2\tinput\n7\tIn1\tinput\n8\tUnread\tinput\n");
  EXPECT_EQ(input.str(), "x6 | (x7 & x4)\nx3\n0\n1\nx5\nx6\nx7\nx8\n");
}

TEST(SbmlImport, RefusesWithTheElementsLine) {
  struct Refusal {
    const char* file;
    const char* message;  // after "FILE:"
  };
  const Refusal refusals[] = {
      {"not_sbml", "5: libSBML refuses the file: Document does not conform to the SBML XML schema"},
      {"malformed", "23: libSBML refuses the file: XML tag mismatch"},
      {"no_model", "2: the document holds no model"},
      {"entity",
       "4: the document type declaration holds a declaration <!ENTITY, which SBML files do not use: remove "
       "it"},
      {"no_qual", "3: the model does not use the qual package (no qualitative species can be read)"},
      {"species_without_id", "7: a qualitative species has no qual:id"},
      {"species_twice", "7: 'A' is already a qualitative species in line 6"},
      {"max_level", "7: 'B' has maxLevel 2, but Boolean import reads only the levels 0 and 1"},
      {"max_level_zero", "7: 'B' has maxLevel 0, but a Boolean species has maxLevel 1 (the levels 0 and 1)"},
      {"max_level_negative",
       "7: 'B' has maxLevel -1, but a Boolean species has maxLevel 1 (the levels 0 and 1)"},
      {"species_true", "7: the qual:id 'True' reads as a constant in the other formats: rename the species"},
      // Without an XML declaration the lines must not shift.
      {"no_declaration", "6: 'B' has maxLevel 2, but Boolean import reads only the levels 0 and 1"},
      {"id_not_a_name",
       "7: the qual:id 'B-1' is not a name: names hold only letters, digits and '_' and start with a "
       "letter or '_'"},
      {"no_initial_level", "7: the constant 'B' has no initialLevel"},
      {"initial_level",
       "7: the constant 'B' has initialLevel 2, but Boolean import reads only the levels 0 and 1"},
      {"two_outputs",
       "10: a transition has 2 outputs ('A', 'B'), but Boolean import reads one output per "
       "transition"},
      {"output_unknown", "12: the output 'C' of a transition is not a qualitative species"},
      {"output_constant", "12: 'A' is constant, so no transition may set it"},
      {"production",
       "12: the transition of 'A' produces levels, but Boolean import reads only assignmentLevel "
       "outputs"},
      {"defined_twice", "23: 'A' is already the output of the transition in line 10"},
      {"no_default", "10: the transition of 'A' has function terms but no default term"},
      {"no_result_level", "15: a term of the transition of 'A' has no resultLevel"},
      {"result_level",
       "16: a term of the transition of 'A' has resultLevel 2, but Boolean import reads only the "
       "levels 0 and 1"},
      {"no_math", "16: a function term of 'A' has no math"},
      {"threshold",
       "16: the function of 'A' compares 'B' with 2, but Boolean import reads only the thresholds "
       "0 and 1"},
      {"two_species", "16: the function of 'A' uses <eq> on other operands than one species and a number"},
      {"not_species", "16: the function of 'A' reads 'C', which is not a qualitative species"},
      {"not_operands", "16: the function of 'A' gives <not> 2 operands, where it takes 1"},
      {"truth_value",
       "16: the function of 'A' uses the number 2 as a truth value, where only 0 and 1 can stand"},
      {"unsupported", "16: the function of 'A' uses <times>, which Boolean import does not read"},
      {"unknown_element", "16: the function of 'A' holds a MathML element that libSBML does not know"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.file);
    const std::string path = std::string(GATEKIT_FIXTURES) + "/sbml/" + refusal.file + ".sbml";
    std::ifstream in(path, std::ios::binary);
    model::BooleanModel model;
    reading::ReadFailure failure;
    failure.file = path;
    ASSERT_FALSE(model::readModel(in, model::ModelFormat::Sbml, model, failure));
    EXPECT_EQ(failure.kind, reading::FailureKind::Malformed);
    EXPECT_EQ(reading::locate(failure), path + ":" + refusal.message);
  }
}

TEST(SbmlImport, RefusesDeclarationsInTheDocumentType) {
  // The document type declaration as the prolog holds it: a declaration in
  // its internal subset is refused at its line, with its keyword.
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string body = documentOfA(defaultTerm(0) + term(1, is("B"))).substr(head.size());
  struct Doctype {
    const char* text;
    // "LINE: <!KEYWORD", "LINE: markup" for other markup in the internal
    // subset, or "" where the document reads as without it
    const char* refusal;
  };
  const Doctype cases[] = {
      {"<!DOCTYPE sbml>\n", ""},
      {"<!DOCTYPE sbml [ \n ]>\n", ""},
      {"<!DOCTYPE sbml SYSTEM \"a[<!ENTITY.dtd\">\n", ""},
      {"<!DOCTYPE sbml [ <!-- <!ENTITY x \"y\"> --> <?pi <!ENTITY ?> ]>\n", "2: markup"},
      // a malformed processing instruction, after which libxml2 reads the entity
      {"<!DOCTYPE sbml [\n  <?<!ENTITY x \"Zed\">\n]>\n", "3: markup"},
      {"<!DOCTYPE sbml [ \"]>\" <!ENTITY x \"y\"> ]>\n", "2: markup"},
      {"<!-- > -->\n<!DOCTYPE sbml [\n<!ENTITY % p \"y\">]>\n", "4: <!ENTITY"},
      {"<?pi ?>\n<!DOCTYPE sbml [\n<!ATTLIST sbml a CDATA \"]>\">]>\n", "4: <!ATTLIST"},
      {"<!DOCTYPE sbml [<!-- a\n --><!ELEMENT sbml ANY>]>\n", "2: markup"},
      {"<!DOCTYPE sbml [\n<!ELEMENT sbml ANY>]>\n", "3: <!ELEMENT"},
  };
  const std::string accepted = imported(head + body);
  ASSERT_EQ(accepted.rfind("error", 0), std::string::npos) << accepted;
  for (const Doctype& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string refusal = c.refusal;
    const std::string what = refusal.substr(refusal.find(' ') + 1);
    const std::string expected =
        refusal.empty()
            ? accepted
            : "error " + refusal.substr(0, refusal.find(' ')) + " the document type declaration " +
                  (what == "markup" ? "holds markup in its internal subset" : "holds a declaration " + what) +
                  ", which SBML files do not use: remove it";
    EXPECT_EQ(imported(head + c.text + body), expected);
  }
  // A comment after the root element is no prolog.
  EXPECT_EQ(imported(head + body + "<!-- <!DOCTYPE sbml [<!ENTITY x \"y\">]> -->\n"), accepted);
}

// Function terms nested far deeper than real models: an AND/OR chain 2 * 10^4
// deep over 10^4 + 1 NOTs, read on the large stack as Gatekit runs (libSBML's
// reader recurses), must give what the same function written as .bnet gives.
TEST(SbmlImport, ReadsDeepMathml) {
  const int depth = 10000;
  std::string math, bnet;
  for (int i = 0; i < depth; ++i) {
    math += "<apply><and/>" + is("B") + "<apply><or/>" + is("C", 0);
    bnet += "B & (!C | (";
  }
  for (int i = 0; i <= depth; ++i) {
    math += "<apply><not/>";
    bnet += "!";
  }
  math += is("B");
  bnet += "B";
  for (int i = 0; i <= depth; ++i) math += "</apply>";
  for (int i = 0; i < depth; ++i) {
    math += "</apply></apply>";
    bnet += "))";
  }
  std::string fromSbml, fromBnet;
  runtime::runOnLargeStack("sbml_test", [&] {
    fromSbml = imported(documentOfA(defaultTerm(0) + term(1, math)));
    std::istringstream in("A, " + bnet + "\nB, B\nC, C\n");
    model::BooleanModel model;
    reading::ReadFailure failure;
    if (model::readModel(in, model::ModelFormat::Bnet, model, failure)) {
      std::ostringstream out;
      model::writeGatewrightInput(out, model);
      fromBnet = out.str();
    }
    return 0;
  });
  ASSERT_FALSE(fromBnet.empty());
  EXPECT_EQ(fromSbml.size(), fromBnet.size());
  EXPECT_TRUE(fromSbml == fromBnet) << fromSbml.substr(0, 200);
}

}  // namespace
