// Two names are one edit apart exactly when they differ and deleting one
// character from the longer one (from each one, for a replacement) gives
// the same text: so every candidate pair meets in a table of the free inputs
// and their deletions, and is then checked.
#include "model/near_names.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace model {

namespace {

bool oneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1 || a == b) return false;
  std::size_t front = 0;
  while (front < a.size() && a[front] == b[front]) ++front;
  // The rest after the first difference: equal after skipping one character
  // of the longer name, or of both for a replacement.
  // Names of one character are no replacements of each other: x is no typo
  // of y.
  if (a.size() == b.size()) return a.size() > 1 && a.substr(front + 1) == b.substr(front + 1);
  return a.substr(front) == b.substr(front + 1);
}

}  // namespace

std::vector<NearName> freeInputsNearTargets(const BooleanModel& model) {
  std::vector<NearName> found;
  const std::size_t nodes = model.nodeCount();
  if (model.targetCount == nodes) return found;
  // Each free input's name and its deletions -> the free inputs that give it.
  std::unordered_map<std::string, std::vector<std::uint32_t>> variants;
  std::string variant;
  const auto eachVariant = [&variant](const std::string& name, auto&& use) {
    use(name);
    for (std::size_t i = 0; i < name.size(); ++i) {
      variant.assign(name).erase(i, 1);
      use(variant);
    }
  };
  for (std::size_t node = model.targetCount; node < nodes; ++node)
    eachVariant(model.names[node], [&](const std::string& text) {
      std::vector<std::uint32_t>& inputs = variants[text];
      if (inputs.empty() || inputs.back() != node) inputs.push_back(static_cast<std::uint32_t>(node));
    });
  std::vector<std::uint32_t> nearest(nodes, 0);  // free input -> its target + 1; 0 for none yet
  for (std::uint32_t target = 0; target < model.targetCount; ++target) {
    const std::string& name = model.names[target];
    eachVariant(name, [&](const std::string& text) {
      const auto at = variants.find(text);
      if (at == variants.end()) return;
      for (const std::uint32_t input : at->second)
        if (nearest[input] == 0 && oneEditApart(model.names[input], name)) nearest[input] = target + 1;
    });
  }
  for (std::size_t node = model.targetCount; node < nodes; ++node)
    if (nearest[node] != 0) found.push_back({static_cast<std::uint32_t>(node), nearest[node] - 1});
  return found;
}

}  // namespace model
