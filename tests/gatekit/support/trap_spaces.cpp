// A subspace is a number in base 3, one digit per node (0 and 1 fixed, 2
// free). The function values of all 2^n states are computed once, 64 at a
// time; a subspace is a trap space when every state inside gives its fixed
// nodes their values. Minimality and maximality come from a sweep over the
// subspaces: fixing one more node gives a smaller number, freeing one a
// larger.
#include "trap_spaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "model/model.h"

namespace gatekit_testing {

namespace {

// Bit k of values[x] is f_k(x), bit k of x the value of node k.
std::vector<std::uint32_t> functionValues(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  const std::size_t states = std::size_t{1} << n;
  std::vector<std::uint32_t> values(states, 0);
  for (std::size_t base = 0; base < states; base += 64) {
    std::vector<model::StateWord> words(n, 0);
    for (std::size_t b = 0; b < 64 && base + b < states; ++b)
      for (std::size_t k = 0; k < n; ++k)
        if (((base + b) >> k) & 1) words[k] |= model::StateWord{1} << b;
    const std::vector<model::StateWord> value = model::expressionValues(model, words);
    for (std::size_t b = 0; b < 64 && base + b < states; ++b)
      for (std::size_t k = 0; k < n; ++k)
        if ((value[model.functions[k]] >> b) & 1) values[base + b] |= std::uint32_t{1} << k;
  }
  return values;
}

// Fixed nodes and their values of a subspace given as text.
void maskOf(const SpaceText& space, std::uint32_t& fixed, std::uint32_t& ones) {
  fixed = ones = 0;
  for (std::size_t k = 0; k < space.size(); ++k) {
    if (space[k] != '*') fixed |= std::uint32_t{1} << k;
    if (space[k] == '1') ones |= std::uint32_t{1} << k;
  }
}

bool trapsWith(const std::vector<std::uint32_t>& values, std::uint32_t fixed, std::uint32_t ones,
               std::size_t n) {
  const std::uint32_t free = ((std::uint32_t{1} << n) - 1) & ~fixed;
  // Every subset of the free nodes, the empty one last.
  std::uint32_t sub = free;
  while (true) {
    if ((values[ones | sub] & fixed) != ones) return false;
    if (sub == 0) return true;
    sub = (sub - 1) & free;
  }
}

int rank(char symbol, bool maximal) {
  if (maximal) return symbol == '*' ? 0 : symbol == '0' ? 1 : 2;
  return symbol == '0' ? 0 : symbol == '1' ? 1 : 2;
}

}  // namespace

bool isTrapSpace(const model::BooleanModel& model, const SpaceText& space) {
  std::uint32_t fixed, ones;
  maskOf(space, fixed, ones);
  return trapsWith(functionValues(model), fixed, ones, model.nodeCount());
}

TrapSpaces everyTrapSpace(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();
  EXPECT_LE(n, 12u);
  const std::vector<std::uint32_t> values = functionValues(model);
  std::vector<std::size_t> power(n + 1, 1);
  for (std::size_t k = 0; k < n; ++k) power[k + 1] = power[k] * 3;
  const std::size_t count = power[n];
  const std::size_t whole = count - 1;  // every digit 2
  const auto spaceOf = [&](std::size_t s) {
    SpaceText space;
    for (std::size_t k = 0; k < n; ++k) space += "01*"[(s / power[k]) % 3];
    return space;
  };

  std::vector<char> trap(count, 0);
  TrapSpaces found;
  for (std::size_t s = 0; s < count; ++s) {
    std::uint32_t fixed = 0, ones = 0;
    for (std::size_t k = 0, rest = s; k < n; ++k, rest /= 3) {
      if (rest % 3 != 2) fixed |= std::uint32_t{1} << k;
      if (rest % 3 == 1) ones |= std::uint32_t{1} << k;
    }
    trap[s] = trapsWith(values, fixed, ones, n) ? 1 : 0;
    if (trap[s]) found.all.push_back(spaceOf(s));
  }
  // reach: a trap space lies inside. Fixing a free digit lowers the number.
  std::vector<char> reach(count, 0);
  for (std::size_t s = 0; s < count; ++s) {
    bool inner = false;
    for (std::size_t k = 0; k < n; ++k)
      if ((s / power[k]) % 3 == 2) inner = inner || reach[s - 2 * power[k]] || reach[s - power[k]];
    reach[s] = trap[s] || inner;
    if (trap[s] && !inner) found.minimal.push_back(spaceOf(s));
  }
  // reach: the subspace lies inside a trap space other than the whole
  // space. Freeing a fixed digit raises the number.
  reach.assign(count, 0);
  for (std::size_t s = count; s-- > 0;) {
    bool outer = false;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t digit = (s / power[k]) % 3;
      if (digit != 2) outer = outer || reach[s + (2 - digit) * power[k]];
    }
    const bool counts = trap[s] && s != whole;
    reach[s] = counts || outer;
    if (counts && !outer) found.maximal.push_back(spaceOf(s));
  }
  for (std::vector<SpaceText>* list : {&found.all, &found.minimal, &found.maximal})
    std::sort(list->begin(), list->end());
  return found;
}

std::vector<SpaceText> bruteForceTrapSpaces(const model::BooleanModel& model, bool maximal) {
  const TrapSpaces found = everyTrapSpace(model);
  std::vector<SpaceText> spaces = maximal ? found.maximal : found.minimal;
  std::sort(spaces.begin(), spaces.end(), [maximal](const SpaceText& a, const SpaceText& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [maximal](char x, char y) {
      return rank(x, maximal) < rank(y, maximal);
    });
  });
  return spaces;
}

bool inside(std::uint32_t state, const SpaceText& space) {
  for (std::size_t k = 0; k < space.size(); ++k)
    if (space[k] != '*' && (space[k] == '1') != (((state >> k) & 1) != 0)) return false;
  return true;
}

}  // namespace gatekit_testing
