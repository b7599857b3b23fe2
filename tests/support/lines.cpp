// The line form's test helpers and invariant checker.
#include "tests/support/lines.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <utility>

#include "runtime/text_sink.h"
#include "tests/support/trees.h"
#include "tree/infix.h"

namespace testing_support {

// Infix text becomes a line form here, which can then be printed or checked. The parser tree
// travels with the line because named literals point into it, so it must live as long as they are
// read. lineFault works in stages: it walks every entry, then looks for cycles between entries,
// then recomputes the orOnly flags, and the later stages index freely because the first has
// checked the node indices. splitFault makes no such checks and needs a line that lineFault
// accepts.
ImportedLine importedLine(const std::string& infix) {
  ImportedLine imported;
  imported.expr = parse(infix);
  CloneTree(imported.expr.get(), imported.line, std::cerr);
  return imported;
}

ImportedLine pushedLine(const std::string& infix, std::uint64_t& steps) {
  ImportedLine imported;
  imported.expr = parse(infix);
  steps = filters::CloneTreePushingNOTs(imported.expr.get(), imported.line, std::cerr);
  return imported;
}

std::string render(const filters::LineTrees& line, std::size_t root, char entryLetter) {
  std::ostringstream out;
  {
    runtime::TextSink sink(out);
    printTree(sink, line, root, entryLetter);
  }
  return out.str();
}

std::vector<std::string> rendered(const filters::LineTrees& line, char entryLetter) {
  std::vector<std::string> out;
  for (const std::size_t root : line.Functions) out.push_back(render(line, root, entryLetter));
  return out;
}

namespace {

void writeShifted(std::string& out, const filters::LineTrees& line, std::size_t n, char letter, long shift) {
  const filters::LineNode& node = line.nodes[n];
  if (node.kind == filters::VAR) {
    if (node.nega) out += '~';
    // Entries count from 1, so with letter x and shift 3 a literal that reads entry 2 prints as
    // x5.
    out += node.name != nullptr ? *node.name : letter + std::to_string(static_cast<long>(node.entry) + shift);
    return;
  }
  out += '(';
  writeShifted(out, line, node.left, letter, shift);
  out += node.kind == filters::OR ? " | " : " & ";
  writeShifted(out, line, node.right, letter, shift);
  out += ')';
}

}  // namespace

std::vector<std::string> renderedShifted(const filters::LineTrees& line, char entryLetter, long entryShift) {
  std::vector<std::string> out;
  for (const std::size_t root : line.Functions) {
    out.emplace_back();
    // A missing tree leaves an empty string, which keeps the output aligned with Functions.
    if (root != filters::kNoTree) writeShifted(out.back(), line, root, entryLetter, entryShift);
  }
  return out;
}

namespace {

std::string at(const std::string& what, std::size_t node) {
  return what + " (node " + std::to_string(node) + ")";
}

}  // namespace

std::string lineFault(const filters::LineTrees& line) {
  const std::vector<filters::LineNode>& nodes = line.nodes;
  const std::size_t entries = line.Functions.size();
  if (entries == 0) return "no entry";
  std::vector<char> reached(nodes.size(), 0);
  std::vector<std::size_t> preorder;
  std::vector<std::size_t> waiting;
  std::vector<std::pair<std::size_t, std::size_t>> reads;  // entry k reads entry e, both from 0
  for (std::size_t k = 1; k <= entries; ++k) {
    const std::size_t root = line.Functions[k - 1];
    // Only a line with a single entry may lack a tree; any nodes it still holds are then reported
    // as reached from no root.
    if (root == filters::kNoTree) {
      if (entries != 1) return "entry " + std::to_string(k) + " has no tree";
      continue;
    }
    waiting.assign(1, root);
    while (!waiting.empty()) {
      const std::size_t n = waiting.back();
      waiting.pop_back();
      // This must precede the lookup in reached, which has one element per node.
      if (n >= nodes.size()) return at("an index beyond the nodes", n);
      if (reached[n]) return at("a node is reached twice", n);
      // The marks are kept across entries, so a node shared by two entries is found as well as one
      // shared within a tree, and a cycle ends the walk at its second visit.
      reached[n] = 1;
      preorder.push_back(n);
      const filters::LineNode& node = nodes[n];
      if (node.kind == filters::VAR) {
        if (node.name != nullptr) {
          if (node.name->empty()) return at("a literal without a name", n);
        } else if (node.entry < 2 || node.entry == k || node.entry > entries) {
          // Entry 1 is the imported function, which no literal may read. With three entries, a
          // literal in entry 2 can read only entry 3.
          return at("a literal of entry " + std::to_string(k) + " reads entry " + std::to_string(node.entry),
                    n);
        } else {
          // Repeated reads of one entry stay as separate pairs; they are counted one by one and
          // taken away one by one below.
          reads.emplace_back(k - 1, node.entry - 1);
        }
        continue;
      }
      if (node.kind != filters::OR && node.kind != filters::AND) return at("a node of no kind", n);
      if (node.nega || node.name != nullptr) return at("an operator node with a name or a complement", n);
      // The right operand goes on the stack first so that the left one is visited first.
      waiting.push_back(node.right);
      waiting.push_back(node.left);
    }
  }
  for (std::size_t n = 0; n < nodes.size(); ++n)
    if (!reached[n]) return at("a node is reached from no root", n);
  // No entry reads itself through others: taking away, again and again, the
  // entries that no remaining entry reads leaves none.
  std::vector<std::size_t> readers(entries, 0);
  for (const auto& read : reads) ++readers[read.second];
  // Sorting groups the pairs by reading entry, which the binary search below relies on.
  std::sort(reads.begin(), reads.end());
  std::vector<std::size_t> free;
  for (std::size_t e = 0; e < entries; ++e)
    if (readers[e] == 0) free.push_back(e);
  std::size_t taken = 0;
  while (!free.empty()) {
    const std::size_t k = free.back();
    free.pop_back();
    ++taken;
    // The pair (k, 0) sorts before or equal to every read by k, so the search lands on the first
    // of them.
    auto read = std::lower_bound(reads.begin(), reads.end(), std::make_pair(k, std::size_t(0)));
    for (; read != reads.end() && read->first == k; ++read)
      if (--readers[read->second] == 0) free.push_back(read->second);
  }
  // If entry 1 reads 2, 2 reads 3 and 3 reads 2, only entry 1 can be taken: entry 2 keeps one
  // reader, and one taken out of three shows the cycle.
  if (taken != entries) return "an entry reads itself through other entries";
  // Operands come after their operator in preorder, so the reverse order
  // meets every operand before its operator.
  std::vector<char> orOnly(nodes.size(), 0);
  for (auto i = preorder.rbegin(); i != preorder.rend(); ++i) {
    const filters::LineNode& node = nodes[*i];
    orOnly[*i] =
        node.kind == filters::VAR || (node.kind == filters::OR && orOnly[node.left] && orOnly[node.right]);
    // For x1 | (x2 & x3) the three literals must carry true, and the AND and the root false.
    if (node.orOnly != static_cast<bool>(orOnly[*i]))
      return at("an orOnly flag that does not tell the subtree", *i);
  }
  return "";
}

std::string splitFault(const filters::LineTrees& line, std::size_t root, bool orOnlyAllowed) {
  if (root == filters::kNoTree || line.nodes[root].kind == filters::VAR) return "";
  bool sawOr = false;
  bool sawAnd = false;
  std::vector<std::size_t> waiting(1, root);
  while (!waiting.empty()) {
    const filters::LineNode& node = line.nodes[waiting.back()];
    waiting.pop_back();
    if (node.kind == filters::VAR) continue;
    (node.kind == filters::OR ? sawOr : sawAnd) = true;
    waiting.push_back(node.right);
    waiting.push_back(node.left);
  }
  // Without an OR only ANDs over literals remain, which pass in both modes. x1 | x2 passes only
  // with orOnlyAllowed, and x1 & (x2 | x3) fails either way.
  if (!sawOr) return "";
  if (orOnlyAllowed && !sawAnd && line.nodes[root].kind == filters::OR) return "";
  return orOnlyAllowed ? "an OR in a tree that is not OR-only" : "an OR left in the tree";
}

}  // namespace testing_support
