// convertAndNot2 is the splitting step as one call. splitRoot does what
// repeating the step on one root does, without rescanning OR regions: after
// the first call, the AND region of the root is unchanged, every OR-only
// subtree below the root has been replaced, and every other OR reached has
// literal children, so the second call replaces exactly those ORs, in the
// order the first call met them, and returns false.
#include "splitting/split.h"

#include <iostream>
#include <vector>

#include "splitting/or_only.h"
#include "tree/node.h"

namespace {

// De Morgan replacement of an OR-only subtree below the root: it becomes an
// AND of the complemented inputs in a new node, and its place the complemented
// literal of that node. The new node takes over Fi's children; settoVAR then
// lets go of them.
void replaceOrOnly(bNode* Fi, const TakeNewNode& take) {
  if (!NegateAllVar(Fi)) std::cerr << " Probles in detecting  only ORs " << std::endl;
  const std::string name = take(new bNode(AND, Fi->left, Fi->right));
  settoVAR(Fi, name, true);
}

// Moves an operator child of an OR into a new node of the same kind, which
// takes over the child's children, and leaves the plain literal of that node
// in its place.
void moveOut(bNode* child, const TakeNewNode& take) {
  bNode* moved = new bNode(child->kind, child->left, child->right);
  const std::string name = take(moved);
  settoVAR(child, name, false);
}

// Fills orOnlyMemo bottom-up with what CheckORonly gives for each node.
bool markOrOnly(bNode* n) {
  if (n == nullptr) return false;
  if (n->kind == VAR) return n->orOnlyMemo = true;
  const bool l = markOrOnly(n->left);
  const bool r = markOrOnly(n->right);
  return n->orOnlyMemo = (n->kind == OR && l && r);
}

bool isOrOnly(const bNode* n) { return n->kind == VAR || (n->kind == OR && n->orOnlyMemo); }

// The first call of the step on a root, with the memo. The ORs whose children
// it moved out are collected, in the order met, for the second call.
void firstCall(bNode* Fi, bool isroot, const TakeNewNode& take, std::vector<bNode*>& movedFrom) {
  if (Fi == nullptr || Fi->kind == VAR) return;
  if (Fi->kind == AND) {
    firstCall(Fi->left, false, take, movedFrom);
    firstCall(Fi->right, false, take, movedFrom);
    return;
  }
  if (isOrOnly(Fi)) {
    if (!isroot) replaceOrOnly(Fi, take);
    return;
  }
  if (Fi->left->kind != VAR) moveOut(Fi->left, take);
  if (Fi->right->kind != VAR) moveOut(Fi->right, take);
  Fi->orOnlyMemo = true;  // both children are literals now
  movedFrom.push_back(Fi);
}

}  // namespace

bool convertAndNot2(bNode* Fi, bool isroot, FunctionList& Functions, NameList& Names) {
  if (Fi == nullptr || Fi->kind == VAR) return false;
  if (Fi->kind == AND) {
    // Both sides always, the right one also when the left one moved a child.
    const bool l = convertAndNot2(Fi->left, false, Functions, Names);
    const bool r = convertAndNot2(Fi->right, false, Functions, Names);
    return l || r;
  }
  // Appends a new node under the next node number.
  const TakeNewNode append = [&](bNode* created) {
    const std::string name = nodeName('x', Functions.size() + 1);
    appendEntry(Functions, Names, created, name);
    return name;
  };
  const bool orOnly = CheckORonly(Fi);
  if (orOnly && isroot) return false;
  if (orOnly) {
    replaceOrOnly(Fi, append);
    return false;
  }
  // An OR that is not OR-only: its operator children move out, left first.
  if (Fi->left->kind != VAR) moveOut(Fi->left, append);
  if (Fi->right->kind == VAR) return true;
  moveOut(Fi->right, append);
  return true;
}

void splitRoot(bNode* root, bool remark, const TakeNewNode& take) {
  if (remark) markOrOnly(root);
  std::vector<bNode*> movedFrom;
  firstCall(root, true, take, movedFrom);
  for (bNode* Fi : movedFrom)
    if (Fi != root) replaceOrOnly(Fi, take);
}

void splitNetwork(FunctionList& Functions, NameList& Names) {
  const std::size_t read = Functions.size();
  const TakeNewNode append = [&](bNode* created) {
    const std::string name = nodeName('x', Functions.size() + 1);
    appendEntry(Functions, Names, created, name);
    return name;
  };
  // The length is read afresh on every turn: the pass visits the nodes it
  // appends. Roots are read again from the list, whose storage may move.
  for (std::size_t i = 0; i < Functions.size(); ++i) splitRoot(Functions[i], i < read, append);
}
