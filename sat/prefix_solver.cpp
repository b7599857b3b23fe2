// The part taken as given is a first run of assumptions that recent calls
// share (maybeShare says where it is set). The second solver's clauses are
// the clauses that the part and unit propagation leave open, without their
// false literals; every clause added later goes to both solvers, to the
// first one when it is next asked (a search below the part may never go
// back to it). A build reads every clause, so a new part is set only once
// the calls below the parts before have saved what a build costs.
#include "sat/prefix_solver.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace sat {

namespace {

// How much longer a new part must be than the one given before, in
// literals.
constexpr std::size_t kLongerBy = 64;
// Calls without a part before one is set; calls before a part is set deeper;
// how far above the point where two calls part a first part ends.
constexpr std::size_t kCallsBetweenBuilds = 4;
constexpr std::size_t kCallsBeforeDeepening = 64;
constexpr std::size_t kMargin = 16;
// A build reads every clause; a call below the part saves deciding and
// propagating each of its literals, counted as this many literals read.
// A part is set again only once the calls below the parts before have
// saved what the build costs.
constexpr std::size_t kCreditPerLiteral = 2;
// Clauses longer than this take no part in what the shared part fixes.
constexpr std::size_t kLongestImplying = 64;

std::size_t variableOf(int literal) { return static_cast<std::size_t>(std::abs(literal)); }

}  // namespace

PrefixSolver::PrefixSolver(const runtime::StopFlag* stop, std::size_t shortestShared)
    : stop_(stop), shortestShared_(shortestShared), main_(stop) {}

bool PrefixSolver::set(const char* option, int value) {
  if (!main_.set(option, value)) return false;
  // (Options are set before any clause: the second solver takes them at its start.)
  options_.emplace_back(option, value);
  return true;
}

void PrefixSolver::add(int literal) {
  if (copy_ != nullptr) copy_->add(literal);
  clauses_.push_back(literal);
  if (literal != 0) {
    largest_ = std::max(largest_, static_cast<int>(variableOf(literal)));
    pending_.push_back(literal);
    return;
  }
  if (rest_ != nullptr || restInConflict_) addToShared(pending_);
  pending_.clear();
}

int PrefixSolver::variables() const { return std::max(largest_, main_.variables()); }

void PrefixSolver::catchUp(Solver& solver, std::size_t& given) {
  for (; given < clauses_.size(); ++given) solver.add(clauses_[given]);
}

void PrefixSolver::catchUp(Propagator& propagator, std::size_t& given) {
  // Long clauses (those that exclude what a listing found) seldom force a
  // value: leaving them out only fixes less.
  std::size_t begin = given;
  for (std::size_t k = given; k < clauses_.size(); ++k) {
    if (clauses_[k] != 0) continue;
    if (k - begin <= kLongestImplying)
      for (std::size_t at = begin; at <= k; ++at) propagator.add(clauses_[at]);
    begin = k + 1;
  }
  given = begin;
}

void PrefixSolver::clause(std::initializer_list<int> literals) {
  for (const int literal : literals) add(literal);
  add(0);
}

void PrefixSolver::freeze(int literal) {
  main_.freeze(literal);
  frozen_.push_back(literal);
  if (rest_ != nullptr && valueInShared(literal) == 0) rest_->freeze(literal);
}

void PrefixSolver::phase(int literal) {
  main_.phase(literal);
  phases_.push_back(literal);
  if (rest_ != nullptr && valueInShared(literal) == 0) rest_->phase(literal);
}

int PrefixSolver::valueInShared(int literal) const {
  const std::size_t variable = variableOf(literal);
  if (variable >= fixedByShared_.size()) return 0;
  const int value = fixedByShared_[variable];
  return literal < 0 ? -value : value;
}

bool PrefixSolver::startsWithShared() const {
  return (rest_ != nullptr || restInConflict_) && assumptions_.size() >= shared_.size() &&
         std::equal(shared_.begin(), shared_.end(), assumptions_.begin());
}

void PrefixSolver::addToShared(const std::vector<int>& clause) {
  if (restInConflict_) return;
  std::vector<int> open;
  for (const int literal : clause) {
    const int value = valueInShared(literal);
    if (value > 0) return;  // holds under the shared part
    if (value == 0) open.push_back(literal);
  }
  if (open.empty()) {
    restInConflict_ = true;
    rest_.reset();
    return;
  }
  for (const int literal : open) rest_->add(literal);
  rest_->add(0);
}

