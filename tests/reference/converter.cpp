// The reference converter. convertAndNot descends through AND nodes only,
// never into the children of an OR.
#include "tests/reference/converter.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <ostream>
#include <string>

#include "converter/exit_status.h"
#include "converter/messages.h"
#include "tests/reference/import.h"
#include "tree/messages.h"

// The rules are restated over the programs' own line-form kinds and names.
using namespace filters;

using namespace gatescribe;

namespace {

// A new entry of the child's kind takes over the child's two children;
// settoVAR then lets go of them and leaves the plain literal of the entry.
void moveOut(bNode* child, FunctionList& Functions, NameList& Names) {
  const std::string newname = "N" + std::to_string(Functions.size() + 1);
  appendEntry(Functions, Names, new bNode(child->kind, child->left, child->right), newname);
  settoVAR(child, newname, false);
}

}  // namespace

bool convertAndNot(bNode* Fi, FunctionList& Functions, NameList& Names) {
  if (Fi == nullptr || Fi->kind == VAR) return false;
  if (Fi->kind == AND) {
    const bool testORl = convertAndNot(Fi->left, Functions, Names);
    const bool testORr = convertAndNot(Fi->right, Functions, Names);
    return testORl || testORr;
  }
  bNode* FLeft = Fi->left;
  bNode* FRight = Fi->right;
  if (FLeft->kind == VAR && FRight->kind == VAR) {
    FLeft->nega = !FLeft->nega;
    FRight->nega = !FRight->nega;
    const std::string newname = "N" + std::to_string(Functions.size() + 1);
    appendEntry(Functions, Names, new bNode(AND, FLeft, FRight), newname);
    settoVAR(Fi, newname, true);
    return false;
  }
  if (FLeft->kind != VAR) {
    moveOut(FLeft, Functions, Names);
    if (FRight->kind == VAR) return true;
  }
  moveOut(FRight, Functions, Names);
  return true;
}

int runReferenceConverter(std::istream& in, std::ostream& out, std::ostream& err) {
  boolstuff::BoolExprParser parser;
  bool rejected = false;
  std::string line;
  while (std::getline(in, line)) {
    ParserTree* expr;
    try {
      expr = parser.parse(line);
    } catch (const boolstuff::BoolExprParser::Error& e) {
      writeParseError(err, e);
      rejected = true;
      continue;
    }
    FunctionList Functions;
    NameList Names;
    bNode* Fi;
    try {
      Fi = CloneTree(expr);
    } catch (const NotOverVariable&) {
      delete expr;
      out << kStops.messageOf(Stop::NotOverVariable) << '\n';
      return kStops.statusOf(Stop::NotOverVariable);
    }
    appendEntry(Functions, Names, Fi, "F1");
    for (std::size_t i = 0; i < Functions.size(); ++i) {
      out << Names[i] << " : ";
      while (convertAndNot(Functions[i], Functions, Names)) {
      }
      printTree(out, Functions[i]);
      out << '\n';
    }
    freeEntries(Functions, Names);
    delete expr;
  }
  return rejected ? kStatusLinesRejected : kStatusOk;
}
