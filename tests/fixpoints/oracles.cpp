// The BDD side is built straight from the model's expression arena, whose
// operands always come before their users, so one sweep in id order builds
// every subformula; BuDDy's sifting keeps the conjunction small.
#include "oracles.h"

#include <bdd.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "fixpoints/big_count.h"
#include "gatekit/commands.h"
#include "model/model_reader.h"

namespace fixpoints_testing {

// The format comes from the path, and the Bnet set first is only a starting value. EXPECT_TRUE
// records a failure without stopping, so after a failed read the caller still gets whatever the
// model holds.
BooleanModel readModelFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  ModelFormat format = ModelFormat::Bnet;
  EXPECT_TRUE(modelFormatFromPath(path, format)) << path;
  BooleanModel model;
  ReadFailure failure;
  EXPECT_TRUE(readModel(in, format, model, failure)) << locate(failure);
  return model;
}

BooleanModel readModelText(const std::string& bnet) {
  std::istringstream in(bnet);
  BooleanModel model;
  ReadFailure failure;
  EXPECT_TRUE(readModel(in, ModelFormat::Bnet, model, failure)) << locate(failure);
  return model;
}

namespace {

// The values of every expression of the arena in `state`.
std::vector<char> evaluate(const BooleanModel& model, const StateText& state) {
  // One forward pass is enough, since each operand's value is already filled in when its user is
  // reached. Values are indexed by expression id, not by node; model.functions maps a node to its
  // id.
  std::vector<char> value(model.exprs.size(), 0);
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    const ExprNode& node = model.exprs[id];
    switch (node.op) {
      case ExprOp::False:
        value[id] = 0;
        break;
      case ExprOp::True:
        value[id] = 1;
        break;
      case ExprOp::Var:
        value[id] = state[node.first] == '1';
        break;
      case ExprOp::Not:
        value[id] = !value[node.first];
        break;
      case ExprOp::And:
      case ExprOp::Or: {
        const bool isAnd = node.op == ExprOp::And;
        // Starting from the neutral value makes an And without operands true and an Or without
        // operands false, as in ModelBdd.
        bool result = isAnd;
        for (std::uint32_t k = 0; k < node.count; ++k) {
          const bool operand = value[model.operands[node.first + k]] != 0;
          result = isAnd ? (result && operand) : (result || operand);
        }
        value[id] = result;
        break;
      }
    }
  }
  return value;
}

// BuDDy calls this hook with its error code. Throwing turns a BDD that outgrows the node limit
// into an exception the tests can catch and report as a skipped comparison.
[[noreturn]] void tooLarge(int code) { throw BddTooLarge(bdd_errstring(code)); }

// BuDDy for one test at a time: the variables are the model's nodes, in
// node order (no reordering, which is slow on models of hundreds of nodes).
class ModelBdd {
  static constexpr int kMaxNodes = 1 << 23;

 public:
  // BuDDy's state is global to the process, so two ModelBdd objects must never be alive together.
  explicit ModelBdd(const BooleanModel& model) : variables_(static_cast<int>(model.nodeCount())) {
    bdd_init(1 << 16, 1 << 14);
    bdd_gbc_hook(nullptr);
    bdd_error_hook(tooLarge);
    bdd_setmaxnodenum(kMaxNodes);
    // BuDDy needs at least one variable. For a model without nodes variables_ stays 0, so the
    // walks below ignore the extra one.
    bdd_setvarnum(variables_ > 0 ? variables_ : 1);
    try {
      // Declared inside the try block so that these handles are released before the catch block
      // closes BuDDy.
      std::vector<bdd> expr(model.exprs.size());
      for (std::size_t id = 0; id < model.exprs.size(); ++id) {
        const ExprNode& node = model.exprs[id];
        switch (node.op) {
          case ExprOp::False:
            expr[id] = bddfalse;
            break;
          case ExprOp::True:
            expr[id] = bddtrue;
            break;
          case ExprOp::Var:
            expr[id] = bdd_ithvar(static_cast<int>(node.first));
            break;
          case ExprOp::Not:
            expr[id] = !expr[node.first];
            break;
          case ExprOp::And:
          case ExprOp::Or: {
            bdd result = node.op == ExprOp::And ? bddtrue : bddfalse;
            for (std::uint32_t k = 0; k < node.count; ++k)
              result = node.op == ExprOp::And ? (result & expr[model.operands[node.first + k]])
                                              : (result | expr[model.operands[node.first + k]]);
            expr[id] = result;
          }
        }
      }
      // A state is steady when each node equals its own function, so the equivalences are
      // conjoined. With A = B and B = A, (a <-> b) & (b <-> a) leaves 00 and 11.
      all_ = bddtrue;
      for (std::size_t node = 0; node < model.nodeCount(); ++node)
        all_ &= bdd_biimp(bdd_ithvar(static_cast<int>(node)), expr[model.functions[node]]);
    } catch (const BddTooLarge&) {
      // The destructor does not run when the constructor throws, so BuDDy has to be closed here,
      // or the next bdd_init would find it still running.
      all_ = bdd();
      bdd_done();
      throw;
    }
  }
  ModelBdd(const ModelBdd&) = delete;
  ModelBdd& operator=(const ModelBdd&) = delete;
  ~ModelBdd() {
    // The handle must let go of its node while BuDDy is still running.
    all_ = bdd();
    bdd_done();
  }

