// A node fixed at v in a trap space needs its function to be v in every state
// of the subspace; in atoms: if f_i can be 1 in the subspace, hit(i, 1), and
// if it can be 0, hit(i, 0). "Can be" is written with implications only, so
// the auxiliary atoms can always take their least values, and the clauses
// then say no more than the condition.
//
// - A BDD (BuDDy) of the function over the nodes it reads: a BDD node is
//   reached when its parent is reached and the edge's value is allowed, and
//   reaching the 1 terminal needs hit(i, 1), the 0 terminal hit(i, 0). Every
//   path of a BDD tests a node at most once, so a reached terminal is a
//   state of the subspace. A function written as a huge disjunctive form
//   usually has a small BDD.
// - Three-valued evaluation of the expression ("e can be 1", "e can be 0",
//   an AND can be 1 when all its operands can, 0 when one can) is exact for
//   a function that reads every node with one sign only, and costs the size
//   of the expression; its atoms depend on the subspace alone, so
//   expressions that several functions share share them. Such a function
//   takes it where it costs fewer atoms than the BDD, or the BDD outgrows
//   the package's limit. Where a node is read with both signs
//   (`a & !(a & b)`), three-valued evaluation can call a constant function
//   unknown, and the BDD is made whatever its size.
#include "trapspaces/encoding.h"

#include <bdd.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bdds/functions.h"
#include "bdds/session.h"
#include "bdds/turn.h"
#include "runtime/stop.h"
#include "sat/propagator.h"

namespace trapspaces {

namespace {

// "Can be" of an expression as a literal, or one of two constants.
constexpr int kNever = 0;
constexpr int kAlways = INT_MAX;
// Written straight into the hit atoms of the nodes whose function it is.
constexpr int kDirect = INT_MIN;

class ClauseWriter {
 public:
  // `converse`: keep every implication's premises, so that complete() can
  // add the converse of each atom's implications.
  ClauseWriter(std::vector<int>& clauses, int variables, bool converse)
      : clauses_(clauses), last_(variables), converse_(converse) {}

  int fresh() { return ++last_; }
  // premises (all true) -> conclusion; a premise kAlways is left out, the
  // clause is dropped when one is kNever or the conclusion is kAlways.
  void implies(const std::vector<int>& premises, int conclusion) {
    if (conclusion == kAlways) return;
    for (const int p : premises)
      if (p == kNever) return;
    const std::size_t start = premises_.size();
    for (const int p : premises)
      if (p != kAlways) {
        clauses_.push_back(-p);
        if (converse_) premises_.push_back(p);
      }
    if (conclusion != kNever) clauses_.push_back(conclusion);
    clauses_.push_back(0);
    if (converse_ && conclusion != kNever)
      supports_.push_back({conclusion, static_cast<std::uint32_t>(start),
                           static_cast<std::uint32_t>(premises_.size() - start)});
  }
  void implies(int premise, int conclusion) {
    if (premise == conclusion) {
      // A node that is its own function: its atom needs no support.
      if (converse_) supports_.push_back({conclusion, static_cast<std::uint32_t>(premises_.size()), 0});
      return;
    }
    implies(std::vector<int>{premise}, conclusion);
  }

  // The converse of every implication written: an atom holds only where
  // the premises of one of its implications do (with atoms of their own
  // for premises of two literals or more). The implications of an
  // auxiliary atom form no cycle, so it then equals its "can be"; an atom
  // with no implication at all is false.
  void complete(sat::Propagator& to) {
    assert(converse_);
    std::vector<std::size_t> order(supports_.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return supports_[a].atom < supports_[b].atom; });
    std::vector<int> clause;
    std::size_t k = 0;
    const int atoms = last_;
    for (int atom = 1; atom <= atoms; ++atom) {
      clause.assign({-atom});
      bool always = false;
      for (; k < order.size() && supports_[order[k]].atom == atom; ++k) {
        const Support& support = supports_[order[k]];
        if (always) continue;
        if (support.count == 0) {
          always = true;
        } else if (support.count == 1) {
          clause.push_back(premises_[support.start]);
        } else {
          const int both = fresh();
          for (std::uint32_t p = 0; p < support.count; ++p) {
            to.add(-both);
            to.add(premises_[support.start + p]);
            to.add(0);
          }
          clause.push_back(both);
        }
      }
      if (always) continue;
      for (const int literal : clause) to.add(literal);
      to.add(0);
    }
  }

