// The BDDs live only while the clauses are written: each function's BDD is
// walked once from its root, one solver variable per BDD node it reaches,
// and BuDDy is closed again before the constructor returns, so the solver
// alone carries the reference afterwards.
#include "trap_space_reference.h"

#include <bdd.h>

#include <algorithm>
#include <cadical.hpp>
#include <unordered_map>
#include <utility>

#include "expression_bdds.h"

namespace gatekit_testing {

namespace {

constexpr int kMaxBddNodes = 1 << 22;

[[noreturn]] void bddFailed(int code) { throw ReferenceTooLarge(bdd_errstring(code)); }

// The solver variables of "node may be 1" and "node may be 0".
int mayBe(std::size_t node, char value) { return static_cast<int>(2 * node) + (value == '1' ? 1 : 2); }

}  // namespace

struct TrapSpaceReference::Solver {
  CaDiCaL::Solver sat;
  int variables = 0;

  void clause(std::initializer_list<int> literals) {
    for (const int literal : literals) sat.add(literal);
    sat.add(0);
  }
  // Assumes exactly the values that `space` allows, or, with `inside`, only
  // that it allows no others.
  void assumeSpace(const Space& space, bool inside) {
    for (std::size_t node = 0; node < space.size(); ++node)
      for (const char value : {'0', '1'}) {
        const bool allowed = space[node] == '*' || space[node] == value;
        if (!allowed)
          sat.assume(-mayBe(node, value));
        else if (!inside)
          sat.assume(mayBe(node, value));
      }
  }
  // For the next solve only: not every value that `space` allows.
  void constrainSmaller(const Space& space) {
    for (std::size_t node = 0; node < space.size(); ++node)
      for (const char value : {'0', '1'})
        if (space[node] == '*' || space[node] == value) sat.constrain(-mayBe(node, value));
    sat.constrain(0);
  }
  Space solution(std::size_t nodes) {
    Space space(nodes, '*');
    for (std::size_t node = 0; node < nodes; ++node) {
      const bool one = sat.val(mayBe(node, '1')) > 0;
      const bool zero = sat.val(mayBe(node, '0')) > 0;
      space[node] = one && zero ? '*' : one ? '1' : '0';
    }
    return space;
  }
};

TrapSpaceReference::TrapSpaceReference(const model::BooleanModel& model)
    : nodes_(model.nodeCount()), solver_(std::make_unique<Solver>()) {
  Solver& s = *solver_;
  s.variables = static_cast<int>(2 * nodes_);
  for (std::size_t node = 0; node < nodes_; ++node) {
    s.clause({mayBe(node, '1'), mayBe(node, '0')});
    // Small spaces first: a solution then tends to be close to minimal.
    s.sat.phase(-mayBe(node, '1'));
    s.sat.phase(-mayBe(node, '0'));
  }

  // Only the expressions that some function uses.
  std::vector<char> used(model.exprs.size(), 0);
  for (const std::uint32_t root : model.functions) used[root] = 1;
  for (std::size_t id = model.exprs.size(); id-- > 0;) {
    if (!used[id]) continue;
    const model::ExprNode& e = model.exprs[id];
    if (e.op == model::ExprOp::Not) used[e.first] = 1;
    if (e.op == model::ExprOp::And || e.op == model::ExprOp::Or)
      for (std::uint32_t k = 0; k < e.count; ++k) used[model.operands[e.first + k]] = 1;
  }

  bdd_init(1 << 18, 1 << 16);
  bdd_error_hook(bddFailed);
  bdd_gbc_hook(nullptr);  // BuDDy would report every collection on standard output
  bdd_setmaxnodenum(kMaxBddNodes);
  bdd_setcacheratio(4);
  bdd_setvarnum(nodes_ > 0 ? static_cast<int>(nodes_) : 1);
  try {
    const std::vector<bdd> expr = expressionBdds(model, used);

    // The reach clauses of every function's BDD. The walk reads raw node
    // numbers: the function's bdd holds them all, and walking creates none.
    std::unordered_map<int, int> reached;  // BDD node -> its solver variable, per function
    std::vector<int> pending;
    for (std::size_t node = 0; node < nodes_; ++node) {
      const bdd& f = expr[model.functions[node]];
      if (f == bddtrue || f == bddfalse) {
        s.clause({mayBe(node, f == bddtrue ? '1' : '0')});
        continue;
      }
      reached.clear();
      const auto variableOf = [&](int id) {
        const auto [it, added] = reached.emplace(id, 0);
        if (added) {
          it->second = ++s.variables;
          pending.push_back(id);
        }
        return it->second;
      };
      s.clause({variableOf(f.id())});
      while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        const int here = reached.at(id);
        const auto var = static_cast<std::size_t>(bdd_var(id));
        for (const auto& [child, value] : {std::pair{bdd_low(id), '0'}, std::pair{bdd_high(id), '1'}}) {
          const int edge = mayBe(var, value);
          if (child == bddtrue.id())
            s.clause({-here, -edge, mayBe(node, '1')});
          else if (child == bddfalse.id())
            s.clause({-here, -edge, mayBe(node, '0')});
          else
            s.clause({-here, -edge, variableOf(child)});
        }
      }
      bddNodes_ += reached.size();
    }
  } catch (...) {
    bdd_done();
    throw;
  }
  bdd_done();
  // When assumed: some value is not allowed, so not the whole space.
  proper_ = ++s.variables;
  s.sat.add(-proper_);
  for (std::size_t node = 0; node < nodes_; ++node)
    for (const char value : {'0', '1'}) s.sat.add(-mayBe(node, value));
  s.sat.add(0);
}

