// Writes a model's steady states as an answer-set program, the way
// answer-set toolkits encode them: each node a choice atom x(k) that must
// equal its function's value, each subformula e(id) an atom defined by rules.
// The answer sets are exactly the steady states; bench/fixpoints.sh runs it
// through clingo next to `Gatekit fixpoints`.
//
//   fixpoints_asp MODEL [--fix NAME=0|1]... > program.lp
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "model/model_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fixpoints_asp MODEL [--fix NAME=0|1]...\n";
    return 2;
  }
  const std::string path = argv[1];
  model::ModelFormat format;
  if (!model::modelFormatFromPath(path, format)) {
    std::cerr << "fixpoints_asp: unknown extension of " << path << "\n";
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
  std::vector<gatekit::NodeFix> fixes;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string fix = argv[i + 1];
    const std::size_t equals = fix.rfind('=');
    fixes.push_back({fix.substr(0, equals), fix.substr(equals + 1) == "1"});
  }
  if (gatekit::applyFixes(model, fixes, "fixpoints_asp: ", std::cerr) != gatekit::kStatusOk) return 2;

  std::string text;
  // Only the subformulas that some function uses. The rules are the peer's
  // own encoding of each operator, written here apart from Gatekit's, so that
  // the comparison measures the peer on its usual input.
  std::vector<bool> roots(model.exprs.size(), false);
  for (const std::uint32_t root : model.functions) roots[root] = true;
  const std::vector<bool> used = model::expressionsReached(model, std::move(roots));
  const auto atom = [](std::uint32_t id) { return "e(" + std::to_string(id) + ")"; };
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    if (!used[id]) continue;
    const model::ExprNode& node = model.exprs[id];
    const std::string head = atom(static_cast<std::uint32_t>(id));
    switch (node.op) {
      case model::ExprOp::False:
        break;
      case model::ExprOp::True:
        text += head + ".\n";
        break;
      case model::ExprOp::Var:
        text += head + " :- x(" + std::to_string(node.first + 1) + ").\n";
        break;
      case model::ExprOp::Not:
        text += head + " :- not " + atom(node.first) + ".\n";
        break;
      case model::ExprOp::And:
        text += head + " :- ";
        for (std::uint32_t k = 0; k < node.count; ++k)
          text += (k ? ", " : "") + atom(model.operands[node.first + k]);
        text += ".\n";
        break;
      case model::ExprOp::Or:
        for (std::uint32_t k = 0; k < node.count; ++k)
          text += head + " :- " + atom(model.operands[node.first + k]) + ".\n";
        break;
    }
  }
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    const std::string x = "x(" + std::to_string(node + 1) + ")";
    const std::string f = atom(model.functions[node]);
    text += "{ " + x + " }.\n:- " + x + ", not " + f + ".\n:- not " + x + ", " + f + ".\n";
  }
  text += "#show x/1.\n";
  std::cout << text;
  return 0;
}