 private:
  struct Support {
    int atom;
    std::uint32_t start, count;  // its premises in premises_
  };
  std::vector<int>& clauses_;
  int last_;
  const bool converse_;
  std::vector<int> premises_;
  std::vector<Support> supports_;
};

// --- one sign per node: three-valued evaluation ----------------------------

// The expressions of `root` and the signs under which each is reached: bit 0
// positive, bit 1 negative. Returns false when some node is read with both.
bool readsWithOneSign(const model::BooleanModel& model, std::uint32_t root, std::vector<std::uint8_t>& signs,
                      std::vector<std::uint32_t>& reached) {
  std::vector<std::pair<std::uint32_t, std::uint8_t>> stack = {{root, 1}};
  std::unordered_map<std::uint32_t, std::uint8_t> nodeSigns;
  bool oneSign = true;
  while (!stack.empty()) {
    const auto [id, sign] = stack.back();
    stack.pop_back();
    if (signs[id] & sign) continue;
    if (signs[id] == 0) reached.push_back(id);
    signs[id] = static_cast<std::uint8_t>(signs[id] | sign);
    const model::ExprNode& expr = model.exprs[id];
    if (expr.op == model::ExprOp::Var) {
      std::uint8_t& seen = nodeSigns[expr.first];
      seen = static_cast<std::uint8_t>(seen | sign);
      if (seen == 3) oneSign = false;
    } else if (expr.op == model::ExprOp::Not) {
      stack.push_back({expr.first, static_cast<std::uint8_t>(sign ^ 3)});
    } else if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or) {
      for (std::uint32_t k = 0; k < expr.count; ++k) stack.push_back({model.operands[expr.first + k], sign});
    }
  }
  return oneSign;
}

// The clauses of "if f_i can be v then hit(i, v)" for every node marked in
// `wanted`, by three-valued evaluation of its function. An AND or OR that is
// the whole function of its nodes and no operand of another wanted
// expression concludes their hit atoms directly, without an atom of its
// own: most functions of a large network are a single AND.
void threeValued(const model::BooleanModel& model, const std::vector<bool>& wanted, ClauseWriter& writer) {
  // Which values of which expressions are read: operands have smaller ids
  // than their users, so one sweep down from the highest id marks them all.
  std::vector<std::uint8_t> want(model.exprs.size(), 0);
  std::vector<bool> isOperand(model.exprs.size(), false);  // read by a wanted expression
  std::unordered_map<std::uint32_t, std::vector<std::size_t>>
      rootOf;  // expression -> the nodes it is the function of
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    if (wanted[node]) {
      want[model.functions[node]] = 3;
      rootOf[model.functions[node]].push_back(node);
    }
  for (std::size_t id = model.exprs.size(); id-- > 0;) {
    if (want[id] == 0) continue;
    const model::ExprNode& expr = model.exprs[id];
    if (expr.op == model::ExprOp::Not) {
      const std::uint8_t swapped = static_cast<std::uint8_t>(((want[id] & 1) << 1) | ((want[id] >> 1) & 1));
      want[expr.first] = static_cast<std::uint8_t>(want[expr.first] | swapped);
      isOperand[expr.first] = true;
    } else if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or) {
      for (std::uint32_t k = 0; k < expr.count; ++k) {
        std::uint8_t& wantedOperand = want[model.operands[expr.first + k]];
        wantedOperand = static_cast<std::uint8_t>(wantedOperand | want[id]);
        isOperand[model.operands[expr.first + k]] = true;
      }
    }
  }
  std::vector<int> can[2];
  can[0].assign(model.exprs.size(), kNever);
  can[1].assign(model.exprs.size(), kNever);
  std::vector<int> premises;
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    if (want[id] == 0) continue;
    const model::ExprNode& expr = model.exprs[id];
    switch (expr.op) {
      case model::ExprOp::False:
        can[0][id] = kAlways;
        break;
      case model::ExprOp::True:
        can[1][id] = kAlways;
        break;
      case model::ExprOp::Var:
        can[0][id] = hitVariable(expr.first, 0);
        can[1][id] = hitVariable(expr.first, 1);
        break;
      case model::ExprOp::Not:
        can[0][id] = can[1][expr.first];
        can[1][id] = can[0][expr.first];
        break;
      case model::ExprOp::And:
      case model::ExprOp::Or:
        // An AND can be 1 when all operands can (0 when one can); an OR the
        // other way round.
        for (int value = 0; value < 2; ++value) {
          if ((want[id] & (1 << value)) == 0) continue;
          const bool all = (expr.op == model::ExprOp::And) == (value == 1);
          premises.clear();
          bool decided = false;
          for (std::uint32_t k = 0; k < expr.count && !decided; ++k) {
            const int operand = can[value][model.operands[expr.first + k]];
            if (all ? operand == kNever : operand == kAlways) {
              can[value][id] = all ? kNever : kAlways;
              decided = true;
            } else if (all ? operand != kAlways : operand != kNever) {
              premises.push_back(operand);
            }
          }
          if (decided) continue;
          if (premises.empty()) {
            can[value][id] = all ? kAlways : kNever;
          } else if (premises.size() == 1) {
            can[value][id] = premises[0];
          } else if (!isOperand[id]) {
            can[value][id] = kDirect;
            for (const std::size_t node : rootOf.at(static_cast<std::uint32_t>(id))) {
              if (all)
                writer.implies(premises, hitVariable(node, value));
              else
                for (const int p : premises) writer.implies(p, hitVariable(node, value));
            }
          } else {
            const int atom = writer.fresh();
            can[value][id] = atom;
            if (all)
              writer.implies(premises, atom);
            else
              for (const int p : premises) writer.implies(p, atom);
          }
        }
        break;
    }
  }
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    if (wanted[node])
      for (int value = 0; value < 2; ++value)
        if (can[value][model.functions[node]] != kDirect)
          writer.implies(can[value][model.functions[node]], hitVariable(node, value));
}