TrapSpaceReference::~TrapSpaceReference() = default;

bool TrapSpaceReference::isTrapSpace(const Space& space) {
  solver_->assumeSpace(space, false);
  return solver_->sat.solve() == 10;
}

bool TrapSpaceReference::hasSmallerTrapSpace(const Space& space) {
  solver_->assumeSpace(space, true);
  solver_->constrainSmaller(space);
  return solver_->sat.solve() == 10;
}

std::vector<Space> TrapSpaceReference::minimal(std::size_t limit) {
  Solver& s = *solver_;
  // The exclusions hold while `listing` is assumed, so that the other
  // questions, and a later listing, see every trap space again.
  const int listing = ++s.variables;
  std::vector<Space> found;
  while (found.size() < limit) {
    s.sat.assume(listing);
    if (s.sat.solve() != 10) break;
    Space space = s.solution(nodes_);
    while (hasSmallerTrapSpace(space)) space = s.solution(nodes_);
    found.push_back(space);
    // No later solution contains this one: each then holds another minimal
    // trap space, and so does every space inside it.
    s.sat.add(-listing);
    for (std::size_t node = 0; node < nodes_; ++node)
      for (const char value : {'0', '1'})
        if (space[node] == '*' || space[node] == value) s.sat.add(-mayBe(node, value));
    s.sat.add(0);
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool TrapSpaceReference::hasLargerTrapSpace(const Space& space) {
  Solver& s = *solver_;
  for (std::size_t node = 0; node < nodes_; ++node)
    for (const char value : {'0', '1'})
      if (space[node] == '*' || space[node] == value) s.sat.assume(mayBe(node, value));
  for (std::size_t node = 0; node < nodes_; ++node)
    for (const char value : {'0', '1'})
      if (space[node] != '*' && space[node] != value) s.sat.constrain(mayBe(node, value));
  s.sat.constrain(0);
  s.sat.assume(proper_);
  return s.sat.solve() == 10;
}

std::vector<Space> TrapSpaceReference::maximal(std::size_t limit) {
  Solver& s = *solver_;
  const int listing = ++s.variables;
  std::vector<Space> found;
  while (found.size() < limit) {
    s.sat.assume(listing);
    s.sat.assume(proper_);
    if (s.sat.solve() != 10) break;
    Space space = s.solution(nodes_);
    while (hasLargerTrapSpace(space)) space = s.solution(nodes_);
    found.push_back(space);
    // No later solution lies inside this one.
    s.sat.add(-listing);
    for (std::size_t node = 0; node < nodes_; ++node)
      for (const char value : {'0', '1'})
        if (space[node] != '*' && space[node] != value) s.sat.add(mayBe(node, value));
    s.sat.add(0);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace gatekit_testing
