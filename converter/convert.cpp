// convertAndNot descends through AND nodes only, never into the children of
// an OR. Recursive over the height of the AND region; the program runs on a
// large stack.
#include "converter/convert.h"

#include "tree/node.h"

namespace {

// A new entry of the child's kind takes over the child's two children;
// settoVAR then lets go of them and leaves the plain literal of the entry.
void moveOut(bNode* child, FunctionList& Functions, NameList& Names) {
  const std::string newname = nodeName('N', Functions.size() + 1);
  appendEntry(Functions, Names, new bNode(child->kind, child->left, child->right), newname);
  settoVAR(child, newname, false);
}

}  // namespace

bool convertAndNot(bNode* Fi, FunctionList& Functions, NameList& Names) {
  if (Fi == nullptr || Fi->kind == VAR) return false;
  if (Fi->kind == AND) {
    // Both sides always, left first, whatever the left one returned.
    const bool testORl = convertAndNot(Fi->left, Functions, Names);
    const bool testORr = convertAndNot(Fi->right, Functions, Names);
    return testORl || testORr;
  }
  bNode* FLeft = Fi->left;
  bNode* FRight = Fi->right;
  if (FLeft->kind == VAR && FRight->kind == VAR) {
    // a | b is ~(~a & ~b): the new AND entry takes over both leaves.
    FLeft->nega = !FLeft->nega;
    FRight->nega = !FRight->nega;
    const std::string newname = nodeName('N', Functions.size() + 1);
    appendEntry(Functions, Names, new bNode(AND, FLeft, FRight), newname);
    settoVAR(Fi, newname, true);
    return false;
  }
  // Move the operator children out, left first; the next call rewrites the OR.
  if (FLeft->kind != VAR) {
    moveOut(FLeft, Functions, Names);
    if (FRight->kind == VAR) return true;
  }
  moveOut(FRight, Functions, Names);
  return true;
}
