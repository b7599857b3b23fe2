// The signed interactions of a model, read off its AND-NOT network: model
// node j regulates model node i when i's function (export/model_function.h)
// depends on j's value. It activates i when some state has f_i = 0 with
// x_j = 0 and f_i = 1 with x_j = 1, inhibits i when some state has the
// reverse, and is dual when both happen. These are properties of the
// function, whatever its text: a node read under both polarities may
// regulate with one sign only, or not at all. The model-form SIF, DOT and
// SBML-qual writers list exactly these edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "export/model_function.h"
#include "results/tree_log.h"
#include "sat/solver.h"

namespace exporting {

// How a regulator acts: activates, inhibits, or both (dual).
enum : std::uint8_t { kActivates = 1, kInhibits = 2, kDual = kActivates | kInhibits };

struct Regulator {
  std::uint32_t node;  // model node index
  std::uint8_t signs;  // kActivates, kInhibits or kDual
};

class InteractionSigns {
 public:
  explicit InteractionSigns(const results::AndNotNetwork& network);
  ~InteractionSigns();
  InteractionSigns(const InteractionSigns&) = delete;
  InteractionSigns& operator=(const InteractionSigns&) = delete;

  // The regulators of model node `node`, in the order its written function
  // first reads them; valid until the next call. A sign that random states
  // do not show is decided by a satisfiability query over two copies of the
  // function that differ in j alone, and only where the written function
  // reads j with that polarity (a function that reads j without a NOT only
  // is increasing in j).
  const std::vector<Regulator>& of(std::size_t node);

 private:
  // The solver literal of `literal` in copy `copy` (0 or 1) of the function.
  int literalIn(results::AndNotLiteral literal, int copy) const;
  // Both copies of `node`'s function; returns the variable of copy 0's value
  // (copy 1's is the next).
  int encode(std::size_t node);
  // Copy `copy` of the clauses of gate <-> the AND of [begin, end), and marks
  // the nodes read that have no variables yet.
  void addGate(int gate, const results::AndNotLiteral* begin, const results::AndNotLiteral* end, int copy);
  void giveVariables(std::uint32_t node);
  // The signs that 64 random states show, per input, into shown_.
  void simulate(std::size_t node, const std::vector<ModelInput>& inputs);
  // `node`'s function on the states in value_, the cone_ recomputed.
  std::uint64_t evaluate(std::size_t node);
  std::uint64_t randomWord();

  const results::AndNotNetwork& network_;
  ModelFunctions functions_;
  std::unique_ptr<sat::Solver> solver_;  // a fresh one per node; owned
  int variables_ = 0;
  std::vector<int> variableOf_;       // node -> its variable in copy 0 (copy 1 is the next); 0 when unused
  std::vector<std::uint32_t> used_;   // nodes with a variable, to reset variableOf_
  std::vector<std::uint32_t> stack_;  // appended nodes whose gates are still to add
  std::vector<int> switches_;         // per input: the switch that makes both copies agree on it
  std::vector<Regulator> regulators_;

  // Simulation: per node, what it stores in each of 64 states.
  std::vector<std::uint64_t> value_;
  std::vector<std::uint32_t> cone_;  // the appended nodes read, each after those it reads
  std::vector<std::uint32_t> seen_;  // node -> the stamp of the last walk that met it
  std::uint32_t stamp_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> walk_;  // (node, next literal)
  std::vector<std::uint8_t> shown_;                            // per input: the signs seen
  std::uint64_t random_ = 0;
};

}  // namespace exporting
