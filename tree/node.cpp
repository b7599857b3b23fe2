// bNode construction, in-place conversion to a literal, destruction and the
// infix writer.
#include "tree/node.h"

#include "runtime/text_sink.h"

#include <ostream>

namespace {

bool orOnly(const bNode* n) {
  return n != nullptr && (n->kind == VAR || (n->kind == OR && n->orOnlyMemo));
}

}  // namespace

bNode::bNode(const std::string& Name, bool Nega)
    : left(nullptr), right(nullptr), kind(VAR), name(Name), nega(Nega), orOnlyMemo(true) {}

bNode::bNode(Kind Op, bNode* Left, bNode* Right)
    : left(Left), right(Right), kind(Op), name(), nega(false),
      orOnlyMemo(Op == OR && orOnly(Left) && orOnly(Right)) {}

namespace {

// Frees a whole tree without recursion and without extra memory: a node with
// a left child is rotated right until the top has none, then the top is freed
// (childless by then) and its right subtree taken next.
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
  // Any depth can be deleted: the subtrees are freed iteratively, and each
  // node they hold is childless when its own destructor runs.
  freeTree(left);
  freeTree(right);
}

void settoVAR(bNode* leaf, const std::string& name, bool nega) {
  leaf->orOnlyMemo = true;
  leaf->left = nullptr;
  leaf->right = nullptr;
  leaf->nega = nega;
  leaf->name = name;
  leaf->kind = VAR;
}

void printTree(TextSink& OUT, const bNode* root) {
  if (root == nullptr) return;
  if (root->kind == VAR) {
    if (root->nega) OUT.put('~');
    OUT.append(root->name);
    return;
  }
  OUT.put('(');
  printTree(OUT, root->left);
  OUT.append(root->kind == OR ? " | " : " & ", 3);
  printTree(OUT, root->right);
  OUT.put(')');
}

void printTree(std::ostream& OUT, const bNode* root) {
  TextSink sink(OUT);
  printTree(sink, root);
}
