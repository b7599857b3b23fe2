// The search for differences that both proofs over a Gatewright run make:
// the miters that hashing did not settle go to the solver in batches of
// kBatchSize, each in a fresh solver; every assignment found shows each node
// it sets apart, and those leave the next question, until kMaxDifferences
// are shown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/check.h"
#include "check/cnf.h"
#include "check/messages.h"

namespace check {

// miters[i] is the expected and the found literal of node miterNodes[i];
// `show(node, text)` writes a node's difference while the assignment that
// shows it is current. Writes the differences in node order (and the note
// that more were not searched for) and returns whether there were any.
template <typename Show>
bool writeDifferences(Cnf& cnf, const std::vector<std::pair<int, int>>& miters,
                      const std::vector<std::size_t>& miterNodes, Show show, std::ostream& out) {
  std::map<std::size_t, std::string> differences;  // each with the assignment that showed it
  bool unsearched = false;                         // miters left when kMaxDifferences were found
  std::vector<int> switches;
  std::vector<std::size_t> switchNodes;
  for (std::size_t begin = 0; begin < miters.size(); begin += kBatchSize) {
    if (differences.size() == kMaxDifferences) {
      unsearched = true;
      break;
    }
    const std::size_t end = std::min(miters.size(), begin + kBatchSize);
    cnf.beginBatch();
    switches.clear();
    switchNodes.clear();
    for (std::size_t i = begin; i < end; ++i) {
      switches.push_back(cnf.miterOf(miters[i].first, miters[i].second));
      switchNodes.push_back(miterNodes[i]);
    }
    while (differences.size() < kMaxDifferences && cnf.anyCanHold(switches)) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < switches.size(); ++i) {
        if (differences.size() < kMaxDifferences && cnf.holds(switches[i])) {
          std::ostringstream text;
          show(switchNodes[i], text);
          differences.emplace(switchNodes[i], text.str());
          continue;
        }
        switches[kept] = switches[i];
        switchNodes[kept] = switchNodes[i];
        ++kept;
      }
      switches.resize(kept);
      switchNodes.resize(kept);
    }
    if (differences.size() == kMaxDifferences && !switches.empty()) unsearched = true;
  }
  for (const auto& difference : differences) out << difference.second;
  if (differences.empty()) return false;
  if (unsearched) out << msg::kMoreDifferences;
  return true;
}

}  // namespace check