  std::vector<StateText> states() {
    std::vector<StateText> result;
    StateText state(static_cast<std::size_t>(variables_), '0');
    expand(all_, 0, state, result);
    std::sort(result.begin(), result.end());
    return result;
  }

  fixpoints::BigCount count() { return countFrom(all_, 0); }

 private:
  // Walks the BDD in its current level order; a skipped level takes both values.
  void expand(const bdd& f, int level, StateText& state, std::vector<StateText>& out) {
    if (f == bddfalse) return;
    if (level == variables_) {
      out.push_back(state);
      return;
    }
    const int var = bdd_level2var(level);
    // The test for bddtrue comes first because a terminal has no variable to ask for.
    const bool tests = f != bddtrue && bdd_var(f) == var;
    state[var] = '0';
    expand(tests ? bdd_low(f) : f, level + 1, state, out);
    state[var] = '1';
    expand(tests ? bdd_high(f) : f, level + 1, state, out);
  }

  // Counts the assignments of the levels from `level` down. With three variables and f the
  // variable at level 1, the high branch gives 1 << (3 - 2) = 2, the low branch 0, and the skipped
  // level 0 doubles the sum to 4.
  fixpoints::BigCount countFrom(const bdd& f, int level) {
    if (f == bddfalse) return fixpoints::BigCount();
    if (f == bddtrue) return fixpoints::BigCount(1).shiftLeft(static_cast<std::size_t>(variables_ - level));
    const int top = bdd_var2level(bdd_var(f));
    const auto known = memo_.find(f.id());
    fixpoints::BigCount count;
    if (known != memo_.end()) {
      count = known->second;
    } else {
      count = countFrom(bdd_low(f), top + 1);
      count += countFrom(bdd_high(f), top + 1);
      // Stored before the shift, because the same node can be reached from different levels and
      // each path skips its own number of them. The ids stay valid as keys because all_ keeps
      // every node below it referenced.
      memo_.emplace(f.id(), count);
    }
    return count.shiftLeft(static_cast<std::size_t>(top - level));
  }

  const int variables_;
  bdd all_;
  std::unordered_map<int, fixpoints::BigCount> memo_;  // node -> count below its level
};

}  // namespace

bool isSteadyState(const BooleanModel& model, const StateText& state) {
  const std::vector<char> value = evaluate(model, state);
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    if ((state[node] == '1') != (value[model.functions[node]] != 0)) return false;
  return true;
}

// Tries all 2^n states, so n must stay small. Node 0 takes the highest bit of k, which yields the
// states already in text order: for n = 3, k = 6 is "110".
std::vector<StateText> bruteForceStates(const BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  std::vector<StateText> states;
  StateText state(n, '0');
  for (std::uint64_t k = 0; k < (std::uint64_t{1} << n); ++k) {
    for (std::size_t c = 0; c < n; ++c) state[c] = ((k >> (n - 1 - c)) & 1) ? '1' : '0';
    if (isSteadyState(model, state)) states.push_back(state);
  }
  return states;
}

// The temporary ModelBdd is destroyed at the end of the statement, so BuDDy is closed again before
// the caller can build another.
std::vector<StateText> bddStates(const BooleanModel& model) { return ModelBdd(model).states(); }
std::string bddCount(const BooleanModel& model) { return ModelBdd(model).count().decimal(); }

// Must match the command's output byte for byte, since tests compare the two as strings.
std::string listing(const BooleanModel& model, const std::vector<StateText>& states) {
  std::string text;
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    text += model.names[node] + (node + 1 == model.nodeCount() ? "\n" : "\t");
  for (const StateText& state : states)
    for (std::size_t c = 0; c < state.size(); ++c) {
      text += state[c];
      text += c + 1 == state.size() ? '\n' : '\t';
    }
  return text;
}

Listing parseListing(const std::string& text) {
  Listing result;
  std::size_t start = text.find('\n');
  result.header = text.substr(0, start);
  while (start != std::string::npos && start + 1 < text.size()) {
    const std::size_t end = text.find('\n', start + 1);
    StateText state;
    // Values are single characters with one tab between them, so every second character is a
    // value.
    for (std::size_t i = start + 1; i < end; i += 2) state += text[i];
    result.states.push_back(state);
    start = end;
  }
  return result;
}

// The status is returned unchecked, so that tests can also examine runs that fail.
CommandRun runCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = runFixpoints(args, out, err);
  return {out.str(), err.str(), status};
}

std::string writeFile(const std::string& name, const std::string& text) {
  ::mkdir(FIXPOINTS_WORK_DIR, 0755);
  const std::string path = std::string(FIXPOINTS_WORK_DIR) + "/" + name;
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace fixpoints_testing
