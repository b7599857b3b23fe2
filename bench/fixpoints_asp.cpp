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
#include <vector>

#include "model/model_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fixpoints_asp MODEL [--fix NAME=0|1]...\n";
    return 2;
  }
  const std::string path = argv[1];
  ModelFormat format;
  if (!modelFormatFromPath(path, format)) {
    std::cerr << "fixpoints_asp: unknown extension of " << path << "\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  BooleanModel model;
  ReadFailure failure;
  if (!in || !readModel(in, format, model, failure)) {
    failure.file = path;
    std::cerr << locate(failure) << "\n";
    return 1;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string fix = argv[i + 1];
    const std::size_t equals = fix.rfind('=');
    for (std::size_t node = 0; node < model.nodeCount(); ++node)
      if (model.names[node] == fix.substr(0, equals))
        model.functions[node] = fix.substr(equals + 1) == "1" ? kTrueExpr : kFalseExpr;
  }

  std::string text;
  // Only the subformulas that some function uses.
  std::vector<char> used(model.exprs.size(), 0);
  for (const std::uint32_t root : model.functions) used[root] = 1;
  for (std::size_t id = model.exprs.size(); id-- > 0;) {
    if (!used[id]) continue;
    const ExprNode& node = model.exprs[id];
    if (node.op == ExprOp::Not) used[node.first] = 1;
    if (node.op == ExprOp::And || node.op == ExprOp::Or)
      for (std::uint32_t k = 0; k < node.count; ++k) used[model.operands[node.first + k]] = 1;
  }
  const auto atom = [](std::uint32_t id) { return "e(" + std::to_string(id) + ")"; };
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    if (!used[id]) continue;
    const ExprNode& node = model.exprs[id];
    const std::string head = atom(static_cast<std::uint32_t>(id));
    switch (node.op) {
      case ExprOp::False:
        break;
      case ExprOp::True:
        text += head + ".\n";
        break;
      case ExprOp::Var:
        text += head + " :- x(" + std::to_string(node.first + 1) + ").\n";
        break;
      case ExprOp::Not:
        text += head + " :- not " + atom(node.first) + ".\n";
        break;
      case ExprOp::And:
        text += head + " :- ";
        for (std::uint32_t k = 0; k < node.count; ++k)
          text += (k ? ", " : "") + atom(model.operands[node.first + k]);
        text += ".\n";
        break;
      case ExprOp::Or:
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
