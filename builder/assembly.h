// The network assembly: every function read is split into AND-NOT nodes right
// away, while its tree is fresh in memory; its root is inverted when it is an
// OR and normalised when it is a constant. At the end of input the nodes that
// splitting created are split in their turn and numbered after the functions
// read, and every literal that reads an inverted node is complemented and
// renamed. The result is node for node what the passes over the whole
// network give: splitting every entry in order, then inverting OR roots, then
// constant roots, then NegateVar once per inverted node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tree/lists.h"

class TextSink;

class NetworkAssembly {
 public:
  NetworkAssembly() = default;
  NetworkAssembly(const NetworkAssembly&) = delete;
  NetworkAssembly& operator=(const NetworkAssembly&) = delete;
  ~NetworkAssembly();

  // Takes over the root of the next function read; it becomes node
  // Functions.size() + 1, named x and that number.
  void addFunction(bNode* root);

  // Numbers and splits the created nodes at the end of input. False when an
  // OR root was not OR-only after splitting (a consistency check that input
  // cannot reach).
  bool finish();

  // Completes node i (index i) after finish(): complements and renames the
  // literals that read an inverted node, and gives the literals of created
  // nodes their final names. Called once per node, in any order. With `edges`,
  // also writes the node's edge lines as PrintEdges would on the completed
  // function, in the same visit.
  void propagateInversions(std::size_t i, TextSink* edges = nullptr);

  // The name of node i+1: x and its number, s once it is inverted. Derived
  // from Negatives rather than kept in a list of its own, which would cost a
  // string per node of a network that may hold millions.
  std::string name(std::size_t i) const;

  // Owned by the assembly; complete once finish() has returned true.
  FunctionList Functions;
  std::vector<bool> Negatives;      // one flag per node: its function was inverted
  std::int32_t nitial_n_nodes = 0;  // functions read
  std::int64_t NumEdges = 0;        // the sum of CountEdges over all functions

 private:
  void finishRoot(bNode* root);

  // Nodes created by splitting, in the order created. Until the end of input
  // the literals that refer to node j of this list carry a provisional name
  // (a byte no input name can hold, then j), since its number depends on how
  // many functions are read.
  FunctionList created_;
  bool firstStageFailed_ = false;
};

// The same over complete lists (Functions holds the functions read, Names
// their names): the network is assembled and completed in place.
struct AssemblyResult {
  std::int32_t nitial_n_nodes = 0;
  std::vector<bool> Negatives;
  std::int64_t NumEdges = 0;
  bool firstStageFailed = false;
};
AssemblyResult assembleNetwork(FunctionList& Functions, NameList& Names);
