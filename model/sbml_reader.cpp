// Builds the BooleanModel from what model/sbml_document.cpp took from the
// document: each transition's postfix function is evaluated with the folding
// constructors, then the nodes are numbered and every variable is pointed at
// its node.
#include "model/sbml_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/fold.h"
#include "model/name_map.h"
#include "model/sbml_document.h"

namespace model {

namespace {

class ModelBuilder {
 public:
  ModelBuilder(const SbmlDocument& document, BooleanModel& model) : document_(document), model_(model) {}

  void build();

 private:
  std::uint32_t function(const SbmlTransition& transition);
  std::uint32_t exclusiveOr(std::size_t begin, std::size_t end);
  void pushJunction(std::uint32_t count, bool conjunction);

  const SbmlDocument& document_;
  BooleanModel& model_;
  std::vector<std::uint32_t> values_;    // the evaluation stack
  std::vector<std::uint32_t> operands_;  // scratch for makeAnd / makeOr
};

// Replaces the top `count` values by their AND (or OR).
void ModelBuilder::pushJunction(std::uint32_t count, bool conjunction) {
  const auto begin = values_.end() - static_cast<std::ptrdiff_t>(count);
  operands_.assign(begin, values_.end());
  values_.erase(begin, values_.end());
  values_.push_back(conjunction ? makeAnd(model_, operands_) : makeOr(model_, operands_));
}

// The parity of values_[begin, end) as a balanced tree of two-operand XORs,
// each (a & !b) | (!a & b), so that n operands cost about n^2 literals in the
// written function rather than 2^n. Recursion depth: log2 of the operand count.
std::uint32_t ModelBuilder::exclusiveOr(std::size_t begin, std::size_t end) {
  if (begin == end) return kFalseExpr;
  if (end - begin == 1) return values_[begin];
  const std::size_t middle = begin + (end - begin) / 2;
  const std::uint32_t a = exclusiveOr(begin, middle);
  const std::uint32_t b = exclusiveOr(middle, end);
  const std::uint32_t aNotB = makeAnd(model_, {a, makeNot(model_, b)});
  const std::uint32_t bNotA = makeAnd(model_, {makeNot(model_, a), b});
  return makeOr(model_, {aNotB, bNotA});
}

// The function of one transition, with variables over species indices. Its
// constants count as folded, as in the other formats, unless the function is
// one constant alone.
std::uint32_t ModelBuilder::function(const SbmlTransition& transition) {
  values_.clear();
  std::size_t constants = 0;
  for (std::size_t i = transition.first; i < transition.end; ++i) {
    const SbmlStep& step = document_.steps[i];
    if (step.op == SbmlOp::False || step.op == SbmlOp::True) ++constants;
    switch (step.op) {
      case SbmlOp::False:
        values_.push_back(kFalseExpr);
        break;
      case SbmlOp::True:
        values_.push_back(kTrueExpr);
        break;
      case SbmlOp::Level:
        values_.push_back(makeVar(model_, step.value));
        break;
      case SbmlOp::Not:
        values_.back() = makeNot(model_, values_.back());
        break;
      case SbmlOp::And:
        pushJunction(step.value, true);
        break;
      case SbmlOp::Or:
        pushJunction(step.value, false);
        break;
      case SbmlOp::Xor: {
        const std::size_t begin = values_.size() - step.value;
        const std::uint32_t parity = exclusiveOr(begin, values_.size());
        values_.resize(begin);
        values_.push_back(parity);
        break;
      }
      case SbmlOp::Implies: {
        const std::uint32_t b = values_.back();
        values_.pop_back();
        values_.back() = makeOr(model_, {makeNot(model_, values_.back()), b});
        break;
      }
    }
  }
  if (transition.end - transition.first > 1) model_.constantsFolded += constants;
  return values_.back();
}

// Node order: the transitions' outputs in file order, the constant species in
// list order, then the free inputs by first use, the unread ones last in list
// order.
void ModelBuilder::build() {
  const std::vector<SbmlSpecies>& species = document_.species;
  std::vector<std::uint32_t> functionOf(species.size(), kSbmlUnused);
  std::vector<std::uint32_t> order;
  for (const SbmlTransition& transition : document_.transitions) {
    functionOf[transition.output] = function(transition);
    order.push_back(transition.output);
  }
  for (std::uint32_t s = 0; s < species.size(); ++s)
    if (species[s].constant) order.push_back(s);
  const auto targetCount = static_cast<std::uint32_t>(order.size());
  const std::size_t firstInput = order.size();
  for (std::uint32_t s = 0; s < species.size(); ++s)
    if (!species[s].constant && functionOf[s] == kSbmlUnused) order.push_back(s);
  std::stable_sort(
      order.begin() + static_cast<std::ptrdiff_t>(firstInput), order.end(),
      [&](std::uint32_t a, std::uint32_t b) { return species[a].firstUse < species[b].firstUse; });

  std::vector<std::uint32_t> nodeOf(species.size());
  for (std::uint32_t node = 0; node < order.size(); ++node) nodeOf[order[node]] = node;
  for (ExprNode& expr : model_.exprs)
    if (expr.op == ExprOp::Var) expr.first = nodeOf[expr.first];
  model_.targetCount = targetCount;
  model_.names.resize(order.size());
  model_.functions.resize(order.size());
  model_.lines.assign(order.size(), 0);
  for (const SbmlTransition& transition : document_.transitions)
    model_.lines[nodeOf[transition.output]] = transition.line;
  model_.sbmlNotes.assign(order.size(), SbmlNote{});
  for (std::uint32_t node = 0; node < order.size(); ++node) {
    const SbmlSpecies& read = species[order[node]];
    model_.names[node] = read.id;
    SbmlNote& note = model_.sbmlNotes[node];
    if (read.name != read.id) {
      note.label = read.name;
      for (char& c : note.label)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (isNodeName(read.compartment)) note.compartment = read.compartment;
    note.constant = read.constant;
    if (read.constant) {
      model_.functions[node] = read.initialLevel == 1 ? kTrueExpr : kFalseExpr;
      model_.lines[node] = read.line;
    } else if (node < targetCount) {
      model_.functions[node] = functionOf[order[node]];
    } else {
      // A free input keeps its value: its function reads itself.
      model_.functions[node] = makeVar(model_, node);
    }
  }
}

}  // namespace

bool readSbmlModel(std::istream& in, BooleanModel& model, reading::ReadFailure& failure) {
  SbmlDocument document;
  if (!readSbmlDocument(in, document, failure)) return false;
  ModelBuilder(document, model).build();
  return true;
}

}  // namespace model
