// The network assembly. Each function read is split into AND-NOT nodes right
// away, in the line form, together with every node that splitting creates
// from it; each root is inverted when it is an OR and normalised when it is a
// constant, and each finished tree is packed, which frees the line form for
// the next line. At the end of input the created nodes are numbered after the
// functions read, and the driver has every node completed as it writes the
// report: every literal that reads an inverted node complemented and renamed,
// every literal of a created node given its number. The result is node for
// node what the passes over the whole network give: splitting every entry in
// order, then inverting OR roots, then constant roots, then NegateVar once per
// inverted node. The builder's driver is the only caller.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "tree/import.h"
#include "tree/node.h"
#include "tree/packed.h"

namespace runtime {
class TextSink;
}

namespace gatewright {

class NetworkAssembly {
 public:
  // Messages that do not stop the run go to `err`.
  explicit NetworkAssembly(std::ostream& err) : err_(err) {}
  NetworkAssembly(const NetworkAssembly&) = delete;
  NetworkAssembly& operator=(const NetworkAssembly&) = delete;

  // Imports the parser tree of the next function read with its negations
  // pushed in, and gives the number of NOTtest steps that took. The tree must
  // stay until addImported() has returned.
  std::uint64_t importFunction(const filters::ParserTree* expr);
  // Adds the function imported last: the k-th function added becomes node
  // k, named xk.
  void addImported();

  // Numbers the created nodes at the end of input. False when an OR root was
  // not OR-only after splitting (a consistency check that input cannot reach).
  bool finish();

  // After finish(): the nodes of the network, the functions read first.
  std::size_t size() const { return Negatives.size(); }
  // Completes node i+1 and writes its edge lines as PrintEdges does, in one
  // visit: complements and renames the literals that read an inverted node
  // and gives the literals of created nodes their final names. Once per node,
  // in node order.
  void completeNode(std::size_t i, runtime::TextSink& edges);
  // Writes the function of a completed node in infix.
  void writeTree(runtime::TextSink& out, std::size_t i) const;

  // Complete once finish() has returned true.
  std::vector<bool> Negatives;      // one flag per node: its function was inverted
  std::int32_t nitial_n_nodes = 0;  // functions read
  std::int64_t NumEdges = 0;        // the sum of CountEdges over all functions

 private:
  bool finishRoot(std::size_t root);
  // The packed tree of node i+1.
  filters::PackedTrees& storeOf(std::size_t i, std::size_t& index);
  const filters::PackedTrees& storeOf(std::size_t i, std::size_t& index) const;
  // Turns a packed literal into its final name and flag; gives the node
  // number it reads.
  std::int32_t complete(filters::PackedNode& literal) const;

  std::ostream& err_;
  filters::LineTrees work_;    // the function in hand and the nodes split off it, breadth first
  filters::PackedTrees read_;  // the functions read, in order
  // Nodes created by splitting, in the order created. Until the end of input
  // the literals that refer to created node j carry a provisional name (a
  // byte no input name can hold, then j + 1), since its number depends on how
  // many functions are read and on its level: the nodes split off the
  // functions come first, then those split off them, and so on, each level in
  // the order created.
  filters::PackedTrees created_;
  std::vector<std::uint32_t> level_;     // of each created node: 1 when split off a function
  std::vector<bool> createdNegative_;    // of each created node: it was inverted
  std::vector<std::uint32_t> position_;  // of each created node among the created ones
  std::vector<std::uint32_t> byPosition_;
  std::size_t completed_ = 0;  // nodes completed so far
  bool firstStageFailed_ = false;
};

}  // namespace gatewright
