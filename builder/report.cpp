// The report is written after all input has been read, so nothing can come
// between its lines: it goes through the stream's buffer, and the driver
// flushes once at the end. Numbers are formatted by hand; the report has one
// line per literal of the network.
#include "builder/report.h"

#include <charconv>
#include <ostream>

#include "tree/node.h"

namespace {

template <typename Int>
void writeNumber(std::ostream& out, Int value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.write(digits, end - digits);
}

bool isEdge(const bNode* literal) { return literal->name.size() > 1; }

// Recursive over the height of the function; the program runs on a large stack.
void printEdgeLines(std::ostream& out, const bNode* n, std::int32_t NodeId) {
  if (n == nullptr) return;
  if (n->kind != VAR) {
    printEdgeLines(out, n->left, NodeId);
    printEdgeLines(out, n->right, NodeId);
    return;
  }
  if (!isEdge(n)) return;
  out.put('\n');
  writeNumber(out, nodeNumberOf(n->name));
  out.put(' ');
  writeNumber(out, NodeId);
  out.write(n->nega ? " -1" : " 1", n->nega ? 3 : 2);
}

}  // namespace

std::int32_t CountEdges(const bNode* root) {
  if (root == nullptr) return 0;
  if (root->kind == VAR) return isEdge(root) ? 1 : 0;
  const std::int32_t Nleft = CountEdges(root->left);
  const std::int32_t Nright = CountEdges(root->right);
  return Nleft + Nright;
}

void PrintEdges(std::ostream& out, const bNode* root, std::int32_t NodeId) {
  printEdgeLines(out, root, NodeId);
}

void writeReport(std::ostream& out, const FunctionList& Functions, std::int32_t nitial_n_nodes,
                 const std::vector<bool>& Negatives) {
  std::int32_t NumEdges = 0;
  for (const bNode* root : Functions) NumEdges += CountEdges(root);

  writeNumber(out, Functions.size());
  out.put('\n');
  writeNumber(out, NumEdges);
  for (std::size_t i = 0; i < Functions.size(); ++i)
    if (Functions[i]->name != "0") PrintEdges(out, Functions[i], static_cast<std::int32_t>(i + 1));
  out << "\n\nZERO_NODES\n\nINITIAL_NUMBER_OF_NODES_OF_BN\n";
  writeNumber(out, nitial_n_nodes);
  out << "\n\nINVERTED_NODES_BN\n";
  for (std::size_t i = 0; i < Negatives.size(); ++i) {
    if (!Negatives[i]) continue;
    writeNumber(out, i + 1);
    out.put('\n');
  }
}
