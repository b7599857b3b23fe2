// The expression tree shared by both programs: a node is either a literal (a
// variable, possibly complemented) or a two-input AND/OR over two subtrees.
// The import builds trees, the splitting steps rewrite them in place, and the
// drivers print them with printTree and free them by deleting each root.
#pragma once

#include <iosfwd>
#include <string>

class TextSink;

enum Kind { OR = 0, AND = 1, VAR = 2 };

struct bNode {
  bNode* left;       // left operand of an operator node; null in a literal; owned
  bNode* right;      // right operand of an operator node; null in a literal; owned
  Kind kind;         // OR, AND or VAR
  std::string name;  // the variable's name in a literal (x3, s3, 0, N2); empty in an operator node
  bool nega;         // in a literal: the variable is complemented; false in an operator node
  // Whether the subtree is OR-only, as CheckORonly tells, as it stood when
  // the node was made: the constructors set it from the children. The network
  // builder's splitting reads it (and keeps it up to date) so that no region
  // is scanned twice; nothing else reads it, and it never affects output.
  bool orOnlyMemo;

  // A literal.
  bNode(const std::string& Name, bool Nega);
  // An operator node; it becomes the owner of both children.
  bNode(Kind Op, bNode* Left, bNode* Right);
  // Frees the whole subtree below the node.
  ~bNode();

  // One owner per node: no copies.
  bNode(const bNode&) = delete;
  bNode& operator=(const bNode&) = delete;
};

// Turns `leaf` into a literal in place. It lets go of the former children
// without freeing them: the caller has handed them to a new owner first.
void settoVAR(bNode* leaf, const std::string& name, bool nega);

// Writes `root` in infix: literals as name or ~name, every operator node in
// one pair of parentheses with " | " or " & " between its operands. No line
// end. Recursive: the stack bounds the depth (the programs run on a large one).
void printTree(std::ostream& OUT, const bNode* root);
// The same into a TextSink, for writers of many trees.
void printTree(TextSink& OUT, const bNode* root);
