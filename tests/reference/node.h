// The bNode tree: the plain statement of the tree the rules are written for,
// one node object per node, owned by its parent or by an entry of Functions.
// The programs run the same rules on the line form (tree/node.h); the tests
// build reference results with these trees and compare the programs' with
// them, and Gatekit's tests evaluate infix text through them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tree/node.h"

struct bNode {
  bNode* left;         // left operand of an operator node; null in a literal; owned
  bNode* right;        // right operand of an operator node; null in a literal; owned
  filters::Kind kind;  // OR, AND or VAR
  std::string name;    // the variable's name in a literal (x3, s3, 0, N2); empty in an operator node
  bool nega;           // in a literal: the variable is complemented; false in an operator node

  // A literal.
  bNode(const std::string& Name, bool Nega);
  // An operator node; it becomes the owner of both children.
  bNode(filters::Kind Op, bNode* Left, bNode* Right);
  // Frees the whole subtree below the node.
  ~bNode();

  // One owner per node: no copies.
  bNode(const bNode&) = delete;
  bNode& operator=(const bNode&) = delete;
};

// Turns `leaf` into a literal in place. It lets go of the former children
// without freeing them: the caller has handed them to a new owner first.
void settoVAR(bNode* leaf, const std::string& name, bool nega);

// Writes `root` in infix, token by token: literals as name or ~name, every
// operator node in one pair of parentheses with " | " or " & " between its
// operands. No line end.
void printTree(std::ostream& OUT, const bNode* root);

// The two parallel lists of a network (or of one converted line): entry i of
// Functions is the root of node i+1, entry i of Names its name.
using FunctionList = std::vector<bNode*>;  // owns every root it holds
using NameList = std::vector<std::string>;

// Appends `root` to Functions, then `name` to Names; the lists take the root over.
void appendEntry(FunctionList& Functions, NameList& Names, bNode* root, const std::string& name);

// Deletes every root in index order and empties both lists.
void freeEntries(FunctionList& Functions, NameList& Names);