// --- a BDD of the function --------------------------------------------------

// Nodes the BDD package may hold at once; a function whose BDD needs more
// is encoded by three-valued evaluation when that is exact.
constexpr int kBddNodeLimit = 1 << 20;

// The most nodes the table grows by at a time.
constexpr int kTableGrowth = 1 << 16;

// BDDs of more nodes than this have their variables sifted, unless BuDDy's
// reordering would spend more than kSiftSetupSteps before it starts
// (bdds::reorderSetupSteps: about a thousand variables).
constexpr int kSiftAbove = 2048;
constexpr std::uint64_t kSiftSetupSteps = std::uint64_t{1} << 30;

// A BDD session (bdds/session.h) with `variables` variables within the
// encoding's turn; `limited` caps its node table at kBddNodeLimit. Past the
// cap, or past what a limit on the address space leaves, an operation
// throws bdds::TableFull, and the session must then end.
std::unique_ptr<bdds::Session> startSession(const bdds::Turn& turn, int variables, bool limited,
                                            const std::atomic<bool>* stop) {
  bdds::SessionOptions options;
  options.variables = variables;
  options.nodeLimit = limited ? kBddNodeLimit : 0;
  // One function's BDD at a time lives in the table: growing it in small
  // steps keeps it, and its caches, near the size of the largest one.
  options.tableGrowth = kTableGrowth;
  options.stop = stop;
  auto session = std::make_unique<bdds::Session>(turn, options);
  bdd_varblockall();  // every variable may be moved on its own when sifting
  return session;
}

// The nodes that the expressions `reached` (sorted) read, in the order of
// their expressions' ids, which is the order of their first appearance in
// the model's text: nodes that stand together in the text then stand
// together in the BDD's order.
void nodesReadBy(const model::BooleanModel& model, const std::vector<std::uint32_t>& reached,
                 std::vector<std::uint32_t>& support) {
  support.clear();
  for (const std::uint32_t id : reached)
    if (model.exprs[id].op == model::ExprOp::Var &&
        std::find(support.begin(), support.end(), model.exprs[id].first) == support.end())
      support.push_back(model.exprs[id].first);
}

// Reach conditions of the BDD's nodes, from the root (always reached) down,
// parents before children. A node with one incoming edge is reached exactly
// when that edge is taken, so it needs no atom: its condition is its
// parent's with the edge's literal added (a chain of such nodes, as an AND
// of literals makes, becomes one clause).
void encodeBdd(const bdd& root, const std::vector<std::uint32_t>& support, std::size_t node,
               ClauseWriter& writer) {
  const int target[2] = {hitVariable(node, 0), hitVariable(node, 1)};
  if (root == bddfalse || root == bddtrue) {
    writer.implies(std::vector<int>{}, target[root == bddtrue ? 1 : 0]);
    return;
  }
  // Every internal node, with the number of edges into it.
  std::unordered_map<int, int> incoming = {{root.id(), 0}};
  std::vector<bdd> nodes = {root};
  for (std::size_t k = 0; k < nodes.size(); ++k)
    for (const bdd& child : {bdd_low(nodes[k]), bdd_high(nodes[k])}) {
      if (child == bddfalse || child == bddtrue) continue;
      auto [slot, added] = incoming.emplace(child.id(), 0);
      ++slot->second;
      if (added) nodes.push_back(child);
    }
  std::sort(nodes.begin(), nodes.end(),
            [](const bdd& a, const bdd& b) { return bdd_var2level(bdd_var(a)) < bdd_var2level(bdd_var(b)); });
  std::unordered_map<int, std::vector<int>> condition = {{root.id(), {}}};
  std::vector<int> premises;
  for (const bdd& u : nodes) {
    const auto found = condition.find(u.id());
    const std::vector<int> reached = std::move(found->second);
    condition.erase(found);
    const std::uint32_t tested = support[static_cast<std::size_t>(bdd_var(u))];
    for (int value = 0; value < 2; ++value) {
      const bdd child = value ? bdd_high(u) : bdd_low(u);
      premises = reached;
      premises.push_back(hitVariable(tested, value));
      if (child == bddfalse || child == bddtrue) {
        writer.implies(premises, target[child == bddtrue ? 1 : 0]);
      } else if (incoming.at(child.id()) == 1) {
        condition.emplace(child.id(), premises);
      } else {
        auto [slot, added] = condition.emplace(child.id(), std::vector<int>{});
        if (added) slot->second.push_back(writer.fresh());
        writer.implies(premises, slot->second[0]);
      }
    }
  }
}

