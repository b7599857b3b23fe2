// Unit propagation over a copy of a solver's clauses, kept along a search's
// prefix: a search that fixes one column after another assigns each on the
// trail, learns what the clauses force from it at once, and takes back a
// column by going back to the trail's mark before it. The steady states and
// the trap spaces ask it before the solver: a value that propagation already
// rules out or forces needs no call, where each call would propagate the
// whole prefix again (a ring of n nodes then costs n calls of n steps each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sat {

class Propagator {
 public:
  // One literal of the clause being added, 0 to end it, as sat::Solver takes
  // them. Clauses are added at the top level only, before any assign(); a
  // unit clause is assigned there, and a clause that propagation finds false
  // there leaves the propagator in conflict for good.
  void add(int literal);

  // 1 when the literal holds on the trail, -1 when its negation does, 0 when
  // it is unassigned.
  int value(int literal) const {
    const std::size_t variable = static_cast<std::size_t>(literal < 0 ? -literal : literal);
    if (variable >= values_.size()) return 0;
    const int v = values_[variable];
    return literal < 0 ? -v : v;
  }

  // Assigns the literal and propagates; false on a conflict (the trail then
  // holds what was assigned before it was found: go back to a mark).
  bool assign(int literal);
  // The trail's length, to go back to.
  std::size_t mark() const { return trail_.size(); }
  // Takes back what was assigned after `mark`, never the top level (a mark
  // taken before assignAtTop grew it goes back to the top level).
  void backtrack(std::size_t mark);

  // Makes the literal part of the top level (a fact the clauses imply):
  // allowed only while the trail holds the top level alone. False when the
  // clauses are then in conflict.
  bool assignAtTop(int literal);
  bool atTop() const { return trail_.size() == top_; }
  // After assign() found a conflict, before any backtrack: the assigned
  // literals (not propagated ones, nor the top level) that the conflict
  // follows from.
  void conflictAssumptions(std::vector<int>& assumed);

  bool inConflict() const { return conflict_; }

 private:
  void grow(std::size_t variable);
  std::size_t watchIndex(int literal) const {
    return 2 * static_cast<std::size_t>(literal < 0 ? -literal : literal) + (literal < 0 ? 1 : 0);
  }
  bool propagate();
  void set(int literal, std::uint32_t reason);

  // What set a variable: the number of the clause that forced it, or one of
  // these.
  static constexpr std::uint32_t kAssumed = 0xffffffffu;
  static constexpr std::uint32_t kTop = 0xfffffffeu;

  std::vector<int> pending_;            // the clause being added
  std::vector<int> literals_;           // every clause of two literals or more, one after the other
  std::vector<std::uint32_t> clauses_;  // clause k: literals_[clauses_[k] .. clauses_[k + 1])
  // Per literal: the clauses that watch it (one of their first two
  // literals), by number. A clause is looked at when a watched literal
  // becomes false.
  std::vector<std::vector<std::uint32_t>> watches_;
  std::vector<signed char> values_;     // by variable: 1, -1 or 0
  std::vector<std::uint32_t> reasons_;  // by variable: what set it
  std::vector<char> seen_;              // scratch of conflictAssumptions
  std::uint32_t conflictClause_ = 0;    // the clause found false by the last conflict
  std::vector<int> trail_;              // the assigned literals, in order
  std::size_t propagated_ = 0;          // trail_[0 .. propagated_) are propagated
  std::size_t top_ = 0;                 // trail_[0 .. top_) is the top level
  bool conflict_ = false;               // the top level itself is in conflict
};

}  // namespace sat
