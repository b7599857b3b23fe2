// The random expression generator. Recursive over the depth of the
// expression, a handful of levels.
#include "tests/support/expressions.h"

namespace testing_support {

// Random choices are turned into infix text by recursion, each level passing on a shape with one
// less depth until only literals remain. The order of the draws is part of the result: adding,
// dropping or moving one changes the expressions that a given seed produces.
std::string randomExpression(SeededRandom& random, const ExpressionShape& shape) {
  ExpressionShape below = shape;
  if (shape.depth > 0) --below.depth;
  if (shape.depth > 0 && random.chance(shape.groupNotPercent))
    return "!(" + randomExpression(random, below) + ")";
  if (shape.depth == 0 || random.chance(shape.literalPercent)) {
    const std::string& name = shape.names[random.below(shape.names.size())];
    return random.chance(shape.notPercent) ? "!" + name : name;
  }
  const char* op = random.chance(50) ? " & " : " | ";
  // Two separate statements fix the left side's draws before the right's; calls inside one +
  // expression could run in either order.
  const std::string left = randomExpression(random, below);
  const std::string right = randomExpression(random, below);
  return "(" + left + op + right + ")";
}

std::vector<std::string> networkNames(std::size_t nodes) {
  std::vector<std::string> names;
  for (std::size_t k = 1; k <= nodes + 6; ++k) {
    const std::string number = std::to_string(k);
    // Six copies against four other spellings give x<k> six of every ten uniform draws.
    for (int weight = 0; weight < 6; ++weight) names.push_back("x" + number);
    for (const char* prefix : {"y0", "x0", "s", "name_"}) names.push_back(prefix + number);
  }
  return names;
}

}  // namespace testing_support
