// The session, order and outcome helpers of attractors/listing.h.
#include "attractors/listing.h"

#include <algorithm>
#include <cstring>

namespace attractors {

// Sizes the BDD session before a search and puts the attractors found in order after it. Where the
// variables do not fit, the throw reaches runGuarded, which words the limit with tooManyVariables.
// finishListing comes last, since it relies on the final outcome, and sorts with listedBefore and
// smallerState.
bdds::SessionOptions searchSession(std::size_t nodes, const Settings& settings) {
  const long count = static_cast<long>(nodes);
  // Checked in long, before the casts to int below: 10 nodes need 10 + 34 = 44 variables.
  if (count + 3 * count + 4 > bdds::kMostVariables) throw bdds::TooManyVariables();
  bdds::SessionOptions options;
  options.nodeLimit = settings.nodeLimit;
  options.stop = settings.stop;
  options.variables = std::max(1, static_cast<int>(count));
  options.spareVariables = static_cast<int>(3 * count + 4);
  return options;
}

std::string tooManyVariables(std::size_t nodes) {
  return "the most variables the BDD library holds (" + std::to_string(nodes) + " nodes need " +
         std::to_string(4 * nodes + 4) + ", of at most " + std::to_string(bdds::kMostVariables) + ")";
}

bool smallerState(const State& a, const State& b) {
  const std::size_t common = std::min(a.size(), b.size());
  // The data() of an empty state may be null, which memcmp must not get even for length 0.
  const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  return order != 0 ? order < 0 : a.size() < b.size();
}

bool listedBefore(const Subspace& a, const Subspace& b) {
  const auto rank = [](signed char value) { return value == model::kFree ? 2 : value; };
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (a[k] != b[k]) return rank(a[k]) < rank(b[k]);
  return a.size() < b.size();
}

void finishListing(Result& result, bool async, std::uint64_t limit) {
  // Set before the limit below can turn Complete into Limit, so a complete search that is cut to
  // `limit` keeps its trap spaces.
  result.trapSpacesChecked = async && result.outcome == Outcome::Complete;
  std::stable_sort(result.attractors.begin(), result.attractors.end(),
                   [&](const Attractor& a, const Attractor& b) {
                     if (async && a.trapSpace != b.trapSpace) {
                       // At most one of the two is empty here, and it goes last.
                       if (a.trapSpace.empty() || b.trapSpace.empty()) return b.trapSpace.empty();
                       return listedBefore(a.trapSpace, b.trapSpace);
                     }
                     return smallerState(a.smallest, b.smallest);
                   });
  if (limit != 0 && result.attractors.size() >= limit) {
    result.attractors.resize(limit);
    if (result.outcome == Outcome::Complete) result.outcome = Outcome::Limit;
  }
  if (!result.trapSpacesChecked)
    for (Attractor& attractor : result.attractors) {
      attractor.trapSpace.clear();
      attractor.outsideMinimalTrapSpaces = false;
    }
}

}  // namespace attractors
