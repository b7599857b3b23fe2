// The builder's work form. Each operation follows its bNode counterpart line
// for line; where a bNode operation allocates a node, this one appends one.
#include "builder/work_tree.h"

#include <cassert>
#include <iostream>

#include "tree/packed.h"

// Holds Boolean functions as AND, OR and literal nodes in one array, addressed by index, and
// rewrites them in place. An import empties the array and copies a parser tree into it, turning
// NOTs into complemented literals. A split then cuts pieces out below a root: a piece's top node
// is copied to the end of the array, and its old slot becomes a literal reading the copy, so
// parents need no update. Packing walks one tree and writes it to a store. Indices stay good until
// the next import, but a reference into the array must not be held across an append.
std::size_t WorkTree::addLiteral(const std::string& name, bool nega) {
  WorkNode& node = nodes_.emplace_back();
  node.kind = VAR;
  node.nega = nega;
  node.orOnlyMemo = true;
  node.name = &name;
  return nodes_.size() - 1;
}

// The memo as the bNode constructor sets it from the children.
std::size_t WorkTree::addOperator(Kind kind, std::size_t left, std::size_t right) {
  const bool orOnly = kind == OR && isOrOnly(left) && isOrOnly(right);
  WorkNode& node = nodes_.emplace_back();
  node.kind = kind;
  node.nega = false;
  node.orOnlyMemo = orOnly;
  node.left = left;
  node.right = right;
  node.name = nullptr;
  return nodes_.size() - 1;
}

bool WorkTree::isOrOnly(std::size_t n) const {
  const WorkNode& node = nodes_[n];
  // The kind is tested before the memo because negateAllVar turns an OR into an AND and leaves its
  // memo true.
  return node.kind == VAR || (node.kind == OR && node.orOnlyMemo);
}

std::size_t WorkTree::import(const ParserTree* expr, std::uint64_t& steps) {
  nodes_.clear();
  steps = 0;
  return importPushed(expr, false, steps);
}

// As clonePushed: NOTs are pushed in while the tree is copied, left before
// right, and the NOTtest steps they take are counted.
std::size_t WorkTree::importPushed(const ParserTree* expr, bool negated, std::uint64_t& steps) {
  while (expr->getType() == ParserTree::NOT) {
    assert(expr->getRight() != nullptr);
    // Only a NOT met while already negated costs a step: !!a counts one and gives plain a.
    if (negated) ++steps;
    negated = !negated;
    expr = expr->getRight();
  }
  if (expr->getType() == ParserTree::VALUE) return addLiteral(expr->getValue(), negated);
  const bool isAnd = expr->getType() == ParserTree::AND;
  assert(isAnd || expr->getType() == ParserTree::OR);
  if (negated) ++steps;
  // Named locals fix the order; as call arguments the two imports could run in either order and
  // number the nodes differently.
  const std::size_t left = importPushed(expr->getLeft(), negated, steps);
  const std::size_t right = importPushed(expr->getRight(), negated, steps);
  // De Morgan: a negated AND becomes an OR and a negated OR an AND, so !(a+b) is stored as a'b'.
  return addOperator(isAnd != negated ? AND : OR, left, right);
}

void WorkTree::setCreatedLiteral(std::size_t n, std::size_t id, bool nega) {
  WorkNode& node = nodes_[n];
  node.kind = VAR;
  node.nega = nega;
  node.orOnlyMemo = true;
  node.name = nullptr;
  node.created = id;
}

// Stores the complement and reads it complemented: a+b becomes the created node a'b', and slot n a
// negated literal of it. The tree below n must hold only ORs and literals.
void WorkTree::replaceOrOnly(std::size_t n, std::vector<std::size_t>& created, std::size_t firstId) {
  if (!negateAllVar(n)) std::cerr << " Probles in detecting  only ORs " << std::endl;
  const std::size_t moved = addOperator(AND, nodes_[n].left, nodes_[n].right);
  const std::size_t id = firstId + created.size();
  created.push_back(moved);
  setCreatedLiteral(n, id, true);
}

void WorkTree::moveOut(std::size_t child, std::vector<std::size_t>& created, std::size_t firstId) {
  // The copy comes first, since setCreatedLiteral overwrites the child's kind.
  const std::size_t moved = addOperator(nodes_[child].kind, nodes_[child].left, nodes_[child].right);
  const std::size_t id = firstId + created.size();
  created.push_back(moved);
  setCreatedLiteral(child, id, false);
}

void WorkTree::firstCall(std::size_t n, bool isroot, std::vector<std::size_t>& created,
                         std::size_t firstId) {
  // Copied out of the array, because the calls below may append nodes and move it.
  const Kind kind = nodes_[n].kind;
  if (kind == VAR) return;
  const std::size_t left = nodes_[n].left;
  const std::size_t right = nodes_[n].right;
  if (kind == AND) {
    firstCall(left, false, created, firstId);
    firstCall(right, false, created, firstId);
    return;
  }
  if (isOrOnly(n)) {
    // An OR-only root stays as it is; replacing it would leave the root a mere literal.
    if (!isroot) replaceOrOnly(n, created, firstId);
    return;
  }
  if (nodes_[left].kind != VAR) moveOut(left, created, firstId);
  if (nodes_[right].kind != VAR) moveOut(right, created, firstId);
  nodes_[n].orOnlyMemo = true;  // both children are literals now
  movedFrom_.push_back(n);
}

// Works in two passes, so ids from the first precede those from the second. With firstId 1,
// a(b+cd) first moves cd out as id 1, leaving b+#1; the second pass stores b'#1' as id 2, and the
// root ends as a#2'.
void WorkTree::split(std::size_t root, std::vector<std::size_t>& created, std::size_t firstId) {
  movedFrom_.clear();
  firstCall(root, true, created, firstId);
  for (const std::size_t n : movedFrom_)
    if (n != root) replaceOrOnly(n, created, firstId);
}

bool WorkTree::negateAllVar(std::size_t n) {
  WorkNode& node = nodes_[n];
  switch (node.kind) {
    case OR: {
      node.kind = AND;
      const std::size_t right = node.right;
      const bool l = negateAllVar(node.left);
      const bool r = negateAllVar(right);
      // Both sides are visited before the results are combined, so an AND on the left does not
      // keep the right from being flipped.
      return l && r;
    }
    case AND:
      return false;
    case VAR:
      node.nega = !node.nega;
      return true;
  }
  return false;
}

// A literal that reads a created node has a name of two characters or more.
std::int64_t WorkTree::pack(std::size_t root, PackedTrees& store, char provisional) {
  std::int64_t edges = 0;
  store.begin();
  waiting_.assign(1, root);
  while (!waiting_.empty()) {
    const WorkNode& node = nodes_[waiting_.back()];
    waiting_.pop_back();
    if (node.kind != VAR) {
      store.putOperator(node.kind);
      // The right operand is pushed first so that the left is popped first, giving operator, left,
      // right.
      waiting_.push_back(node.right);
      waiting_.push_back(node.left);
    } else if (node.name != nullptr) {
      store.putLiteral(*node.name, node.nega);
      edges += node.name->size() > 1 ? 1 : 0;
    } else {
      store.putNumbered(provisional, static_cast<std::uint32_t>(node.created + 1), node.nega);
      ++edges;
    }
  }
  store.end();
  return edges;
}
