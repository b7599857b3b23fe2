// Assembly passes of the network builder, in their fixed order. Loops over
// nodes re-read the length of the lists, and roots are read from the list
// afresh, since splitting appends.
#include "builder/passes.h"

#include <string>

#include "splitting/or_only.h"
#include "splitting/split.h"
#include "tree/node.h"

namespace {

// Complements and renames the literals that read an inverted node. Each
// literal reads at most one node, so one visit does what one NegateVar per
// inverted node does. Recursive over the height; the program runs on a large
// stack.
void propagateInTree(bNode* n, const std::vector<bool>& Negatives, std::int64_t& NumEdges) {
  if (n == nullptr) return;
  if (n->kind != VAR) {
    propagateInTree(n->left, Negatives, NumEdges);
    propagateInTree(n->right, Negatives, NumEdges);
    return;
  }
  // A name longer than one character is an edge, before and after renaming.
  if (n->name.size() < 2) return;
  ++NumEdges;
  const std::int32_t number = nodeNumberOf(n->name);
  if (number < 1 || static_cast<std::size_t>(number) > Negatives.size() || !Negatives[number - 1])
    return;
  n->nega = !n->nega;
  n->name = nodeName('s', static_cast<std::size_t>(number));
}

}  // namespace

std::int64_t propagateInversions(FunctionList& Functions, NameList& Names,
                                 const std::vector<bool>& Negatives) {
  for (std::size_t i = 0; i < Negatives.size(); ++i)
    if (Negatives[i]) Names[i][0] = 's';
  std::int64_t NumEdges = 0;
  for (std::size_t j = 0; j < Functions.size(); ++j) propagateInTree(Functions[j], Negatives, NumEdges);
  return NumEdges;
}

AssemblyResult assembleNetwork(FunctionList& Functions, NameList& Names) {
  AssemblyResult result;
  result.nitial_n_nodes = static_cast<std::int32_t>(Functions.size());

  splitNetwork(Functions, Names);

  result.Negatives.assign(Names.size(), false);
  std::vector<bool>& Negatives = result.Negatives;

  // Root inversion: an OR root becomes the AND of its complemented inputs.
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    bNode* root = Functions[i];
    if (root->kind != OR) continue;
    if (!CheckORonly(root)) {
      result.firstStageFailed = true;
      return result;
    }
    NegateAllVar(root);
    Negatives[i] = true;
  }

  // Constant roots: the constant 0 is a node without inputs flagged as
  // inverted, every other one-character root (the constant 1) the same node
  // unflagged. The complement flag is cleared without being looked at.
  for (std::size_t i = 0; i < Functions.size(); ++i) {
    bNode* root = Functions[i];
    const std::string& VarName = root->name;
    if (root->kind != VAR || VarName.size() != 1) continue;
    root->nega = false;
    if (VarName == "0")
      Negatives[i] = true;
    else
      root->name = "0";
  }

  result.NumEdges = propagateInversions(Functions, Names, Negatives);
  return result;
}