void PrefixSolver::buildShared(std::size_t length) {
  credit_ = built_++ == 0 ? 0 : credit_ - std::min(credit_, clauses_.size());
  shared_.assign(assumptions_.begin(), assumptions_.begin() + static_cast<std::ptrdiff_t>(length));
  rest_.reset();
  restInConflict_ = false;
  callsSinceBuild_ = 0;
  lowest_ = SIZE_MAX;
  // What the shared part fixes, through unit propagation over every clause.
  std::size_t variables = static_cast<std::size_t>(main_.variables());
  for (const int literal : shared_) variables = std::max(variables, variableOf(literal));
  variables = std::max(variables, static_cast<std::size_t>(largest_));
  catchUp(implied_, impliedGiven_);
  bool consistent = !implied_.inConflict();
  for (std::size_t k = 0; k < shared_.size() && consistent; ++k) consistent = implied_.assign(shared_[k]);
  fixedByShared_.assign(variables + 1, 0);
  inShared_.assign(variables + 1, 0);
  for (const int literal : shared_) inShared_[variableOf(literal)] = 1;
  if (consistent)
    for (std::size_t variable = 1; variable <= variables; ++variable)
      fixedByShared_[variable] = static_cast<signed char>(implied_.value(static_cast<int>(variable)));
  implied_.backtrack(0);
  if (!consistent) {
    // Every call that starts with the part is refuted by it.
    for (const int literal : shared_) fixedByShared_[variableOf(literal)] = literal < 0 ? -1 : 1;
    restInConflict_ = true;
    return;
  }
  rest_ = std::make_unique<Solver>(stop_);
  for (const auto& [option, value] : options_) rest_->set(option.c_str(), value);
  std::vector<int> clause;
  for (const int literal : clauses_) {
    if (literal != 0) {
      clause.push_back(literal);
      continue;
    }
    addToShared(clause);
    clause.clear();
    if (restInConflict_) return;
  }
  for (const int literal : frozen_)
    if (valueInShared(literal) == 0) rest_->freeze(literal);
  for (const int literal : phases_)
    if (valueInShared(literal) == 0) rest_->phase(literal);
}

// Chooses the part taken as given for this call. A search works below some
// column for a while, so the part is set above where the calls went:
// - a call that leaves the part, at position p of a part of length s, sets
//   it at 2p - s (as far above p again), or drops it when that is short;
// - without a part, once this call and the one before share enough, it is
//   set a little above where they part;
// - a part that every one of kCallsBeforeDeepening calls in a row went
//   below by kLongerBy is set at the shallowest of them;
// each only where the credit covers the build (the first build is free),
// and where the part holds seven eighths of this call's assumptions at
// least (on a model of 10^4 nodes, parts that left a fifth open cost more
// than they saved).
void PrefixSolver::maybeShare() {
  const auto affordable = [&] { return built_ == 0 || credit_ >= clauses_.size(); };
  const auto mostOf = [&](std::size_t length) { return length * 8 >= assumptions_.size() * 7; };
  const auto commonLength = [&](const std::vector<int>& other) {
    return static_cast<std::size_t>(
        std::mismatch(assumptions_.begin(), assumptions_.end(), other.begin(), other.end()).first -
        assumptions_.begin());
  };
  const std::size_t common = commonLength(last_);
  lowest_ = std::min(lowest_, common);
  const bool sharing = rest_ != nullptr || restInConflict_;
  if (sharing && startsWithShared()) {
    if (callsSinceBuild_ % kCallsBeforeDeepening != kCallsBeforeDeepening - 1) return;
    if (lowest_ >= shared_.size() + kLongerBy && affordable() && mostOf(lowest_)) buildShared(lowest_);
    lowest_ = SIZE_MAX;
    return;
  }
  if (sharing) {
    const std::size_t part = commonLength(shared_);
    const std::size_t length = 2 * part >= shared_.size() ? 2 * part - shared_.size() : 0;
    if (length >= shortestShared_) {
      if (affordable() && mostOf(length)) buildShared(length);
    } else {
      rest_.reset();
      restInConflict_ = false;
      shared_.clear();
      callsSinceBuild_ = 0;
      lowest_ = SIZE_MAX;
    }
    return;
  }
  if (callsSinceBuild_ >= kCallsBetweenBuilds && common >= shortestShared_ + kMargin && affordable() &&
      mostOf(common - kMargin))
    buildShared(common - kMargin);
}

int PrefixSolver::solve() {
  maybeShare();
  ++callsSinceBuild_;
  int answer = kUnsatisfiable;
  if (startsWithShared()) {
    // The rest of the assumptions: those the shared part fixes are decided.
    sharedFailed_.clear();
    std::vector<int> open;
    for (std::size_t k = shared_.size(); k < assumptions_.size(); ++k) {
      const int value = valueInShared(assumptions_[k]);
      if (value < 0) sharedFailed_.push_back(assumptions_[k]);
      if (value == 0) open.push_back(assumptions_[k]);
    }
    if (restInConflict_ || !sharedFailed_.empty()) {
      route_ = Route::SharedConflict;
    } else {
      route_ = Route::Shared;
      credit_ += kCreditPerLiteral * shared_.size();
      for (const int literal : open) rest_->assume(literal);
      answer = rest_->solve();
    }
  } else {
    route_ = Route::Main;
    catchUp(main_, mainGiven_);
    for (const int literal : assumptions_) main_.assume(literal);
    answer = main_.solve();
  }
  last_.swap(assumptions_);
  assumptions_.clear();
  return answer;
}

bool PrefixSolver::holds(int literal) const {
  if (route_ == Route::Main) return main_.holds(literal);
  const int value = valueInShared(literal);
  if (value != 0) return value > 0;
  // A variable in no open clause may take either value.
  if (static_cast<int>(variableOf(literal)) > rest_->variables()) return literal < 0;
  return rest_->holds(literal);
}

bool PrefixSolver::failed(int literal) const {
  if (route_ == Route::Main) return main_.failed(literal);
  // In the shared part, or refuted by it; one that it implies takes no
  // part.
  const std::size_t variable = variableOf(literal);
  if (variable < inShared_.size() && inShared_[variable]) return true;
  const int value = valueInShared(literal);
  if (value != 0) return value < 0;
  return route_ == Route::Shared && rest_->failed(literal);
}

}  // namespace sat
