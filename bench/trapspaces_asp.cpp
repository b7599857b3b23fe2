// Writes a model's minimal trap spaces as an answer-set program, the way
// answer-set toolkits encode them; bench/trapspaces.sh runs it through clingo
// next to `Gatekit trapspaces`.
//
// An atom hit(i,v) says that node i may take value v in the subspace, and
// each node takes at least one. Each function f_i is a BDD (BuDDy, its
// variables in the order in which its expression names them). With --encoding paths, every
// path to the 1-leaf is a cube of a DNF of f_i, every path to the 0-leaf one
// of not f_i, and a cube whose literals are all allowed requires hit(i,1)
// (resp. hit(i,0)); a function with more than --max-paths paths is written
// as with --encoding nodes instead: an atom r(i,u) per BDD node u, the root
// reached, a child reached when its parent is and the value along the edge
// is allowed, and a reached leaf requiring its value. The answer sets are
// then the trap spaces, and clingo's domain heuristic (every hit atom false
// first, --heuristic=Domain --enum-mode=domRec) lists the subset-minimal
// ones: the minimal trap spaces.
//
//   trapspaces_asp MODEL [--encoding paths|nodes] [--max-paths N] [--fix NAME=0|1]... > program.lp
//
// A summary (functions written each way, paths, BDD nodes) goes to standard error.
#include <bdd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "bdds/functions.h"
#include "bdds/session.h"
#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "model/model_reader.h"

namespace {

using model::BooleanModel;

std::string hit(std::size_t node, int value) {
  return "hit(" + std::to_string(node + 1) + "," + std::to_string(value) + ")";
}

// The BDD of one node's function. BDD variable k is the k-th node that a
// depth-first walk of the expression meets (`support`): a fresh order per
// function, since one order for the whole model makes some BDDs explode.
bdd functionBdd(const model::BooleanModel& model, std::size_t node, std::vector<std::size_t>& support) {
  const std::uint32_t root = model.functions[node];
  std::vector<char> used(root + 1, 0);
  std::unordered_map<std::uint32_t, int> variable;  // model node -> BDD variable
  support.clear();
  std::vector<std::uint32_t> stack = {root};
  while (!stack.empty()) {
    const std::uint32_t id = stack.back();
    stack.pop_back();
    if (used[id]) continue;
    used[id] = 1;
    const model::ExprNode& e = model.exprs[id];
    if (e.op == model::ExprOp::Var && variable.emplace(e.first, static_cast<int>(support.size())).second)
      support.push_back(e.first);
    if (e.op == model::ExprOp::Not) stack.push_back(e.first);
    if (e.op == model::ExprOp::And || e.op == model::ExprOp::Or)
      for (std::uint32_t k = e.count; k-- > 0;) stack.push_back(model.operands[e.first + k]);
  }
  if (static_cast<int>(support.size()) > bdd_varnum()) bdd_setvarnum(static_cast<int>(support.size()));
  std::vector<std::uint32_t> reached, order(support.begin(), support.end());
  for (std::uint32_t id = 0; id <= root; ++id)
    if (used[id]) reached.push_back(id);
  return bdds::functionBdd(model, reached, order);
}

// Writes one function's BDD. The walks read raw node numbers: `f` holds
// them all, and walking creates none. Recursion depth is bounded by the
// number of variables on a path, at most the model's node count.
class FunctionWriter {
 public:
  FunctionWriter(std::string& text, std::size_t node, const std::vector<std::size_t>& support)
      : text_(text), node_(node), support_(support) {}

  // Paths from `id` to the 1-leaf and to the 0-leaf, as doubles (they can
  // pass 2^64).
  std::pair<double, double> paths(int id) {
    if (id == 1) return {1, 0};
    if (id == 0) return {0, 1};
    const auto known = paths_.find(id);
    if (known != paths_.end()) return known->second;
    const auto low = paths(bdd_low(id));
    const auto high = paths(bdd_high(id));
    return paths_[id] = {low.first + high.first, low.second + high.second};
  }

  // One constraint per path: its literals allowed, the leaf's value missing.
  void writePaths(int id) {
    if (id == 0 || id == 1) {
      text_ += ":- ";
      for (const std::string& literal : cube_) text_ += literal + ", ";
      text_ += "not " + hit(node_, id) + ".\n";
      return;
    }
    const std::size_t var = support_[static_cast<std::size_t>(bdd_var(id))];
    cube_.push_back(hit(var, 0));
    writePaths(bdd_low(id));
    cube_.back() = hit(var, 1);
    writePaths(bdd_high(id));
    cube_.pop_back();
  }

