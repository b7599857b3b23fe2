// bNode construction, settoVAR, destruction, the infix writer and the lists.
#include "tests/reference/node.h"

#include <ostream>

// The rules are restated over the programs' own line-form kinds and names.
using namespace filters;

bNode::bNode(const std::string& Name, bool Nega)
    : left(nullptr), right(nullptr), kind(VAR), name(Name), nega(Nega) {}

bNode::bNode(Kind Op, bNode* Left, bNode* Right) : left(Left), right(Right), kind(Op), name(), nega(false) {}

namespace {

// Frees a whole tree without recursion and without extra memory, so that the
// tests can delete trees of any depth: a node with a left child is rotated
// right until the top has none, then the top is freed (childless by then)
// and its right subtree taken next.
void freeTree(bNode* n) {
  while (n != nullptr) {
    if (n->left != nullptr) {
      bNode* l = n->left;
      n->left = l->right;
      l->right = n;
      n = l;
    } else {
      bNode* r = n->right;
      n->right = nullptr;
      delete n;
      n = r;
    }
  }
}

}  // namespace

bNode::~bNode() {
  freeTree(left);
  freeTree(right);
}

void settoVAR(bNode* leaf, const std::string& name, bool nega) {
  leaf->left = nullptr;
  leaf->right = nullptr;
  leaf->nega = nega;
  leaf->name = name;
  leaf->kind = VAR;
}

void printTree(std::ostream& OUT, const bNode* root) {
  if (root == nullptr) return;
  if (root->kind == VAR) {
    if (root->nega) OUT << '~';
    OUT << root->name;
    return;
  }
  OUT << '(';
  printTree(OUT, root->left);
  OUT << (root->kind == OR ? " | " : " & ");
  printTree(OUT, root->right);
  OUT << ')';
}

void appendEntry(FunctionList& Functions, NameList& Names, bNode* root, const std::string& name) {
  Functions.push_back(root);
  Names.push_back(name);
}

void freeEntries(FunctionList& Functions, NameList& Names) {
  for (bNode* root : Functions) delete root;
  Functions.clear();
  Names.clear();
}
