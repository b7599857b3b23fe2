// The walks visit the left subtree before the right one and always visit
// both, whatever the left one gave; convertAndNot2 tests every OR it meets
// with CheckORonly afresh.
#include "tests/reference/splitting.h"

#include <iostream>
#include <string>

#include "builder/messages.h"
#include "tree/names.h"

// The rules are restated over the programs' own line-form kinds and names.
using namespace filters;

bool CheckORonly(const bNode* root) {
  if (root == nullptr || root->kind == AND) return false;
  if (root->kind == VAR) return true;
  const bool l = CheckORonly(root->left);
  const bool r = CheckORonly(root->right);
  return l && r;
}

bool NegateAllVar(bNode* root) {
  if (root == nullptr) return false;
  switch (root->kind) {
    case OR: {
      root->kind = AND;
      const bool l = NegateAllVar(root->left);
      const bool r = NegateAllVar(root->right);
      return l && r;
    }
    case AND:
      return false;
    case VAR:
      root->nega = !root->nega;
      return true;
  }
  return false;
}

void NegateVar(bNode* root, std::int32_t index) {
  if (root == nullptr) return;
  if (root->kind != VAR) {
    NegateVar(root->left, index);
    NegateVar(root->right, index);
    return;
  }
  if (nodeNumberOf(root->name) == index) {
    root->nega = !root->nega;
    root->name = "s" + std::to_string(index);
  }
}

namespace {

// A new node of the child's kind takes over the child's children; settoVAR
// then leaves the literal of that node in the child's place.
std::string moveOut(bNode* child, Kind kind, bool nega, FunctionList& Functions, NameList& Names) {
  const std::string name = "x" + std::to_string(Functions.size() + 1);
  appendEntry(Functions, Names, new bNode(kind, child->left, child->right), name);
  settoVAR(child, name, nega);
  return name;
}

}  // namespace

bool convertAndNot2(bNode* Fi, bool isroot, FunctionList& Functions, NameList& Names) {
  if (Fi == nullptr || Fi->kind == VAR) return false;
  if (Fi->kind == AND) {
    const bool l = convertAndNot2(Fi->left, false, Functions, Names);
    const bool r = convertAndNot2(Fi->right, false, Functions, Names);
    return l || r;
  }
  const bool orOnly = CheckORonly(Fi);
  if (orOnly && isroot) return false;
  if (orOnly) {
    // De Morgan: an AND of the complemented inputs in a new node, and the
    // complemented literal of that node in the subtree's place.
    if (!NegateAllVar(Fi)) std::cerr << gatewright::kOrOnlyProblems << std::endl;
    moveOut(Fi, AND, true, Functions, Names);
    return false;
  }
  // An OR that is not OR-only: its operator children move out, left first.
  if (Fi->left->kind != VAR) moveOut(Fi->left, Fi->left->kind, false, Functions, Names);
  if (Fi->right->kind == VAR) return true;
  moveOut(Fi->right, Fi->right->kind, false, Functions, Names);
  return true;
}