  // The reach rules of every node below the root; returns the number of nodes.
  std::size_t writeNodes(int root) {
    const std::string prefix = "r(" + std::to_string(node_ + 1) + ",";
    const auto reach = [&](int id) { return prefix + std::to_string(id) + ")"; };
    std::vector<int> pending = {root};
    std::unordered_map<int, char> seen = {{root, 1}};
    text_ += reach(root) + ".\n";
    while (!pending.empty()) {
      const int id = pending.back();
      pending.pop_back();
      const std::size_t var = support_[static_cast<std::size_t>(bdd_var(id))];
      for (const int value : {0, 1}) {
        const int child = value == 0 ? bdd_low(id) : bdd_high(id);
        const std::string body = reach(id) + ", " + hit(var, value);
        if (child == 0 || child == 1) {
          text_ += ":- " + body + ", not " + hit(node_, child) + ".\n";
        } else {
          text_ += reach(child) + " :- " + body + ".\n";
          if (seen.emplace(child, 1).second) pending.push_back(child);
        }
      }
    }
    return seen.size();
  }

 private:
  std::string& text_;
  const std::size_t node_;
  const std::vector<std::size_t>& support_;  // BDD variable -> model node
  std::vector<std::string> cube_;
  std::unordered_map<int, std::pair<double, double>> paths_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: trapspaces_asp MODEL [--encoding paths|nodes] [--max-paths N] [--fix NAME=0|1]...\n";
  if (argc < 2) {
    std::cerr << usage;
    return 2;
  }
  const std::string path = argv[1];
  bool byPaths = true;
  double maxPaths = 4096;
  std::vector<std::string> fixes;
  for (int i = 2; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::cerr << usage;
      return 2;
    }
    const std::string value = argv[i + 1];
    if (option == "--encoding" && (value == "paths" || value == "nodes")) {
      byPaths = value == "paths";
    } else if (option == "--max-paths") {
      maxPaths = std::stod(value);
    } else if (option == "--fix" && value.size() > 2 && value[value.size() - 2] == '=') {
      fixes.push_back(value);
    } else {
      std::cerr << usage;
      return 2;
    }
  }
  model::ModelFormat format;
  if (!model::modelFormatFromPath(path, format)) {
    std::cerr << "trapspaces_asp: unknown extension of " << path << "\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  model::BooleanModel model;
  reading::ReadFailure failure;
  if (!in || !model::readModel(in, format, model, failure)) {
    failure.file = path;
    std::cerr << reading::locate(failure) << "\n";
    return 1;
  }
  std::vector<gatekit::NodeFix> held;
  for (const std::string& fix : fixes) held.push_back({fix.substr(0, fix.size() - 2), fix.back() == '1'});
  if (gatekit::applyFixes(model, held, "trapspaces_asp: ", std::cerr) != gatekit::kStatusOk) return 2;

  const std::size_t n = model.nodeCount();
  std::string text = "node(1.." + std::to_string(n) + ").\n";
  text += "1 { hit(X,0); hit(X,1) } :- node(X).\n";
  text += "#heuristic hit(X,V). [1,false]\n";
  text += "#show hit/2.\n";
  std::size_t byPath = 0, byNode = 0, bddNodes = 0;
  double pathsWritten = 0;
  try {
    const bdds::Session session(bdds::SessionOptions{});
    for (std::size_t node = 0; node < n; ++node) {
      std::vector<std::size_t> support;
      const bdd function = functionBdd(model, node, support);
      const int root = function.id();
      FunctionWriter writer(text, node, support);
      const auto [ones, zeros] = writer.paths(root);
      if (root == 0 || root == 1 || (byPaths && ones + zeros <= maxPaths)) {
        writer.writePaths(root);
        pathsWritten += ones + zeros;
        ++byPath;
      } else {
        bddNodes += writer.writeNodes(root);
        ++byNode;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "trapspaces_asp: " << path << ": " << e.what() << "\n";
    return 3;
  }
  std::cout << text;
  std::cerr << "trapspaces_asp: " << byPath << " functions as " << pathsWritten << " paths, " << byNode
            << " as " << bddNodes << " BDD nodes\n";
  return 0;
}
