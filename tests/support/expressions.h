// Random infix expressions for the differential tests, drawn from the one
// seeded generator (random.h), so that a failing case is reproduced by its
// seed alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/random.h"

namespace testing_support {

struct ExpressionShape {
  std::vector<std::string> names;  // the variables, drawn uniformly
  unsigned depth = 6;              // operators nest at most this deep
  unsigned literalPercent = 20;    // a subtree is a literal before the depth runs out
  unsigned notPercent = 30;        // a literal is negated
  unsigned groupNotPercent = 0;    // a subtree is negated as a whole, in parentheses
};

// An expression in the parser's syntax: `&`, `|`, `!`, every operator in
// parentheses.
std::string randomExpression(SeededRandom& random, const ExpressionShape& shape);

// Names that read the nodes of a network of `nodes` functions and a few
// beyond it: mostly x<k>, some y0<k>, x0<k>, s<k> and name_<k>, which do not
// pack as numbers or read as other nodes.
std::vector<std::string> networkNames(std::size_t nodes);

}  // namespace testing_support
