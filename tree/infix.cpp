// The infix writer of the line form, for the converter's entries.
#include "tree/infix.h"

namespace filters {

void printTree(runtime::TextSink& OUT, const LineTrees& line, std::size_t root, char entryLetter) {
  if (root == kNoTree) return;
  const LineNode& n = line.nodes[root];
  if (n.kind == VAR) {
    if (n.name != nullptr)
      writeLiteral(OUT, n.nega, *n.name);
    else
      writeLiteral(OUT, n.nega, entryLetter, n.entry);
    return;
  }
  writeOpen(OUT);
  printTree(OUT, line, n.left, entryLetter);
  writeOperator(OUT, n.kind);
  printTree(OUT, line, n.right, entryLetter);
  writeClose(OUT);
}

}  // namespace filters
