// Every corpus model through `Gatekit trapspaces`: against every subspace for
// the models of at most 10 nodes (minimal and maximal, with and without
// --fix), and on all of them, the first lines of the listing against the
// steady states of `Gatekit fixpoints` and against a SAT check of the
// model's functions written here (no state of the subspace takes a fixed
// node elsewhere), in the documented order; --fix of a line's fixed values
// keeps it. Skipped when the shared models are absent, and beyond 20 nodes
// when GATE_FIXPOINTS_CORPUS is "small" (the sanitizer build).
#include <gtest/gtest.h>
#include <cadical.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "corpus_models.h"
#include "fixpoint_runs.h"
#include "trapspace_runs.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;
using namespace trapspaces_testing;

// The lines compared per model.
constexpr int kLines = 200;

// Every expression of the model as a Tseitin variable over the node
// variables; then, per subspace, one call asks whether some state inside
// gives some fixed node the other value.
class TrapCheck {
 public:
  explicit TrapCheck(const model::BooleanModel& model) : model_(model) {
    solver_.set("quiet", 1);
    const int n = static_cast<int>(model.nodeCount());
    for (std::size_t id = 0; id < model.exprs.size(); ++id) {
      const model::ExprNode& e = model.exprs[id];
      const int x = n + 1 + static_cast<int>(id);
      auto operand = [&](std::uint32_t k) { return n + 1 + static_cast<int>(model.operands[e.first + k]); };
      switch (e.op) {
        case model::ExprOp::False:
          clause({-x});
          break;
        case model::ExprOp::True:
          clause({x});
          break;
        case model::ExprOp::Var:
          clause({-x, static_cast<int>(e.first) + 1});
          clause({x, -(static_cast<int>(e.first) + 1)});
          break;
        case model::ExprOp::Not:
          clause({-x, -(n + 1 + static_cast<int>(e.first))});
          clause({x, n + 1 + static_cast<int>(e.first)});
          break;
        case model::ExprOp::And:
        case model::ExprOp::Or: {
          const int sign = e.op == model::ExprOp::And ? 1 : -1;  // an OR is the AND of the complements
          std::vector<int> all = {sign * x};
          for (std::uint32_t k = 0; k < e.count; ++k) {
            clause({-sign * x, sign * operand(k)});
            all.push_back(-sign * operand(k));
          }
          clause(all);
          break;
        }
      }
    }
    next_ = n + 1 + static_cast<int>(model.exprs.size());
  }

  bool isTrap(const SpaceText& space) {
    const int n = static_cast<int>(model_.nodeCount());
    const int active = ++next_;
    std::vector<int> any = {-active};
    for (int k = 0; k < n; ++k) {
      if (space[k] == '*') continue;
      solver_.assume(space[k] == '1' ? k + 1 : -(k + 1));
      const int f = n + 1 + static_cast<int>(model_.functions[k]);
      any.push_back(space[k] == '1' ? -f : f);
    }
    clause(any);
    solver_.assume(active);
    const bool escapes = solver_.solve() == 10;
    clause({-active});
    return !escapes;
  }

 private:
  void clause(const std::vector<int>& literals) {
    for (const int l : literals) solver_.add(l);
    solver_.add(0);
  }
  const model::BooleanModel& model_;
  CaDiCaL::Solver solver_;
  int next_ = 0;
};

