// sat/: the propagator's values and conflicts along a trail of assignments
// and backtracks, each against every assignment of the variables (a value it
// gives holds in every model of the clauses and the trail; a conflict means
// there is none, and the assignments it names refute the clauses alone); the AND graph's structural hashing
// and constant folding; the solver's answers, failed assumptions and stop token; and the
// prefix solver's along a search that assumes long shared prefixes, against every assignment.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sat/and_graph.h"
#include "sat/prefix_solver.h"
#include "sat/propagator.h"
#include "sat/solver.h"
#include "support/random.h"

namespace {

using Clause = std::vector<int>;

bool holds(int literal, unsigned assignment) {
  const bool value = (assignment >> (std::abs(literal) - 1) & 1u) != 0;
  return literal > 0 ? value : !value;
}

// The assignments of `variables` variables that satisfy every clause and
// every literal of `trail`.
std::vector<unsigned> models(const std::vector<Clause>& clauses, const std::vector<int>& trail,
                             int variables) {
  std::vector<unsigned> found;
  for (unsigned a = 0; a < (1u << variables); ++a) {
    bool ok = true;
    for (const int literal : trail) ok = ok && holds(literal, a);
    for (const Clause& clause : clauses) {
      bool some = false;
      for (const int literal : clause) some = some || holds(literal, a);
      ok = ok && some;
    }
    if (ok) found.push_back(a);
  }
  return found;
}

TEST(Propagator, ValuesAndConflictsAgainstEveryAssignment) {
  testing_support::SeededRandom random(0x5a7);
  for (int round = 0; round < 400; ++round) {
    const int variables = static_cast<int>(random.between(2, 9));
    std::vector<Clause> clauses(random.between(1, 14));
    sat::Propagator propagator;
    for (Clause& clause : clauses) {
      clause.resize(random.between(1, 4));
      for (int& literal : clause) {
        literal = static_cast<int>(random.between(1, static_cast<std::size_t>(variables)));
        if (random.chance(50)) literal = -literal;
        propagator.add(literal);
      }
      propagator.add(0);
    }
    // A trail of decisions, some taken back.
    std::vector<int> decisions;
    std::vector<std::size_t> marks;
    bool conflict = propagator.inConflict();
    for (int step = 0; step < 8 && !conflict; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      const std::vector<unsigned> satisfying = models(clauses, decisions, variables);
      // Complete: no clause is left with all its literals false, or with all
      // but one false and that one unassigned.
      for (const Clause& clause : clauses) {
        int open = 0, satisfied = 0;
        for (const int literal : clause) {
          open += propagator.value(literal) == 0 ? 1 : 0;
          satisfied += propagator.value(literal) > 0 ? 1 : 0;
        }
        EXPECT_TRUE(satisfied > 0 || open > 1) << "a clause of " << clause.size() << " literals";
      }
      for (int v = 1; v <= variables; ++v) {
        const int value = propagator.value(v);
        if (value == 0) continue;
        for (const unsigned a : satisfying) EXPECT_EQ(holds(v, a), value > 0) << "variable " << v;
      }
      if (!marks.empty() && random.chance(30)) {
        propagator.backtrack(marks.back());
        marks.pop_back();
        decisions.pop_back();
        continue;
      }
      int literal = static_cast<int>(random.between(1, static_cast<std::size_t>(variables)));
      if (random.chance(50)) literal = -literal;
      if (propagator.value(literal) != 0) continue;
      marks.push_back(propagator.mark());
      decisions.push_back(literal);
      if (!propagator.assign(literal)) {
        EXPECT_TRUE(models(clauses, decisions, variables).empty());
        // The assignments it names are among the trail's, and refute the
        // clauses on their own.
        std::vector<int> named;
        propagator.conflictAssumptions(named);
        for (const int n : named)
          EXPECT_NE(std::find(decisions.begin(), decisions.end(), n), decisions.end()) << n;
        EXPECT_TRUE(models(clauses, named, variables).empty());
        conflict = true;
      }
    }
    if (propagator.inConflict()) {
      EXPECT_TRUE(models(clauses, {}, variables).empty());
    }
  }
}

TEST(Propagator, TopLevelStaysOnBacktrack) {
  sat::Propagator propagator;
  for (const int literal : {-1, 2, 0, -2, 3, 0, -3, 4, 0}) propagator.add(literal);
  const std::size_t start = propagator.mark();
  ASSERT_TRUE(propagator.assign(1));
  EXPECT_EQ(propagator.value(4), 1);  // 1 -> 2 -> 3 -> 4
  propagator.backtrack(start);
  EXPECT_EQ(propagator.value(4), 0);
  ASSERT_TRUE(propagator.atTop());
  ASSERT_TRUE(propagator.assignAtTop(-4));  // so 1, 2 and 3 are false for good
  EXPECT_EQ(propagator.value(1), -1);
  propagator.backtrack(start);  // a mark from before the top level grew
  EXPECT_EQ(propagator.value(1), -1);
  EXPECT_FALSE(propagator.assign(3));
}

TEST(AndGraph, HashingAndFolding) {
  sat::AndGraph graph;
  const std::uint32_t a = graph.newInput(), b = graph.newInput();
  EXPECT_EQ(a, 2u);
  EXPECT_EQ(b, 4u);
  const std::uint32_t ab = graph.andOf(a, b);
  EXPECT_EQ(ab, 6u);
  EXPECT_EQ(graph.andOf(b, a), ab);
  EXPECT_EQ(graph.larger(3), b);
  EXPECT_EQ(graph.smaller(3), a);
  struct Case {
    std::uint32_t left, right, expected;
  };
  const Case cases[] = {
      {a, a, a},
      {a, a ^ 1u, sat::AndGraph::kFalse},
      {a, sat::AndGraph::kFalse, sat::AndGraph::kFalse},
      {sat::AndGraph::kTrue, b, b},
      {b, sat::AndGraph::kTrue, b},
  };
  for (const Case& c : cases) EXPECT_EQ(graph.andOf(c.left, c.right), c.expected);
  EXPECT_EQ(graph.variableCount(), 4u);  // the constant, a, b and one gate
  // Many gates: the table grows and finds every one again.
  std::vector<std::uint32_t> inputs, gates;
  for (std::uint32_t k = 0; k < 5000; ++k) {
    inputs.push_back(graph.newInput());
    gates.push_back(graph.andOf(inputs.back(), ab ^ (k & 1u)));
  }
  for (std::uint32_t k = 0; k < 5000; ++k) EXPECT_EQ(graph.andOf(ab ^ (k & 1u), inputs[k]), gates[k]);
  EXPECT_EQ(graph.variableCount(), 4u + 2 * 5000u);
}

// n + 1 pigeons in n holes: no answer, found only after a long search.
void addPigeonholes(sat::Solver& solver, int holes) {
  const auto in = [holes](int pigeon, int hole) { return pigeon * holes + hole + 1; };
  for (int pigeon = 0; pigeon <= holes; ++pigeon) {
    for (int hole = 0; hole < holes; ++hole) solver.add(in(pigeon, hole));
    solver.add(0);
  }
  for (int hole = 0; hole < holes; ++hole)
    for (int p = 0; p <= holes; ++p)
      for (int q = p + 1; q <= holes; ++q) solver.clause({-in(p, hole), -in(q, hole)});
}

TEST(Solver, AnswersAndFailedAssumptions) {
  sat::Solver solver;
  solver.clause({1, 2});
  solver.clause({-1, 3});
  solver.assume(-2);
  ASSERT_EQ(solver.solve(), sat::kSatisfiable);
  EXPECT_TRUE(solver.holds(1));
  EXPECT_TRUE(solver.holds(3));
  solver.assume(-2);
  solver.assume(-3);
  solver.assume(4);
  ASSERT_EQ(solver.solve(), sat::kUnsatisfiable);
  EXPECT_TRUE(solver.failed(-2));
  EXPECT_TRUE(solver.failed(-3));
  EXPECT_FALSE(solver.failed(4));
  EXPECT_EQ(solver.solve(), sat::kSatisfiable);  // the assumptions held for one call
}

TEST(Solver, StopTokenEndsACall) {
  runtime::StopFlag stop{false};
  sat::Solver solver(&stop);
  addPigeonholes(solver, 12);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(solver.solve(), sat::kStopped);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

// A search's calls: a prefix of assumptions that grows by a few literals and
// now and then loses some, mostly the literals of one hidden assignment (so
// that long prefixes stay consistent), with clauses added between calls.
// Every answer is checked against every assignment: an answer's values
// satisfy the clauses and the assumptions; a refutation's failed assumptions
// refute the clauses alone. Parts of 8 literals on are taken as given.
TEST(PrefixSolver, AnswersAlongLongSharedPrefixes) {
  testing_support::SeededRandom random(0x9e3);
  constexpr int kVariables = 10;
  for (int round = 0; round < 60; ++round) {
    sat::PrefixSolver solver(nullptr, 8);
    std::vector<Clause> clauses;
    const unsigned hidden = static_cast<unsigned>(random.below(1u << kVariables));
    const auto literalOf = [&](bool agrees) {
      const int variable = static_cast<int>(random.between(1, kVariables));
      const bool positive = agrees ? holds(variable, hidden) : random.chance(50);
      return positive ? variable : -variable;
    };
    // Mostly clauses that the hidden assignment satisfies.
    const auto addClause = [&](std::size_t width) {
      Clause clause(width);
      for (std::size_t k = 0; k < width; ++k) clause[k] = literalOf(k == 0 && random.chance(90));
      for (const int literal : clause) solver.add(literal);
      solver.add(0);
      clauses.push_back(clause);
    };
    for (std::size_t k = random.between(2, 12); k > 0; --k) addClause(random.between(2, 4));
    std::vector<int> prefix;
    for (int call = 0; call < 200; ++call) {
      for (std::size_t k = random.between(1, 3); k > 0; --k) prefix.push_back(literalOf(!random.chance(2)));
      if (random.chance(4)) prefix.resize(prefix.size() - random.between(0, prefix.size()));
      if (random.chance(10)) addClause(random.between(1, 3));
      SCOPED_TRACE(testing::Message()
                   << "round " << round << ", call " << call << ", " << prefix.size() << " assumptions");
      for (const int literal : prefix) solver.assume(literal);
      const int answer = solver.solve();
      const std::vector<unsigned> satisfying = models(clauses, prefix, kVariables);
      ASSERT_EQ(answer, satisfying.empty() ? sat::kUnsatisfiable : sat::kSatisfiable);
      if (!satisfying.empty()) {
        unsigned values = 0;
        for (int variable = 1; variable <= kVariables; ++variable) {
          EXPECT_NE(solver.holds(variable), solver.holds(-variable));
          if (solver.holds(variable)) values |= 1u << (variable - 1);
        }
        EXPECT_NE(std::find(satisfying.begin(), satisfying.end(), values), satisfying.end());
      } else {
        std::vector<int> failed;
        for (const int literal : prefix)
          if (solver.failed(literal)) failed.push_back(literal);
        EXPECT_TRUE(models(clauses, failed, kVariables).empty());
      }
    }
  }
}

}  // namespace
