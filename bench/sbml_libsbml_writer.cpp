/*
 * Builds the whole SBML Level 3 document with its qual package in memory, then serialises it in
 * one call at the end. The species come first, and the transitions then refer to them by name. The
 * document owns every element made by a create call, while the math trees are built by hand and
 * freed here.
 */
#include "sbml_libsbml_writer.h"

#include <sbml/SBMLTypes.h>
#include <sbml/packages/qual/common/QualExtensionTypes.h>

#include <ostream>

LIBSBML_CPP_NAMESPACE_USE

namespace {

// eq(species, 1), under a not when complemented; the caller owns the result.
ASTNode* literalMath(const std::string& name, bool complemented) {
  auto* eq = new ASTNode(AST_RELATIONAL_EQ);
  auto* ci = new ASTNode(AST_NAME);
  ci->setName(name.c_str());
  auto* one = new ASTNode(AST_INTEGER);
  one->setValue(1L);
  // A parent node owns its children, so deleting the root later frees the whole tree.
  eq->addChild(ci);
  eq->addChild(one);
  if (!complemented) return eq;
  auto* negation = new ASTNode(AST_LOGICAL_NOT);
  negation->addChild(eq);
  return negation;
}

}  // namespace

// Names must cover every index in functions and every literal's node, since neither is checked.
void writeSbmlWithLibsbml(std::ostream& out, const std::vector<std::string>& names,
                          const std::vector<std::vector<SbmlLiteral>>& functions) {
  QualPkgNamespaces namespaces(3, 1, 1);
  SBMLDocument document(&namespaces);
  document.setPackageRequired("qual", true);
  Model* model = document.createModel();
  // A qualitative species has to name a compartment, so all share this one.
  Compartment* compartment = model->createCompartment();
  compartment->setId("network");
  compartment->setConstant(true);
  auto* qual = static_cast<QualModelPlugin*>(model->getPlugin("qual"));
  for (const std::string& name : names) {
    QualitativeSpecies* species = qual->createQualitativeSpecies();
    species->setId(name);
    species->setCompartment("network");
    species->setConstant(false);
    // Levels 0 and 1 only, which makes the species Boolean.
    species->setMaxLevel(1);
  }
  for (std::size_t node = 0; node < functions.size(); ++node) {
    Transition* transition = qual->createTransition();
    const std::vector<SbmlLiteral>& literals = functions[node];
    for (const SbmlLiteral& literal : literals) {
      Input* input = transition->createInput();
      input->setQualitativeSpecies(names[literal.node]);
      input->setTransitionEffect(INPUT_TRANSITION_EFFECT_NONE);
      input->setSign(literal.complemented ? INPUT_SIGN_NEGATIVE : INPUT_SIGN_POSITIVE);
    }
    Output* output = transition->createOutput();
    output->setQualitativeSpecies(names[node]);
    output->setTransitionEffect(OUTPUT_TRANSITION_EFFECT_ASSIGNMENT_LEVEL);
    // Level 0 holds unless the function term below is true, which gives 1.
    transition->createDefaultTerm()->setResultLevel(0);
    FunctionTerm* term = transition->createFunctionTerm();
    term->setResultLevel(1);
    ASTNode* math = nullptr;
    // An AND of no literals is true, so such a node is constantly 1.
    if (literals.empty()) {
      math = new ASTNode(AST_CONSTANT_TRUE);
    } else if (literals.size() == 1) {
      math = literalMath(names[literals[0].node], literals[0].complemented);
    } else {
      // Literals {2, false} and {0, true} give and(eq(names[2], 1), not(eq(names[0], 1))).
      math = new ASTNode(AST_LOGICAL_AND);
      for (const SbmlLiteral& literal : literals)
        math->addChild(literalMath(names[literal.node], literal.complemented));
    }
    term->setMath(math);  // copies the tree
    delete math;
  }
  SBMLWriter().writeSBML(&document, out);
}