bool inOrder(const SpaceText& a, const SpaceText& b) {
  auto rank = [](char c) { return c == '0' ? 0 : c == '1' ? 1 : 2; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return rank(x) < rank(y); });
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, TrapSpacesAgreeWithTheModel) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + GetParam() + ".bnet";
  const model::BooleanModel model = modelFromFile(path);
  const std::size_t n = model.nodeCount();

  if (n <= 10) {
    model::BooleanModel fixed = model;
    fixed.functions[0] = model::kTrueExpr;
    fixed.functions[n - 1] = model::kFalseExpr;
    const std::vector<std::string> fixes = {"--fix", model.names[0] + "=1", "--fix",
                                            model.names[n - 1] + "=0"};
    for (const bool maximal : {false, true}) {
      std::vector<std::string> args = {path, "--quiet"};
      if (maximal) args.push_back("--max");
      EXPECT_EQ(runTrapspacesCommand(args).out, listing(model, bruteForceTrapSpaces(model, maximal)));
      args.insert(args.end(), fixes.begin(), fixes.end());
      EXPECT_EQ(runTrapspacesCommand(args).out, listing(fixed, bruteForceTrapSpaces(fixed, maximal)));
    }
  }
  const char* scope = std::getenv("GATE_FIXPOINTS_CORPUS");
  if (n > 20 && scope != nullptr && std::string(scope) == "small")
    GTEST_SKIP() << GetParam() << " has more than 20 nodes: compared in the normal build";

  const CommandRun run = runTrapspacesCommand({path, "--limit", std::to_string(kLines)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<SpaceText> spaces = parseSpaces(run.out);
  const bool complete = run.err.find("(all)") != std::string::npos;
  ASSERT_FALSE(spaces.empty());

  // Each line is a trap space, in order.
  TrapCheck check(model);
  for (std::size_t k = 0; k < spaces.size(); ++k) {
    ASSERT_EQ(spaces[k].size(), n);
    EXPECT_TRUE(check.isTrap(spaces[k])) << spaces[k];
    if (k > 0) {
      EXPECT_TRUE(inOrder(spaces[k - 1], spaces[k])) << spaces[k - 1] << " then " << spaces[k];
    }
  }

  // Steady states: every line without '*' is one, and, when the listing is
  // complete, every one is such a line.
  std::set<std::string> points;
  for (const SpaceText& space : spaces)
    if (space.find('*') == std::string::npos) {
      points.insert(space);
      EXPECT_TRUE(fixpoints_testing::isSteadyState(model, space)) << space;
    }
  if (complete) {
    const fixpoints_testing::CommandRun states =
        fixpoints_testing::runCommand({path, "--quiet", "--limit", std::to_string(kLines + 1)});
    const std::vector<std::string> listed = fixpoints_testing::parseListing(states.out).states;
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), points);
  }

  // --fix of the fixed values of the last line with a '*' keeps it minimal.
  for (std::size_t k = spaces.size(); k-- > 0;) {
    if (spaces[k].find('*') == std::string::npos) continue;
    std::vector<std::string> args = {path, "--quiet", "--limit", std::to_string(kLines)};
    for (std::size_t c = 0; c < n; ++c)
      if (spaces[k][c] != '*') {
        args.push_back("--fix");
        args.push_back(model.names[c] + "=" + spaces[k][c]);
      }
    const std::vector<SpaceText> held = parseSpaces(runTrapspacesCommand(args).out);
    const bool listed = std::find(held.begin(), held.end(), spaces[k]) != held.end();
    // A listing stopped by --limit before it reached the line is no evidence.
    EXPECT_TRUE(listed ||
                (held.size() == static_cast<std::size_t>(kLines) && inOrder(held.back(), spaces[k])))
        << spaces[k];
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpusModels()), caseName);

// A published model of 9,649 nodes whose functions need BDDs of growing
// width: the package widened for one of them once failed in its next
// garbage collection (status 6, reported as a stack overflow).
TEST(LargeModels, FunctionsOfGrowingWidth) {
  const std::string path = std::string(CORPUS_MODELS_DIR) + "/large/SN6.bnet";
  if (!std::ifstream(path)) GTEST_SKIP() << "no model " << path;
  const model::BooleanModel model = modelFromFile(path);
  const CommandRun run = runTrapspacesCommand({path, "--limit", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<SpaceText> spaces = parseSpaces(run.out);
  ASSERT_EQ(spaces.size(), 3u);
  TrapCheck check(model);
  for (const SpaceText& space : spaces) EXPECT_TRUE(check.isTrap(space)) << space;
}

}  // namespace
