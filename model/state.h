// The values the analyses hand out: a state of a model (one 0/1 value per
// node) and a subspace (each node fixed at 0 or 1, or free). Steady states,
// trap spaces, attractors and simulations use these types, and the commands
// and the Python module write them out through the helpers below.
#pragma once

#include <string>
#include <vector>

namespace model {

// A state: one value per model node, in node order, 0 or 1.
using State = std::vector<char>;

// A subspace: one value per model node, in node order: 0 or 1 for a node
// fixed at that value, kFree for a free one.
using Subspace = std::vector<signed char>;
constexpr signed char kFree = -1;

// '0', '1' or '*' (free), as the commands write a subspace's value.
inline char symbolOf(signed char value) { return value == kFree ? '*' : static_cast<char>('0' + value); }

// The values as '0', '1' and '*', one character per node.
inline std::string textOf(const Subspace& subspace) {
  std::string text(subspace.size(), '*');
  for (std::size_t node = 0; node < subspace.size(); ++node) text[node] = symbolOf(subspace[node]);
  return text;
}

}  // namespace model
