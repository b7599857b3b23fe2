// bNode construction, in-place conversion to a literal, destruction and the
// infix writer.
#include "tree/node.h"

#include "tree/text_sink.h"

#include <ostream>
#include <vector>

bNode::bNode(const std::string& Name, bool Nega)
    : left(nullptr), right(nullptr), kind(VAR), name(Name), nega(Nega) {}

bNode::bNode(Kind Op, bNode* Left, bNode* Right)
    : left(Left), right(Right), kind(Op), name(), nega(false) {}

bNode::~bNode() {
  // Free the subtree without recursion, so that a tree of any depth can be
  // deleted: every node is detached from its children before it is deleted,
  // so each inner delete frees exactly one node.
  if (left == nullptr && right == nullptr) return;
  std::vector<bNode*> pending;
  if (left != nullptr) pending.push_back(left);
  if (right != nullptr) pending.push_back(right);
  left = right = nullptr;
  while (!pending.empty()) {
    bNode* n = pending.back();
    pending.pop_back();
    if (n->left != nullptr) pending.push_back(n->left);
    if (n->right != nullptr) pending.push_back(n->right);
    n->left = n->right = nullptr;
    delete n;
  }
}

void settoVAR(bNode* leaf, const std::string& name, bool nega) {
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
