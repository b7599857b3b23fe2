// Every message of the model readers and of the name map's reader. The
// readers put them after "FILE:LINE:COLUMN: " (or "FILE:LINE: ").
#pragma once

#include <cstddef>
#include <string>

#include "reading/messages.h"

namespace msg {

// Model readers.
inline std::string emptyFunction(const std::string& target) {
  return "the function of " + quoted(target) + " is empty";
}
inline std::string expectedOperand(const std::string& found, bool words) {
  return std::string(words ? "expected a name, a constant, 'not' or '('"
                           : "expected a name, a constant, '!' or '('") +
         " but found " + found;
}
inline std::string expectedOperator(const std::string& found, bool words) {
  return std::string(words ? "expected 'and', 'or', ')' or the end of the rule"
                           : "expected '&', '|', ')' or the end of the rule") +
         " but found " + found;
}
inline const char* unmatchedClose() { return "')' has no matching '('"; }
inline const char* unclosedOpen() { return "'(' is never closed"; }
inline std::string unexpectedCharacter(char c) { return "unexpected character " + quoted(std::string(1, c)); }
inline std::string badName(const std::string& word) {
  return "a name must start with a letter or '_': " + quoted(word);
}
inline std::string nameCharacters(const std::string& word) {
  std::string suggested = word;
  for (char& c : suggested)
    if (c == '-' || c == '.') c = '_';
  return quoted(word) +
         " is not a name: names hold only letters, digits and '_' and start with a "
         "letter or '_' (such as " +
         quoted(suggested) + ")";
}
inline std::string expectedTarget(const std::string& found) {
  return "expected a target name but found " + found;
}
inline std::string expectedComma(const std::string& found) {
  return "expected ',' after the target name but found " + found;
}
inline std::string definedTwice(const std::string& target, std::size_t line) {
  return quoted(target) + " is already defined in line " + std::to_string(line);
}
inline const char* boolnetHeaderMissing() {
  return "a BoolNet file starts with the header 'targets, factors'";
}
inline const char* probabilisticBoolnet() {
  return "probabilistic BoolNet networks (a 'probabilities' column) are not supported";
}
inline std::string unexpectedHeaderColumn(const std::string& found) {
  return "expected the header 'targets, factors' but found " + found;
}
inline const char* timeDelay() { return "time delays such as 'A[-2]' are not supported"; }
inline std::string predicate(const std::string& name) {
  return "predicates such as " + quoted(name + "(...)") + " are not supported";
}
inline std::string symbolInBooleanNet(char c) {
  return "BooleanNet writes 'and', 'or', 'not' where this file has " + quoted(std::string(1, c));
}
inline std::string expectedRuleOrValue(const std::string& found) {
  return "expected '*=' (a rule) or '=' (an initial value) after the name but found " + found;
}
inline std::string expectedInitialValue(const std::string& found) {
  return "expected 'True', 'False' or 'Random' as an initial value but found " + found;
}
// How a name is shown in the messages above.
inline std::string theName(const std::string& name) { return "the name " + quoted(name); }

// Name map.
inline const char* mapHeader() { return "node\tname\tkind"; }
inline const char* mapHeaderMissing() { return "expected the header 'node<TAB>name<TAB>kind'"; }
inline const char* mapRowShape() { return "expected 'node<TAB>name<TAB>kind'"; }
inline std::string mapNodeNumber(std::size_t expected, const std::string& found) {
  return "expected node number " + std::to_string(expected) + " but found " + quoted(found);
}
inline std::string mapBadName(const std::string& name) {
  return quoted(name) + " is not a name (letters, digits and '_', not starting with a digit)";
}
inline std::string mapDuplicateName(const std::string& name, std::size_t line) {
  return quoted(name) + " already names the node in line " + std::to_string(line);
}
inline std::string mapBadKind(const std::string& kind) {
  return "kind must be 'defined' or 'input', not " + quoted(kind);
}

}  // namespace msg
