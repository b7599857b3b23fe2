// A model node's own function, read off the AND-NOT network: the AND that the
// node stores, under a NOT when the node is inverted, in which a literal of a
// model node j reads j's model value (complemented again when j is inverted)
// and a literal of an appended node stands for that node's AND, inlined. The
// walk writes it with the NOTs pushed down to the literals (De Morgan's law):
// a complemented AND is an OR of the complemented terms, so the network's
// !(!a & !b) reads as the model's a | b. An AND or OR directly inside one of
// the same kind joins it, so an operator has as many terms as the function's
// structure gives it and the nesting follows that structure. The model-form
// writers (model_writers.cpp, sbml_writer.cpp) walk it to write exactly the
// model's nodes with the model's functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "results/tree_log.h"

namespace exporting {

// The model nodes that a function reads, each with the signs of its literals
// in the written function (the interaction signs, which depend on the
// function and not on how it is written, are in export/interaction_signs.h).
struct ModelInput {
  std::uint32_t node;  // model node index
  bool positive;       // written without a NOT somewhere
  bool negative;       // written with one somewhere
};

enum class ModelOperator : std::uint8_t { And, Or };

class ModelFunctions {
 public:
  explicit ModelFunctions(const results::AndNotNetwork& network) : network_(network) {}

  // Walks model node `node`'s function, calling on `visitor`:
  //   constant(value)      the whole function, or an inlined AND of no literals
  //   literal(j, negated)  model node j, under a NOT when negated
  //   open(op) close()     an AND or an OR of two terms or more
  //   separator()          between two terms of an open operator
  // A node without literals is a constant. An appended node of one literal
  // is that literal, so every operator has two terms or more. Appended nodes
  // nest as deep as the network chains them: the walk keeps its own stack.
  template <typename Visitor>
  void walk(std::size_t node, Visitor& visitor);

  // The model nodes that `node`'s function reads, in the order the walk meets
  // them; valid until the next call.
  const std::vector<ModelInput>& inputsOf(std::size_t node);

 private:
  struct Frame {
    std::uint32_t node;  // the AND being walked
    std::uint32_t next;  // its next literal
    bool complemented;   // written as the OR of its complemented terms
    bool opened;         // false when its terms join the operator around it
  };

  std::size_t count(std::size_t node) const {
    return network_.firstLiteral[node + 1] - network_.firstLiteral[node];
  }
  bool isAppended(std::size_t node) const { return node >= network_.initialCount; }

  // Before each term: the separator when the open operator has one already.
  template <typename Visitor>
  void beginTerm(Visitor& visitor) {
    if (started_.empty()) return;
    if (started_.back()) visitor.separator();
    started_.back() = true;
  }
  // `literal` read under `complemented` NOTs, inside `top` (null at the top).
  template <typename Visitor>
  void term(results::AndNotLiteral literal, bool complemented, const Frame* top, Visitor& visitor);

  const results::AndNotNetwork& network_;
  std::vector<Frame> stack_;
  std::vector<bool> started_;  // per opened operator: a term is written
  std::vector<ModelInput> inputs_;
  std::vector<std::uint32_t> inputAt_;  // model node -> its place in inputs_ + 1; 0 when unread
};

template <typename Visitor>
void ModelFunctions::term(results::AndNotLiteral literal, bool complemented, const Frame* top,
                          Visitor& visitor) {
  // An appended node of one literal is that literal, complemented once more
  // when read complemented.
  while (isAppended(literal.node) && count(literal.node) == 1) {
    const results::AndNotLiteral inner = *network_.literalsBegin(literal.node);
    literal = {inner.node, inner.complemented != literal.complemented};
  }
  const bool negated = complemented != literal.complemented;
  if (!isAppended(literal.node)) {
    beginTerm(visitor);
    visitor.literal(literal.node, negated != network_.inverted[literal.node]);
    return;
  }
  if (count(literal.node) == 0) {
    beginTerm(visitor);
    visitor.constant(!negated);  // the empty AND holds true
    return;
  }
  // An AND in an AND, or a complemented one (an OR) in an OR, joins it.
  const bool joins = top != nullptr && top->complemented == negated;
  if (!joins) {
    beginTerm(visitor);
    visitor.open(negated ? ModelOperator::Or : ModelOperator::And);
    started_.push_back(false);
  }
  stack_.push_back({literal.node, 0, negated, !joins});
}

template <typename Visitor>
void ModelFunctions::walk(std::size_t node, Visitor& visitor) {
  stack_.clear();
  started_.clear();
  const std::size_t terms = count(node);
  const bool inverted = network_.inverted[node];
  if (terms == 0) {
    visitor.constant(!inverted);
    return;
  }
  if (terms > 1) {
    visitor.open(inverted ? ModelOperator::Or : ModelOperator::And);
    started_.push_back(false);
    stack_.push_back({static_cast<std::uint32_t>(node), 0, inverted, true});
  } else {
    term(*network_.literalsBegin(node), inverted, nullptr, visitor);
  }
  while (!stack_.empty()) {
    const Frame top = stack_.back();
    if (top.next == count(top.node)) {
      stack_.pop_back();
      if (top.opened) {
        started_.pop_back();
        visitor.close();
      }
      continue;
    }
    ++stack_.back().next;
    // may grow stack_: the frame is read from its copy
    term(network_.literalsBegin(top.node)[top.next], top.complemented, &top, visitor);
  }
}

}  // namespace exporting