// The atoms that three-valued evaluation of these expressions would make:
// two per AND or OR.
std::size_t threeValuedCost(const model::BooleanModel& model, const std::vector<std::uint32_t>& reached) {
  std::size_t cost = 0;
  for (const std::uint32_t id : reached)
    if (model.exprs[id].op == model::ExprOp::And || model.exprs[id].op == model::ExprOp::Or) cost += 2;
  return cost;
}

}  // namespace

bool addTrapSpaceClauses(std::vector<int>& clauses, const model::BooleanModel& model,
                         sat::Propagator* selfImage, const std::atomic<bool>* stop) {
  const std::size_t n = model.nodeCount();
  ClauseWriter writer(clauses, static_cast<int>(2 * n), selfImage != nullptr);
  // Every node takes at least one value.
  for (std::size_t node = 0; node < n; ++node)
    clauses.insert(clauses.end(), {hitVariable(node, 0), hitVariable(node, 1), 0});

  // Each function gets the smaller of its BDD and its three-valued clauses
  // where both are exact, its BDD otherwise. A BDD is made only where the
  // three-valued clauses would take more than one AND or OR, and it is given
  // up when it outgrows the package's limit, except where it is the only
  // exact encoding: then it is made again without a limit.
  std::vector<bool> threeValuedNodes(n, false);
  std::vector<std::uint8_t> signs(model.exprs.size(), 0);
  std::vector<std::uint32_t> reached, support;
  const bdds::Turn turn(stop);  // the package is one per process
  if (!turn.taken()) return false;
  std::unique_ptr<bdds::Session> package;
  bool packageLimited = true;
  int variables = 0;  // of the package
  // A garbage collection throws Stopped once `stop` is set.
  try {
    for (std::size_t node = 0; node < n; ++node) {
      if (stop != nullptr && stop->load(std::memory_order_relaxed)) return false;
      reached.clear();
      const bool oneSign = readsWithOneSign(model, model.functions[node], signs, reached);
      for (const std::uint32_t id : reached) signs[id] = 0;
      const std::size_t cost = threeValuedCost(model, reached);
      if (oneSign && cost <= 2) {
        threeValuedNodes[node] = true;
        continue;
      }
      std::sort(reached.begin(), reached.end());
      bool encoded = false;
      for (const bool limited : {true, false}) {
        if (!limited && oneSign) break;
        try {
          if (package != nullptr && packageLimited != limited) package.reset();
          nodesReadBy(model, reached, support);
          if (package == nullptr) {
            variables = static_cast<int>(support.size());
            package = startSession(turn, variables, limited, stop);
          } else if (static_cast<int>(support.size()) > variables) {
            // A function that reads more nodes than the package has
            // variables gets a package of its own width. BuDDy's extension
            // of a package in use (bdd_extvarnum) has left a node index past
            // the end of the table on its reference stack, which its next
            // garbage collection read (a fault that looked like a stack
            // overflow).
            package.reset();
            variables = static_cast<int>(support.size());
            package = startSession(turn, variables, limited, stop);
          }
          packageLimited = limited;
          bool sifted = false;
          {
            const bdd f = bdds::functionBdd(model, reached, support);
            // A large BDD is sifted: fewer nodes are fewer atoms for the
            // solver to set in every call.
            if (bdd_nodecount(f) > kSiftAbove && bdds::reorderSetupSteps() <= kSiftSetupSteps) {
              bdd_reorder(BDD_REORDER_SIFT);
              sifted = true;
            }
            if (!oneSign || static_cast<std::size_t>(bdd_nodecount(f)) <= cost) {
              encodeBdd(f, support, node, writer);
              encoded = true;
            }
          }
          // The next function starts from the order of first appearance again.
          if (sifted) package.reset();
          break;
        } catch (const bdds::TableFull&) {
          package.reset();
          if (!limited) throw std::bad_alloc();  // that table has no limit but memory
        }
      }
      if (!encoded) threeValuedNodes[node] = true;
    }
  } catch (const runtime::Stopped&) {
    return false;
  }
  package.reset();

  threeValued(model, threeValuedNodes, writer);
  if (selfImage != nullptr) writer.complete(*selfImage);
  return true;
}

}  // namespace trapspaces
