// Every message of the model readers and of the name map's reader. The
// readers put them after "FILE:LINE:COLUMN: " (or "FILE:LINE: ").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reading/messages.h"

namespace model {

namespace msg {

// Model readers.
inline std::string emptyFunction(const std::string& target) {
  // Builds the wording of the errors that the model readers report, without position or line end,
  // which the caller adds. Fixed texts come back as string literals, the others as new strings
  // with names, numbers or found text filled in. The caller has already found the fault and chosen
  // the message; the few branches here only select the wording. Names go in bare and are quoted
  // here, while most `found` arguments are inserted as they are and must already read as a phrase.
  // The limits that a text states are kept by the readers, so a change there needs the same change
  // here.
  return "the function of " + reading::msg::quoted(target) + " is empty";
}
// `words` selects the spelling of the operators, 'not' for formats that write words and '!' for
// those that write symbols. `found` is not quoted here, so it must be a finished phrase such as
// theName() returns.
inline std::string expectedOperand(const std::string& found, bool words) {
  return std::string(words ? "expected a name, a constant, 'not' or '('"
                           : "expected a name, a constant, '!' or '('") +
         " but found " + found;
}
// Meant for the place after a complete operand: for "a b" with `words` false, passing theName("b")
// gives "expected '&', '|', ')' or the end of the rule but found the name" and the quoted b.
inline std::string expectedOperator(const std::string& found, bool words) {
  return std::string(words ? "expected 'and', 'or', ')' or the end of the rule"
                           : "expected '&', '|', ')' or the end of the rule") +
         " but found " + found;
}
inline const char* unmatchedClose() { return "')' has no matching '('"; }
inline const char* unclosedOpen() { return "'(' is never closed"; }
// The count comes before the character in this string constructor; swapped, the call would still
// compile but build a different string.
inline std::string unexpectedCharacter(char c) {
  return "unexpected character " + reading::msg::quoted(std::string(1, c));
}
// Concerns the first character of a word, whereas nameCharacters() covers the word as a whole and
// suggests another spelling.
inline std::string badName(const std::string& word) {
  return "a name must start with a letter or '_': " + reading::msg::quoted(word);
}
inline std::string nameCharacters(const std::string& word) {
  // The suggestion is made on a copy, since the message shows the word as typed too. "IL-2.R"
  // gives "IL_2_R". Only '-' and '.' are replaced, so the result is a valid name only where those
  // are the word's sole trouble.
  std::string suggested = word;
  for (char& c : suggested)
    if (c == '-' || c == '.') c = '_';
  return reading::msg::quoted(word) +
         " is not a name: names hold only letters, digits and '_' and start with a "
         "letter or '_' (such as " +
         reading::msg::quoted(suggested) + ")";
}
// `found` goes in unquoted, as in the other messages that say what was expected, so that it can
// also describe something that has no text of its own.
inline std::string expectedTarget(const std::string& found) {
  return "expected a target name but found " + found;
}
inline std::string expectedComma(const std::string& found) {
  return "expected ',' after the target name but found " + found;
}
// Added to the first error of a .bnet or BoolNet file whose first rule line
// reads as another format.
inline const char* looksLikeBooleanNet() {
  // The leading "; " joins this to the end of another message, so it cannot stand alone, and the
  // message before it must not end in a full stop.
  return "; the line looks like BooleanNet (--format booleannet, or convert's --from booleannet)";
}
inline const char* looksLikeXml() {
  return "; the line looks like XML (SBML-qual: --format sbml, or convert's --from sbml)";
}
// `line` is where the first definition stands; the position in front of the message is that of the
// second, so the user sees both places.
inline std::string definedTwice(const std::string& target, std::size_t line) {
  return reading::msg::quoted(target) + " is already defined in line " + std::to_string(line);
}
inline const char* boolnetHeaderMissing() {
  return "a BoolNet file starts with the header 'targets, factors'";
}
inline const char* probabilisticBoolnet() {
  return "probabilistic BoolNet networks (a 'probabilities' column) are not supported";
}
// For a header that is there but has other columns, while boolnetHeaderMissing() is for a file
// that does not start with one.
inline std::string unexpectedHeaderColumn(const std::string& found) {
  return "expected the header 'targets, factors' but found " + found;
}
inline const char* timeDelay() { return "time delays such as 'A[-2]' are not supported"; }
// Pass the bare name: "(...)" is added inside the quotes, so that it reads as a call.
inline std::string predicate(const std::string& name) {
  return "predicates such as " + reading::msg::quoted(name + "(...)") + " are not supported";
}
inline std::string symbolInBooleanNet(char c) {
  return "BooleanNet writes 'and', 'or', 'not' where this file has " +
         reading::msg::quoted(std::string(1, c));
}
// After a name the next sign decides what the line is, a rule or an initial value, so the message
// offers both.
inline std::string expectedRuleOrValue(const std::string& found) {
  return "expected '*=' (a rule) or '=' (an initial value) after the name but found " + found;
}
inline std::string expectedInitialValue(const std::string& found) {
  return "expected 'True', 'False' or 'Random' as an initial value but found " + found;
}
// How a name is shown in the messages above.
inline std::string theName(const std::string& name) { return "the name " + reading::msg::quoted(name); }

// Name map.
inline const char* mapHeader() { return "node\tname\tkind"; }
// Writes <TAB> as visible text, because a real tab would look like spaces in a terminal. The
// columns named here must stay in step with mapHeader().
inline const char* mapHeaderMissing() { return "expected the header 'node<TAB>name<TAB>kind'"; }
// Begins with the same three columns as mapHeader(), so the two headers can be told apart only by
// comparing the whole line, not its start.
inline const char* mapHeaderWithNotes() { return "node\tname\tkind\tlabel\tcompartment"; }
inline const char* mapRowShape() { return "expected 'node<TAB>name<TAB>kind'"; }
// The row shape that goes with mapHeaderWithNotes(); mapRowShape() goes with the three-column
// header.
inline const char* mapRowShapeWithNotes() {
  return "expected 'node<TAB>name<TAB>kind<TAB>label<TAB>compartment'";
}
inline std::string mapBadCompartment(const std::string& compartment) {
  return "the compartment " + reading::msg::quoted(compartment) +
         " is not a name (letters, digits and '_', not starting with a digit)";
}
// `expected` is a number but `found` is the field's text, since that field need not hold a number
// at all. It is quoted here, so an empty field can be seen as well.
inline std::string mapNodeNumber(std::size_t expected, const std::string& found) {
  return "expected node number " + std::to_string(expected) + " but found " + reading::msg::quoted(found);
}
inline std::string mapBadName(const std::string& name) {
  return reading::msg::quoted(name) + " is not a name (letters, digits and '_', not starting with a digit)";
}
// `line` is that of the earlier row with this name, as in definedTwice().
inline std::string mapDuplicateName(const std::string& name, std::size_t line) {
  return reading::msg::quoted(name) + " already names the node in line " + std::to_string(line);
}
// The kinds listed here must match those that the map's reader accepts.
inline std::string mapBadKind(const std::string& kind) {
  return "kind must be 'defined', 'input' or 'constant', not " + reading::msg::quoted(kind);
}

// SBML-qual reader. The reader puts "FILE:LINE: " in front, the line being
// that of the element libSBML read (the qualitative species, the transition
// or the function term); every text that concerns a node names its species.
namespace sbml {

inline std::string libsbmlRefuses(const std::string& reason) { return "libSBML refuses the file: " + reason; }
inline const char* noModel() { return "the document holds no model"; }
// `keyword` comes without its "<!", which is added here.
inline std::string declarationInDoctype(const std::string& keyword) {
  return "the document type declaration holds a declaration <!" + keyword +
         ", which SBML files do not use: remove it";
}
inline const char* markupInDoctype() {
  return "the document type declaration holds markup in its internal subset, which SBML files do not use: "
         "remove it";
}
inline const char* noQual() {
  return "the model does not use the qual package (no qualitative species can be read)";
}

// Qualitative species.
inline const char* speciesWithoutId() { return "a qualitative species has no qual:id"; }
inline std::string speciesIdNotAName(const std::string& id) {
  return "the qual:id " + reading::msg::quoted(id) +
         " is not a name: names hold only letters, digits and '_' and start with a letter or '_'";
}
inline std::string speciesTwice(const std::string& species, std::size_t line) {
  return reading::msg::quoted(species) + " is already a qualitative species in line " + std::to_string(line);
}
inline std::string speciesIdConstant(const std::string& id) {
  return "the qual:id " + reading::msg::quoted(id) +
         " reads as a constant in the other formats: rename the species";
}
// For any level but 1, in two wordings: 0 is below what a Boolean species needs, while 2 means a
// species with more levels than are read. Level 1 would get the second wording, so the caller must
// not pass it.
inline std::string maxLevel(const std::string& species, int level) {
  if (level < 1)
    return reading::msg::quoted(species) + " has maxLevel " + std::to_string(level) +
           ", but a Boolean species has maxLevel 1 (the levels 0 and 1)";
  return reading::msg::quoted(species) + " has maxLevel " + std::to_string(level) +
         ", but Boolean import reads only the levels 0 and 1";
}
inline std::string initialLevel(const std::string& species, int level) {
  return "the constant " + reading::msg::quoted(species) + " has initialLevel " + std::to_string(level) +
         ", but Boolean import reads only the levels 0 and 1";
}
// Separate from initialLevel() because a missing attribute has no number to show.
inline std::string noInitialLevel(const std::string& species) {
  return "the constant " + reading::msg::quoted(species) + " has no initialLevel";
}

// Transitions.
inline std::string outputCount(const std::vector<std::string>& outputs) {
  // For no output or for two and more. One output is the accepted case and must not come here, as
  // the text would speak of "1 outputs".
  if (outputs.empty()) return "a transition has no output";
  std::string text = "a transition has " + std::to_string(outputs.size()) + " outputs (";
  // The separator goes in front of each name but the first, so outputs A and B are listed with one
  // comma between them.
  for (std::size_t i = 0; i < outputs.size(); ++i)
    text += (i == 0 ? "" : ", ") + reading::msg::quoted(outputs[i]);
  return text + "), but Boolean import reads one output per transition";
}
// The name was not found among the species; outputConstant() is for one that was found but may not
// be set.
inline std::string outputNotSpecies(const std::string& name) {
  return "the output " + reading::msg::quoted(name) + " of a transition is not a qualitative species";
}
inline std::string outputConstant(const std::string& species) {
  return reading::msg::quoted(species) + " is constant, so no transition may set it";
}
inline std::string outputProduction(const std::string& species) {
  return "the transition of " + reading::msg::quoted(species) +
         " produces levels, but Boolean import reads only assignmentLevel outputs";
}
// A species takes its function from one transition only, so a second one is refused, and `line`
// points to the first.
inline std::string outputTwice(const std::string& species, std::size_t line) {
  return reading::msg::quoted(species) + " is already the output of the transition in line " +
         std::to_string(line);
}
inline std::string noDefaultTerm(const std::string& species) {
  return "the transition of " + reading::msg::quoted(species) + " has function terms but no default term";
}
// Says "a term" because the default term needs a resultLevel too. noMath() says "a function term",
// since only those carry a condition.
inline std::string noResultLevel(const std::string& species) {
  return "a term of the transition of " + reading::msg::quoted(species) + " has no resultLevel";
}
inline std::string resultLevel(const std::string& species, int level) {
  return "a term of the transition of " + reading::msg::quoted(species) + " has resultLevel " +
         std::to_string(level) + ", but Boolean import reads only the levels 0 and 1";
}
inline std::string noMath(const std::string& species) {
  return "a function term of " + reading::msg::quoted(species) + " has no math";
}

// MathML of a function term.
inline std::string unsupported(const std::string& species, const std::string& what) {
  return "the function of " + reading::msg::quoted(species) + " uses " + what +
         ", which Boolean import does not read";
}
inline std::string unknownElement(const std::string& species) {
  return "the function of " + reading::msg::quoted(species) +
         " holds a MathML element that libSBML does not know";
}
// `species` owns the function and `name` is what it reads. Both are strings, so swapping them
// compiles and blames the wrong one.
inline std::string notSpecies(const std::string& species, const std::string& name) {
  return "the function of " + reading::msg::quoted(species) + " reads " + reading::msg::quoted(name) +
         ", which is not a qualitative species";
}
// `species` owns the function, `read` is the species being compared. `value` comes as text, so a
// number that is not whole can be shown as well.
inline std::string threshold(const std::string& species, const std::string& read, const std::string& value) {
  return "the function of " + reading::msg::quoted(species) + " compares " + reading::msg::quoted(read) +
         " with " + value + ", but Boolean import reads only the thresholds 0 and 1";
}
// `op` is the bare element name, as the angle brackets are added here.
inline std::string comparison(const std::string& species, const std::string& op) {
  return "the function of " + reading::msg::quoted(species) + " uses <" + op +
         "> on other operands than one species and a number";
}
// The arguments give the expected number before the found one, but the text has them the other way
// round: operands("A", "not", 1, 2) reads "gives <not> 2 operands, where it takes 1". Only a found
// count of 1 takes the singular; 0 reads "0 operands".
inline std::string operands(const std::string& species, const std::string& op, std::size_t expected,
                            std::size_t found) {
  return "the function of " + reading::msg::quoted(species) + " gives <" + op + "> " + std::to_string(found) +
         (found == 1 ? " operand" : " operands") + ", where it takes " + std::to_string(expected);
}
// For a number that stands where a condition is wanted; threshold() is for one that a species is
// compared with.
inline std::string truthValue(const std::string& species, const std::string& value) {
  return "the function of " + reading::msg::quoted(species) + " uses the number " + value +
         " as a truth value, where only 0 and 1 can stand";
}

}  // namespace sbml

}  // namespace msg

}  // namespace model
