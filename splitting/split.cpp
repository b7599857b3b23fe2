// convertAndNot2 is the splitting step as one call; splitNetwork is the whole
// pass over the network, which produces exactly what repeating the step on
// every entry produces but without rescanning OR regions: a root needs at
// most two calls of the step, and whether an OR's subtree is OR-only is kept
// in the node (orOnlyMemo) instead of being recomputed at every split.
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
void replaceOrOnly(bNode* Fi, FunctionList& Functions, NameList& Names) {
  const std::string name = nodeName('x', Functions.size() + 1);
  if (!NegateAllVar(Fi)) std::cerr << " Probles in detecting  only ORs " << std::endl;
  bNode* moved = new bNode(AND, Fi->left, Fi->right);
  appendEntry(Functions, Names, moved, name);
  settoVAR(Fi, name, true);
}

// Moves an operator child of an OR into a new node of the same kind, which
// takes over the child's children, and leaves the plain literal of that node
// in its place.
void moveOut(bNode* child, FunctionList& Functions, NameList& Names) {
  const std::string name = nodeName('x', Functions.size() + 1);
  bNode* moved = new bNode(child->kind, child->left, child->right);
  moved->orOnlyMemo = child->orOnlyMemo;
  appendEntry(Functions, Names, moved, name);
  settoVAR(child, name, false);
}

// Fills orOnlyMemo bottom-up: true for literals and for ORs over OR-only
// subtrees, the value CheckORonly gives.
bool markOrOnly(bNode* n) {
  if (n == nullptr) return false;
  if (n->kind == VAR) return n->orOnlyMemo = true;
  const bool l = markOrOnly(n->left);
  const bool r = markOrOnly(n->right);
  return n->orOnlyMemo = (n->kind == OR && l && r);
}

bool isOrOnly(const bNode* n) { return n->kind == VAR || (n->kind == OR && n->orOnlyMemo); }

// The first call of the step on a root, using the memo. The ORs whose
// children it moved out are collected, in the order met, for the second call.
void firstCall(bNode* Fi, bool isroot, FunctionList& Functions, NameList& Names,
               std::vector<bNode*>& movedFrom) {
  if (Fi == nullptr || Fi->kind == VAR) return;
  if (Fi->kind == AND) {
    firstCall(Fi->left, false, Functions, Names, movedFrom);
    firstCall(Fi->right, false, Functions, Names, movedFrom);
    return;
  }
  if (isOrOnly(Fi)) {
    if (!isroot) replaceOrOnly(Fi, Functions, Names);
    return;
  }
  if (Fi->left->kind != VAR) moveOut(Fi->left, Functions, Names);
  if (Fi->right->kind != VAR) moveOut(Fi->right, Functions, Names);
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
  const bool orOnly = CheckORonly(Fi);
  if (orOnly && isroot) return false;
  if (orOnly) {
    replaceOrOnly(Fi, Functions, Names);
    return false;
  }
  // An OR that is not OR-only: its operator children move out, left first.
  if (Fi->left->kind != VAR) moveOut(Fi->left, Functions, Names);
  if (Fi->right->kind == VAR) return true;
  moveOut(Fi->right, Functions, Names);
  return true;
}

void splitNetwork(FunctionList& Functions, NameList& Names) {
  for (bNode* root : Functions) markOrOnly(root);
  std::vector<bNode*> movedFrom;
  // The length is read afresh on every turn: the pass visits the nodes it
  // appends. Roots are read again from the list, whose storage may move.
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    movedFrom.clear();
    firstCall(Functions[i], true, Functions, Names, movedFrom);
    // The second call of the step: the AND region is unchanged, the replaced
    // ORs are literals now, and every OR whose children moved out is OR-only;
    // below the root it is replaced, in the order the first call met them.
    for (bNode* Fi : movedFrom)
      if (Fi != Functions[i]) replaceOrOnly(Fi, Functions, Names);
  }
}
