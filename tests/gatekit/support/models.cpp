// The models of models.h. The random generators draw in a fixed order, so
// a seed gives the same text on every machine and in every build.
#include "models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "model/model_reader.h"

namespace gatekit_testing {

namespace {

// EXPECT_TRUE does not stop the test, so after a refusal the caller still gets a model back, in
// whatever condition the reader left it, and the test runs on already marked as failed.
model::BooleanModel readOrFail(std::istream& in, model::ModelFormat format) {
  model::BooleanModel model;
  reading::ReadFailure failure;
  EXPECT_TRUE(model::readModel(in, format, model, failure)) << reading::locate(failure);
  return model;
}

}  // namespace

model::BooleanModel modelFromText(const std::string& bnet) {
  std::istringstream in(bnet);
  return readOrFail(in, model::ModelFormat::Bnet);
}

model::BooleanModel modelFromFile(const std::string& path) {
  // Binary mode hands the reader the file's bytes unchanged, line endings included.
  std::ifstream in(path, std::ios::binary);
  model::ModelFormat format = model::ModelFormat::Bnet;
  EXPECT_TRUE(model::modelFormatFromPath(path, format)) << path;
  return readOrFail(in, format);
}

std::string randomNetwork(std::size_t nodes, std::uint64_t seed) {
  testing_support::SeededRandom random(seed);
  std::string text;
  for (std::size_t node = 0; node < nodes; ++node) {
    text += "x" + std::to_string(node) + ", ";
    const std::size_t kind = random.below(20);
    if (kind == 0) {
      text += random.chance(50) ? "1\n" : "0\n";
      continue;
    }
    if (kind == 1) {
      // A function that is the node itself keeps its value in every step, which makes the node a
      // free input.
      text += "x" + std::to_string(node) + "\n";
      continue;
    }
    std::vector<std::size_t> regulators;
    // The cap at `nodes` lets the loop below end: it redraws duplicates, and a two-node network
    // could never supply three distinct regulators.
    const std::size_t count = random.between(1, std::min<std::size_t>(3, nodes));
    while (regulators.size() < count) {
      const std::size_t r = random.below(nodes);
      if (std::find(regulators.begin(), regulators.end(), r) == regulators.end()) regulators.push_back(r);
    }
    std::string terms;
    std::size_t on = 0;
    // Bit k of `row` is the value of regulators[k]. With regulators 4 and 7, row 1 gives "x4 &
    // !x7" and row 3 "x4 & x7"; if just these two are on, the function reads both nodes but equals
    // x4.
    for (std::size_t row = 0; row < (std::size_t{1} << count); ++row) {
      if (!random.chance(50)) continue;
      ++on;
      std::string term;
      for (std::size_t k = 0; k < count; ++k)
        term += std::string(term.empty() ? "" : " & ") + ((row >> k) & 1 ? "" : "!") + "x" +
                std::to_string(regulators[k]);
      terms += (terms.empty() ? "(" : " | (") + term + ")";
    }
    // With no row on there are no terms to write, so the function is the constant 0.
    text += (on == 0 ? "0" : terms) + "\n";
  }
  return text;
}

std::string randomExpression(testing_support::SeededRandom& random, std::size_t nodes, int depth,
                             const ExpressionOdds& odds) {
  const auto node = [&] { return "n" + std::to_string(random.below(nodes)); };
  // Testing the odds before drawing means that odds of 0 use up no random number.
  if (depth > 0 && odds.bothSigns > 0 && random.chance(odds.bothSigns)) {
    // Both forms read `a` plainly and under a negation, yet simplify: a & !(a & b) is a & !b, and
    // !a | (a & b) is !a | b.
    const std::string a = node(), b = randomExpression(random, nodes, depth - 1, odds);
    return random.chance(50) ? "(" + a + " & !(" + a + " & " + b + "))"
                             : "(!" + a + " | (" + a + " & " + b + "))";
  }
  if (depth == 0 || random.chance(odds.leaf)) return (random.chance(odds.negatedLeaf) ? "!" : "") + node();
  const std::string left = randomExpression(random, nodes, depth - 1, odds);
  const std::string right = randomExpression(random, nodes, depth - 1, odds);
  // The outer parentheses keep the group whole inside a larger expression and make a leading "!"
  // cover both operands.
  return (random.chance(odds.negatedOperator) ? "!(" : "(") + left + (random.chance(50) ? " & " : " | ") +
         right + ")";
}

// Nodes from `defined` on get no line of their own, so one that no expression happens to draw does
// not appear in the text at all.
std::string randomTargets(testing_support::SeededRandom& random, std::size_t defined, std::size_t nodes,
                          int constant, const ExpressionOdds& odds) {
  std::string text;
  for (std::size_t i = 0; i < defined; ++i) {
    text += "n" + std::to_string(i) + ", ";
    text +=
        random.chance(constant) ? (random.chance(50) ? "1" : "0") : randomExpression(random, nodes, 3, odds);
    text += "\n";
  }
  return text;
}

}  // namespace gatekit_testing
