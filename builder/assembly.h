// The network assembly: every function read is split into AND-NOT nodes right
// away, in the line's work array, and so is every node that splitting creates
// from it; each root is inverted when it is an OR and normalised when it is a
// constant. Each finished tree is then packed, and the array serves the next
// line. At
// the end of input the created nodes are numbered after the functions read,
// and the packed trees are written out complete: every literal that reads an
// inverted node complemented and renamed, every literal of a created node
// given its number. The result is node for node what the passes over the
// whole network give: splitting every entry in order, then inverting OR
// roots, then constant roots, then NegateVar once per inverted node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "builder/work_tree.h"
#include "tree/import.h"
#include "tree/lists.h"
#include "tree/packed.h"

class TextSink;

class NetworkAssembly {
 public:
  NetworkAssembly() = default;
  NetworkAssembly(const NetworkAssembly&) = delete;
  NetworkAssembly& operator=(const NetworkAssembly&) = delete;
  ~NetworkAssembly();

  // Imports the parser tree of the next function read with its negations
  // pushed in, and gives the number of NOTtest steps that took. The tree must
  // stay until addImported() has returned.
  std::uint64_t importFunction(const ParserTree* expr);
  // Adds the function imported last: the k-th function added becomes node
  // k, named xk.
  void addImported();

  // Numbers the created nodes at the end of input. False when an OR root was
  // not OR-only after splitting (a consistency check that input cannot reach).
  bool finish();

  // After finish(): the nodes of the network, the functions read first.
  std::size_t size() const { return Negatives.size(); }
  // Completes node i+1, once: complements and renames the literals that read
  // an inverted node and gives the literals of created nodes their final
  // names. With `edges`, also writes the node's edge lines as PrintEdges
  // would on the completed function, in the same visit.
  void completeNode(std::size_t i, TextSink* edges = nullptr);
  // A completed node: its tree as printTree writes it, or the tree itself
  // (the caller owns it).
  void writeTree(TextSink& out, std::size_t i) const;
  bNode* tree(std::size_t i) const;

  // The name of node i+1: x and its number, s once it is inverted. Derived
  // from Negatives rather than kept in a list of its own, which would cost a
  // string per node of a network that may hold millions.
  std::string name(std::size_t i) const;

  // Complete once finish() has returned true.
  std::vector<bool> Negatives;      // one flag per node: its function was inverted
  std::int32_t nitial_n_nodes = 0;  // functions read
  std::int64_t NumEdges = 0;        // the sum of CountEdges over all functions

 private:
  bool finishRoot(std::size_t root);
  // The packed tree of node i+1.
  PackedTrees& storeOf(std::size_t i, std::size_t& index);
  const PackedTrees& storeOf(std::size_t i, std::size_t& index) const;
  // Turns a packed literal into its final name and flag; gives the node
  // number it reads.
  std::int32_t complete(PackedNode& literal) const;
  // A literal of more than one character, which reads a node.
  static bool isEdge(const PackedNode& literal);

  PackedTrees read_;  // the functions read, in order
  // Nodes created by splitting, in the order created. Until the end of input
  // the literals that refer to created node j carry a provisional name (a
  // byte no input name can hold, then j + 1), since its number depends on how
  // many functions are read and on its level: the nodes split off the
  // functions come first, then those split off them, and so on, each level in
  // the order created.
  PackedTrees created_;
  std::vector<std::uint32_t> level_;    // of each created node: 1 when split off a function
  std::vector<bool> createdNegative_;   // of each created node: it was inverted
  WorkTree work_;                       // the function in hand
  std::size_t imported_ = 0;            // its root
  std::vector<std::size_t> queue_;      // its created nodes, breadth first
  std::vector<std::uint32_t> position_; // of each created node among the created ones
  std::vector<std::uint32_t> byPosition_;
  bool firstStageFailed_ = false;
};

// The same over complete input: every line is parsed and assembled (none may
// be rejected or need too many NOT steps), and Functions and Names get the
// completed network.
struct AssemblyResult {
  std::int32_t nitial_n_nodes = 0;
  std::vector<bool> Negatives;
  std::int64_t NumEdges = 0;
  bool firstStageFailed = false;
};
AssemblyResult assembleNetwork(const std::vector<std::string>& lines, FunctionList& Functions,
                               NameList& Names);
