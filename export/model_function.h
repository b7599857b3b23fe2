// A model node's own function, read off the AND-NOT network: the AND that the
// node stores, under a NOT when the node is inverted, in which a literal of a
// model node j reads j's model value (complemented again when j is inverted)
// and a literal of an appended node stands for that node's AND, inlined. The
// model-form writers (model_writers.cpp, sbml_writer.cpp) walk it to write
// exactly the model's nodes with the model's functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "results/tree_log.h"

// The model nodes that a function reads, each with the signs it is read with.
struct ModelInput {
  std::uint32_t node;  // model node index
  bool positive;       // read under an even number of NOTs somewhere
  bool negative;       // read under an odd number somewhere
};

class ModelFunctions {
 public:
  explicit ModelFunctions(const AndNotNetwork& network) : network_(network) {}

  // Walks model node `node`'s function, calling on `visitor`:
  //   constant(value)               the whole function, or an inlined AND of no literals
  //   literal(j, negated, sign)     model node j, written `negated`; `sign` is true when
  //                                 the function reads it complemented, all NOTs counted
  //   open(negated, count) close()  an AND of `count` terms, under a NOT when negated
  //   separator()                   between two terms of an AND
  // An inverted node's function is one open(true, ...) around its AND, even
  // of one literal, so that it reads as !(...); a node without literals is a
  // constant. An appended node of one literal is that literal, so inner ANDs
  // have two terms or more. Appended nodes nest as deep as the network chains
  // them: the walk keeps its own stack.
  template <typename Visitor>
  void walk(std::size_t node, Visitor& visitor);

  // The model nodes that `node`'s function reads, in the order the walk meets
  // them; valid until the next call.
  const std::vector<ModelInput>& inputsOf(std::size_t node);

 private:
  struct Frame {
    std::uint32_t node;  // the AND being written
    std::uint32_t next;  // its next literal
    bool sign;           // under an odd number of NOTs
  };

  std::size_t count(std::size_t node) const {
    return network_.firstLiteral[node + 1] - network_.firstLiteral[node];
  }
  bool isAppended(std::size_t node) const { return node >= network_.initialCount; }

  template <typename Visitor>
  void term(AndNotLiteral literal, bool sign, Visitor& visitor);

  const AndNotNetwork& network_;
  std::vector<Frame> stack_;
  std::vector<ModelInput> inputs_;
  std::vector<std::uint32_t> inputAt_;  // model node -> its place in inputs_ + 1; 0 when unread
};

template <typename Visitor>
void ModelFunctions::term(AndNotLiteral literal, bool sign, Visitor& visitor) {
  // An appended node of one literal is that literal, complemented once more
  // when read complemented.
  while (isAppended(literal.node) && count(literal.node) == 1) {
    const AndNotLiteral inner = *network_.literalsBegin(literal.node);
    literal = {inner.node, inner.complemented != literal.complemented};
  }
  if (!isAppended(literal.node)) {
    const bool negated = literal.complemented != network_.inverted[literal.node];
    visitor.literal(literal.node, negated, sign != negated);
    return;
  }
  const std::size_t terms = count(literal.node);
  if (terms == 0) {
    visitor.constant(!literal.complemented);  // the empty AND holds true
    return;
  }
  visitor.open(literal.complemented, terms);
  stack_.push_back({literal.node, 0, sign != literal.complemented});
}

template <typename Visitor>
void ModelFunctions::walk(std::size_t node, Visitor& visitor) {
  stack_.clear();
  const std::size_t terms = count(node);
  const bool inverted = network_.inverted[node];
  if (terms == 0) {
    visitor.constant(!inverted);
    return;
  }
  if (inverted || terms > 1) {
    visitor.open(inverted, terms);
    stack_.push_back({static_cast<std::uint32_t>(node), 0, inverted});
  } else {
    term(*network_.literalsBegin(node), false, visitor);
  }
  while (!stack_.empty()) {
    Frame& top = stack_.back();
    if (top.next == count(top.node)) {
      stack_.pop_back();
      visitor.close();
      continue;
    }
    if (top.next > 0) visitor.separator();
    const AndNotLiteral literal = network_.literalsBegin(top.node)[top.next++];
    term(literal, top.sign, visitor);  // may grow stack_: `top` is not used again
  }
}
