// AND-NOT networks written as rows of literals, and read back to rows, for
// the tests of the export writers.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "results/tree_log.h"

namespace gatekit_testing {

// A network from "node: literals" rows: "~3" reads node 3 complemented, a
// trailing "*" marks the node inverted.
inline results::AndNotNetwork network(std::size_t initial, const std::vector<std::string>& rows) {
  results::AndNotNetwork net;
  net.initialCount = initial;
  net.firstLiteral.assign(1, 0);
  for (const std::string& row : rows) {
    std::istringstream in(row);
    std::string word;
    bool inverted = false;
    while (in >> word) {
      if (word == "*") {
        inverted = true;
        continue;
      }
      const bool complemented = word[0] == '~';
      net.literals.push_back(
          {static_cast<std::uint32_t>(std::stoul(word.substr(complemented ? 1 : 0)) - 1), complemented});
    }
    net.inverted.push_back(inverted);
    net.firstLiteral.push_back(net.literals.size());
  }
  for (std::size_t node = initial; node < rows.size(); ++node)
    net.appendedOrder.push_back(static_cast<std::uint32_t>(node));
  return net;
}

// The rows that `network` reads back to, "~3" for a complemented literal of
// node 3 and a trailing "*" for an inverted node; then "order:" and the
// appended nodes in appendedOrder, numbered from 1.
inline std::vector<std::string> rows(const results::AndNotNetwork& net) {
  std::vector<std::string> result;
  for (std::size_t node = 0; node < net.nodeCount(); ++node) {
    std::string row;
    for (const results::AndNotLiteral* l = net.literalsBegin(node); l != net.literalsEnd(node); ++l)
      row += (row.empty() ? "" : " ") + std::string(l->complemented ? "~" : "") + std::to_string(l->node + 1);
    if (net.inverted[node]) row += row.empty() ? "*" : " *";
    result.push_back(row);
  }
  std::string order = "order:";
  for (const std::uint32_t node : net.appendedOrder) order += " " + std::to_string(node + 1);
  result.push_back(order);
  return result;
}

}  // namespace gatekit_testing
