// The steady-state condition of an AND-NOT network is one small clause set per
// node: a node stores the AND of its literals. The solver holds those clauses
// once; the states are then found in order by a search over the model's
// columns, left to right, that fixes each column's prefix through
// assumptions:
//
// - the smallest state with a given prefix takes each next column at 0 when
//   the solver finds a state with that prefix and the column at 0, else at 1;
// - the next state after one is the smallest state whose prefix agrees with
//   it up to the last column that it set to 0 where a 1 is still possible,
//   with that column at 1.
//
// A state the solver returns serves as a witness for all the columns after
// the prefix, so a column that the witness already sets to 0 costs no call.
// When a prefix and a column value have no state, the solver names the part
// of the prefix that rules it out (its failed assumptions); the value stays
// ruled out, without another call, until the search changes a column of that
// part. Memory stays that of the solver and a few arrays per column, however
// many states there are.
#include "fixpoints/enumerate.h"

#include <cadical.hpp>

#include <vector>

namespace fixpoints {

namespace {

int variableOf(std::size_t node) { return static_cast<int>(node) + 1; }

// The clauses of "node i stores the AND of its literals", for every node.
void addSteadyStateClauses(CaDiCaL::Solver& solver, const Network& network) {
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    if (network.readsOnlyItself(node)) continue;
    const int stored = variableOf(node);
    // stored -> every literal
    for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit) {
      const int input = lit->complemented ? -variableOf(lit->node) : variableOf(lit->node);
      solver.add(-stored);
      solver.add(input);
      solver.add(0);
    }
    // all literals -> stored
    solver.add(stored);
    for (const Literal* lit = network.begin(node); lit != network.end(node); ++lit)
      solver.add(lit->complemented ? variableOf(lit->node) : -variableOf(lit->node));
    solver.add(0);
  }
}

class LexicographicSearch {
 public:
  explicit LexicographicSearch(const Network& network)
      : network_(network),
        columns_(network.modelNodes),
        value_(columns_, 0),
        witness_(columns_, 0),
        oneOpen_(columns_, 0),
        ruledOut_(2 * columns_, kNotRuledOut),
        byPrefixEnd_(columns_) {
    addSteadyStateClauses(solver_, network);
    for (std::size_t column = 0; column < columns_; ++column) solver_.freeze(variableOf(column));
    // Prefer 0 in every column: witnesses then set few columns to 1 that could be 0.
    for (std::size_t column = 0; column < columns_; ++column) solver_.phase(literalOf(column, 0));
  }

  EnumerationResult run(std::uint64_t limit, const std::function<bool(const State&)>& sink) {
    EnumerationResult result;
    if (solver_.solve() != 10) {
      result.complete = true;
      return result;
    }
    readWitness();
    completeFrom(0);
    while (true) {
      ++result.found;
      if (!sink(value_)) return result;
      if (limit != 0 && result.found == limit) {
        result.complete = !advance();  // the limit was the number of states
        return result;
      }
      if (!advance()) {
        result.complete = true;
        return result;
      }
    }
  }

 private:
  static constexpr std::size_t kNotRuledOut = static_cast<std::size_t>(-1);
  static constexpr std::size_t kAlways = static_cast<std::size_t>(-2);

  // The solver literal that says "column holds model value `value`".
  int literalOf(std::size_t column, char value) const {
    const bool stored = (value != 0) != network_.inverted[column];
    return stored ? variableOf(column) : -variableOf(column);
  }

  void readWitness() {
    for (std::size_t column = 0; column < columns_; ++column)
      witness_[column] = (solver_.val(variableOf(column)) > 0) != network_.inverted[column];
  }

  bool isRuledOut(std::size_t column, char value) const {
    return ruledOut_[2 * column + value] != kNotRuledOut;
  }

  // Asks the solver for a state with the current prefix [0, column) and
  // `value` in `column`. On success the state becomes the witness; otherwise
  // the value is recorded as ruled out by the failed part of the prefix.
  bool tryValue(std::size_t column, char value) {
    for (std::size_t c = 0; c < column; ++c) solver_.assume(literalOf(c, value_[c]));
    solver_.assume(literalOf(column, value));
    if (solver_.solve() == 10) {
      readWitness();
      return true;
    }
    std::size_t prefixEnd = kAlways;
    for (std::size_t c = column; c-- > 0;)
      if (solver_.failed(literalOf(c, value_[c]))) {
        prefixEnd = c;
        break;
      }
    ruledOut_[2 * column + value] = prefixEnd;
    if (prefixEnd != kAlways) byPrefixEnd_[prefixEnd].push_back(2 * column + value);
    return false;
  }

  // Column `column` changes its value: every value ruled out by a prefix
  // that reaches it may be possible again.
  void forgetFrom(std::size_t column) {
    for (std::size_t end = column; end < columns_; ++end) {
      for (const std::size_t entry : byPrefixEnd_[end]) ruledOut_[entry] = kNotRuledOut;
      byPrefixEnd_[end].clear();
    }
  }

  // Sets columns [column, columns_) to the smallest state that agrees with
  // the prefix; the witness is such a state.
  void completeFrom(std::size_t column) {
    for (std::size_t c = column; c < columns_; ++c) {
      if (witness_[c] == 0 || (!isRuledOut(c, 0) && tryValue(c, 0))) {
        value_[c] = 0;
        oneOpen_[c] = !isRuledOut(c, 1);
      } else {
        value_[c] = 1;
        oneOpen_[c] = 0;
      }
    }
  }

  // Moves to the next state in order; false when there is none.
  bool advance() {
    for (std::size_t c = columns_; c-- > 0;) {
      if (!oneOpen_[c]) continue;
      oneOpen_[c] = 0;
      if (isRuledOut(c, 1) || !tryValue(c, 1)) continue;
      forgetFrom(c);
      value_[c] = 1;
      completeFrom(c + 1);
      return true;
    }
    return false;
  }

  const Network& network_;
  const std::size_t columns_;
  CaDiCaL::Solver solver_;
  State value_;    // the current state, or the prefix under search
  State witness_;  // a state that agrees with the prefix
  std::vector<char> oneOpen_;  // column set to 0 where 1 has not been tried yet
  // Per column and value: the last prefix column of the part of the prefix
  // that rules the value out (kAlways: no part needed), or kNotRuledOut.
  std::vector<std::size_t> ruledOut_;
  std::vector<std::vector<std::size_t>> byPrefixEnd_;  // prefix column -> entries of ruledOut_
};

}  // namespace

EnumerationResult enumerateSteadyStates(const Network& network, std::uint64_t limit,
                                        const std::function<bool(const State&)>& sink) {
  LexicographicSearch search(network);
  return search.run(limit, sink);
}

}  // namespace fixpoints
