// Two watched literals per clause: a clause is looked at only when one of
// its first two literals becomes false, and then either finds another
// literal that is not false to watch, or forces its other watched literal,
// or is the conflict. Going back along the trail needs no change to the
// watches.
#include "sat/propagator.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace sat {

void Propagator::grow(std::size_t variable) {
  if (variable < values_.size()) return;
  values_.resize(variable + 1, 0);
  reasons_.resize(variable + 1, kAssumed);
  seen_.resize(variable + 1, 0);
  watches_.resize(2 * (variable + 1));
}

void Propagator::set(int literal, std::uint32_t reason) {
  const std::size_t variable = static_cast<std::size_t>(literal < 0 ? -literal : literal);
  values_[variable] = literal < 0 ? -1 : 1;
  reasons_[variable] = reason;
  trail_.push_back(literal);
}

void Propagator::add(int literal) {
  if (literal != 0) {
    grow(static_cast<std::size_t>(literal < 0 ? -literal : literal));
    pending_.push_back(literal);
    return;
  }
  assert(atTop());
  std::vector<int>& clause = pending_;
  // Drop repeated literals, and the clause when it is a tautology or holds
  // at the top level; literals false there are left out.
  std::sort(clause.begin(), clause.end());
  clause.erase(std::unique(clause.begin(), clause.end()), clause.end());
  bool satisfied = false;
  std::size_t kept = 0;
  for (std::size_t k = 0; k < clause.size(); ++k) {
    if (std::binary_search(clause.begin(), clause.end(), -clause[k])) satisfied = true;
    const int v = value(clause[k]);
    if (v > 0) satisfied = true;
    if (v == 0) clause[kept++] = clause[k];
  }
  clause.resize(kept);
  if (!satisfied && !conflict_) {
    if (clause.empty()) {
      conflict_ = true;
    } else if (clause.size() == 1) {
      if (!assignAtTop(clause[0])) conflict_ = true;
    } else {
      const std::uint32_t number = static_cast<std::uint32_t>(clauses_.empty() ? 0 : clauses_.size() - 1);
      if (clauses_.empty()) clauses_.push_back(0);
      literals_.insert(literals_.end(), clause.begin(), clause.end());
      clauses_.push_back(static_cast<std::uint32_t>(literals_.size()));
      watches_[watchIndex(clause[0])].push_back(number);
      watches_[watchIndex(clause[1])].push_back(number);
    }
  }
  pending_.clear();
}

bool Propagator::propagate() {
  while (propagated_ < trail_.size()) {
    const int falsified = -trail_[propagated_++];
    std::vector<std::uint32_t>& watching = watches_[watchIndex(falsified)];
    std::size_t keep = 0;
    for (std::size_t w = 0; w < watching.size(); ++w) {
      const std::uint32_t number = watching[w];
      int* const first = literals_.data() + clauses_[number];
      int* const last = literals_.data() + clauses_[number + 1];
      // The false literal goes to the second place.
      if (first[0] == falsified) std::swap(first[0], first[1]);
      if (value(first[0]) > 0) {
        watching[keep++] = number;
        continue;
      }
      int* other = first + 2;
      while (other != last && value(*other) < 0) ++other;
      if (other != last) {
        std::swap(first[1], *other);
        watches_[watchIndex(first[1])].push_back(number);
        continue;
      }
      watching[keep++] = number;
      if (value(first[0]) < 0) {
        // The conflict: the rest of the list keeps watching.
        for (++w; w < watching.size(); ++w) watching[keep++] = watching[w];
        watching.resize(keep);
        conflictClause_ = number;
        return false;
      }
      set(first[0], number);
    }
    watching.resize(keep);
  }
  return true;
}

bool Propagator::assign(int literal) {
  if (conflict_) return false;
  grow(static_cast<std::size_t>(literal < 0 ? -literal : literal));
  const int v = value(literal);
  if (v != 0) return v > 0;
  set(literal, kAssumed);
  return propagate();
}

void Propagator::backtrack(std::size_t mark) {
  mark = std::max(mark, top_);  // the top level stays
  while (trail_.size() > mark) {
    const int literal = trail_.back();
    values_[static_cast<std::size_t>(literal < 0 ? -literal : literal)] = 0;
    trail_.pop_back();
  }
  propagated_ = std::min(propagated_, trail_.size());
}

// Walks back from the false clause's literals through the clauses that
// set them.
void Propagator::conflictAssumptions(std::vector<int>& assumed) {
  assumed.clear();
  std::vector<std::size_t> stack;
  std::vector<std::size_t> marked;
  const auto visit = [&](int literal) {
    const std::size_t variable = static_cast<std::size_t>(literal < 0 ? -literal : literal);
    if (seen_[variable] || values_[variable] == 0) return;
    seen_[variable] = 1;
    marked.push_back(variable);
    stack.push_back(variable);
  };
  for (std::uint32_t k = clauses_[conflictClause_]; k < clauses_[conflictClause_ + 1]; ++k)
    visit(literals_[k]);
  while (!stack.empty()) {
    const std::size_t variable = stack.back();
    stack.pop_back();
    const std::uint32_t reason = reasons_[variable];
    if (reason == kAssumed) {
      assumed.push_back(values_[variable] > 0 ? static_cast<int>(variable) : -static_cast<int>(variable));
    } else if (reason != kTop) {
      for (std::uint32_t k = clauses_[reason]; k < clauses_[reason + 1]; ++k) visit(literals_[k]);
    }
  }
  for (const std::size_t variable : marked) seen_[variable] = 0;
}

bool Propagator::assignAtTop(int literal) {
  assert(atTop());
  if (conflict_) return false;
  const bool consistent = assign(literal);
  for (std::size_t k = top_; k < trail_.size(); ++k)
    reasons_[static_cast<std::size_t>(trail_[k] < 0 ? -trail_[k] : trail_[k])] = kTop;
  top_ = trail_.size();
  if (!consistent) conflict_ = true;
  return consistent;
}

}  // namespace sat
