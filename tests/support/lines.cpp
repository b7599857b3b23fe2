// The line form's test helpers and invariant checker.
#include "tests/support/lines.h"

#include <sstream>

#include "runtime/text_sink.h"
#include "tests/support/trees.h"
#include "tree/infix.h"

namespace testing_support {

ImportedLine importedLine(const std::string& infix) {
  ImportedLine imported;
  imported.expr = parse(infix);
  CloneTree(imported.expr.get(), imported.line);
  return imported;
}

ImportedLine pushedLine(const std::string& infix, std::uint64_t& steps) {
  ImportedLine imported;
  imported.expr = parse(infix);
  steps = CloneTreePushingNOTs(imported.expr.get(), imported.line);
  return imported;
}

std::string render(const LineTrees& line, std::size_t root, char entryLetter) {
  std::ostringstream out;
  {
    TextSink sink(out);
    printTree(sink, line, root, entryLetter);
  }
  return out.str();
}

std::vector<std::string> rendered(const LineTrees& line, char entryLetter) {
  std::vector<std::string> out;
  for (const std::size_t root : line.Functions) out.push_back(render(line, root, entryLetter));
  return out;
}

namespace {

void writeShifted(std::string& out, const LineTrees& line, std::size_t n, char letter, long shift) {
  const LineNode& node = line.nodes[n];
  if (node.kind == VAR) {
    if (node.nega) out += '~';
    out += node.name != nullptr ? *node.name : letter + std::to_string(static_cast<long>(node.entry) + shift);
    return;
  }
  out += '(';
  writeShifted(out, line, node.left, letter, shift);
  out += node.kind == OR ? " | " : " & ";
  writeShifted(out, line, node.right, letter, shift);
  out += ')';
}

}  // namespace

std::vector<std::string> renderedShifted(const LineTrees& line, char entryLetter, long entryShift) {
  std::vector<std::string> out;
  for (const std::size_t root : line.Functions) {
    out.emplace_back();
    if (root != kNoTree) writeShifted(out.back(), line, root, entryLetter, entryShift);
  }
  return out;
}

namespace {

std::string at(const std::string& what, std::size_t node) { return what + " (node " + std::to_string(node) + ")"; }

}  // namespace

std::string lineFault(const LineTrees& line) {
  const std::vector<LineNode>& nodes = line.nodes;
  const std::size_t entries = line.Functions.size();
  if (entries == 0) return "no entry";
  std::vector<bool> reached(nodes.size(), false);
  std::vector<std::vector<std::size_t>> reads(entries);  // the entries each entry's literals read
  std::vector<std::size_t> preorder;
  std::vector<std::size_t> waiting;
  for (std::size_t k = 1; k <= entries; ++k) {
    const std::size_t root = line.Functions[k - 1];
    if (root == kNoTree) {
      if (entries != 1) return "entry " + std::to_string(k) + " has no tree";
      continue;
    }
    waiting.assign(1, root);
    while (!waiting.empty()) {
      const std::size_t n = waiting.back();
      waiting.pop_back();
      if (n >= nodes.size()) return at("an index beyond the nodes", n);
      if (reached[n]) return at("a node is reached twice", n);
      reached[n] = true;
      preorder.push_back(n);
      const LineNode& node = nodes[n];
      if (node.kind == VAR) {
        if (node.name != nullptr) {
          if (node.name->empty()) return at("a literal without a name", n);
        } else if (node.entry < 2 || node.entry == k || node.entry > entries) {
          return at("a literal of entry " + std::to_string(k) + " reads entry " + std::to_string(node.entry), n);
        } else {
          reads[k - 1].push_back(node.entry);
        }
        continue;
      }
      if (node.kind != OR && node.kind != AND) return at("a node of no kind", n);
      if (node.nega || node.name != nullptr) return at("an operator node with a name or a complement", n);
      waiting.push_back(node.right);
      waiting.push_back(node.left);
    }
  }
  for (std::size_t n = 0; n < nodes.size(); ++n)
    if (!reached[n]) return at("a node is reached from no root", n);
  // No entry reads itself through others: a walk over the entries they read
  // never comes back to one it is still in.
  std::vector<int> state(entries, 0);  // 0 not seen, 1 on the walk, 2 done
  std::vector<std::pair<std::size_t, std::size_t>> walk;  // entry, next of its reads
  for (std::size_t start = 0; start < entries; ++start) {
    if (state[start] != 0) continue;
    state[start] = 1;
    walk.assign(1, {start, 0});
    while (!walk.empty()) {
      auto& [k, next] = walk.back();
      if (next == reads[k].size()) {
        state[k] = 2;
        walk.pop_back();
        continue;
      }
      const std::size_t e = reads[k][next++] - 1;
      if (state[e] == 1) return "entry " + std::to_string(k + 1) + " reads itself through entry " + std::to_string(e + 1);
      if (state[e] == 0) {
        state[e] = 1;
        walk.emplace_back(e, 0);
      }
    }
  }
  // Operands come after their operator in preorder, so the reverse order
  // meets every operand before its operator.
  std::vector<bool> orOnly(nodes.size(), false);
  for (auto i = preorder.rbegin(); i != preorder.rend(); ++i) {
    const LineNode& node = nodes[*i];
    orOnly[*i] = node.kind == VAR || (node.kind == OR && orOnly[node.left] && orOnly[node.right]);
    if (node.orOnly != orOnly[*i]) return at("an orOnly flag that does not tell the subtree", *i);
  }
  return "";
}

std::string splitFault(const LineTrees& line, std::size_t root, bool orOnlyAllowed) {
  if (root == kNoTree || line.nodes[root].kind == VAR) return "";
  bool sawOr = false;
  bool sawAnd = false;
  std::vector<std::size_t> waiting(1, root);
  while (!waiting.empty()) {
    const LineNode& node = line.nodes[waiting.back()];
    waiting.pop_back();
    if (node.kind == VAR) continue;
    (node.kind == OR ? sawOr : sawAnd) = true;
    waiting.push_back(node.right);
    waiting.push_back(node.left);
  }
  if (!sawOr) return "";
  if (orOnlyAllowed && !sawAnd && line.nodes[root].kind == OR) return "";
  return orOnlyAllowed ? "an OR in a tree that is not OR-only" : "an OR left in the tree";
}

}  // namespace testing_support
