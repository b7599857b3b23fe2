// Network assembly, one function at a time. The order in which nodes are
// created is the order of the whole-network splitting pass: the functions
// read, in order, then the created nodes, in the order created; so the
// created node j gets the number (functions read) + 1 + j.
#include "builder/assembly.h"

#include <string>

#include "builder/report.h"
#include "splitting/or_only.h"
#include "splitting/split.h"
#include "tree/node.h"

namespace {

constexpr char kProvisional = '\x01';

std::string provisionalName(std::size_t index) {
  std::string name(1, kProvisional);
  name += std::to_string(index);
  return name;
}

// Complements and renames the literals that read an inverted node, and gives
// the literals of created nodes their final names. Each literal reads at most
// one node, so one visit does what one NegateVar per inverted node does. With
// `edges`, each literal's edge line follows as soon as the literal is final.
// Recursive over the height; the program runs on a large stack.
void propagateInTree(bNode* n, const std::vector<bool>& Negatives, std::size_t read,
                     TextSink* edges, std::int32_t target) {
  if (n == nullptr) return;
  if (n->kind != VAR) {
    propagateInTree(n->left, Negatives, read, edges, target);
    propagateInTree(n->right, Negatives, read, edges, target);
    return;
  }
  if (n->name.size() < 2) return;  // a one-character name reads no node and is no edge
  std::int32_t number;
  if (n->name[0] == kProvisional) {
    number = static_cast<std::int32_t>(read + 1) + nodeNumberOf(n->name);
    setNodeName(n->name, 'x', static_cast<std::size_t>(number));
  } else {
    number = nodeNumberOf(n->name);
  }
  if (number >= 1 && static_cast<std::size_t>(number) <= Negatives.size() && Negatives[number - 1]) {
    n->nega = !n->nega;
    setNodeName(n->name, 's', static_cast<std::size_t>(number));
  }
  if (edges != nullptr) writeEdgeLine(*edges, number, target, n->nega);
}

}  // namespace

NetworkAssembly::~NetworkAssembly() {
  for (bNode* root : Functions) delete root;
  for (bNode* root : created_) delete root;
}

// Inverts an OR root into the AND of its complemented inputs; a constant
// root becomes the node without inputs "0", flagged for the constant 0, not
// for the constant 1 (or any other one-character name). The complement flag
// of a constant is cleared without being looked at.
void NetworkAssembly::finishRoot(bNode* root) {
  bool inverted = false;
  if (root->kind == OR) {
    // NegateAllVar tells whether the tree was OR-only, as CheckORonly would.
    if (!NegateAllVar(root)) firstStageFailed_ = true;
    inverted = true;
  } else if (root->kind == VAR && root->name.size() == 1) {
    root->nega = false;
    if (root->name == "0")
      inverted = true;
    else
      root->name = "0";
  }
  Negatives.push_back(inverted);
  NumEdges += CountEdges(root);
}

void NetworkAssembly::addFunction(bNode* root) {
  Functions.push_back(root);
  // The root comes straight from the import: its memo is right.
  splitRoot(root, false, [this](bNode* created) {
    created_.push_back(created);
    return provisionalName(created_.size() - 1);
  });
  finishRoot(root);
}

bool NetworkAssembly::finish() {
  const std::size_t read = Functions.size();
  nitial_n_nodes = static_cast<std::int32_t>(read);
  const TakeNewNode take = [this](bNode* created) {
    created_.push_back(created);
    return provisionalName(created_.size() - 1);
  };
  // The created nodes in their turn; the list grows while it is walked.
  for (std::size_t j = 0; j < created_.size(); ++j) {
    prefetchAhead(created_, j);
    splitRoot(created_[j], false, take);
    finishRoot(created_[j]);
  }
  Functions.insert(Functions.end(), created_.begin(), created_.end());
  created_.clear();
  created_.shrink_to_fit();
  return !firstStageFailed_;
}

std::string NetworkAssembly::name(std::size_t i) const {
  return nodeName(i < Negatives.size() && Negatives[i] ? 's' : 'x', i + 1);
}

void NetworkAssembly::propagateInversions(std::size_t i, TextSink* edges) {
  prefetchAhead(Functions, i);
  propagateInTree(Functions[i], Negatives, static_cast<std::size_t>(nitial_n_nodes), edges,
                  static_cast<std::int32_t>(i + 1));
}

AssemblyResult assembleNetwork(FunctionList& Functions, NameList& Names) {
  NetworkAssembly assembly;
  for (bNode* root : Functions) assembly.addFunction(root);
  Functions.clear();
  Names.clear();
  AssemblyResult result;
  result.firstStageFailed = !assembly.finish();
  if (!result.firstStageFailed)
    for (std::size_t i = 0; i < assembly.Functions.size(); ++i) assembly.propagateInversions(i);
  result.nitial_n_nodes = assembly.nitial_n_nodes;
  result.Negatives = assembly.Negatives;
  result.NumEdges = assembly.NumEdges;
  Functions.swap(assembly.Functions);
  for (std::size_t i = 0; i < Functions.size(); ++i) Names.push_back(assembly.name(i));
  return result;
}
