// Saturation (attractors/saturation.h): the flips of the last variables are
// taken to a fixed point first, then one variable more at a time, so that
// the sets between stay close to the structure of the final one.
#include "attractors/saturation.h"

#include <utility>

namespace attractors {

// Grows a set of states by single flips until none adds a state. The constructor works out where
// each free variable may flip, the public searches wrap that in a one-flip step, and saturate
// repeats it. The index k is a position in free_, not a variable number.
Saturation::Saturation(std::vector<int> free, const std::vector<bdd>& functions,
                       const runtime::StopFlag* stop)
    : free_(std::move(free)), stop_(stop) {
  canFlip_.reserve(free_.size());
  for (const int var : free_)
    canFlip_.push_back(bdd_apply(bdd_ithvar(var), functions[static_cast<std::size_t>(var)], bddop_xor));
}

bdd Saturation::flipped(const bdd& set, std::size_t k) const {
  const int var = free_[k];
  // Swaps the two halves of the set at var: {01} flipped at the second variable is {00}.
  return bdd_ite(bdd_ithvar(var), bdd_restrict(set, bdd_nithvar(var)), bdd_restrict(set, bdd_ithvar(var)));
}

template <class Step>
bdd Saturation::saturate(bdd reached, const Step& step, const std::function<bool(const bdd&)>* enough) const {
  // Three free variables go 2, then 1 to 2, then 0 to 2: the last pass covers all, so its fixed
  // point is the full one.
  for (std::size_t low = free_.size(); low-- > 0;)
    for (bool grew = true; grew;) {
      runtime::pollStop(stop_);
      grew = false;
      for (std::size_t k = low; k < free_.size(); ++k) {
        const bdd more = step(reached, k);
        if ((more & !reached) == bddfalse) continue;
        reached |= more;
        grew = true;
      }
      // Not asked about a starting set that never grows, so the caller tests the result itself.
      if (grew && enough != nullptr && (*enough)(reached)) return reached;
    }
  return reached;
}

bdd Saturation::forward(const bdd& from) const {
  return saturate(
      from, [&](const bdd& set, std::size_t k) { return flipped(set & canFlip_[k], k); }, nullptr);
}

bdd Saturation::forward(const bdd& from, const bdd& within, const Enough& enough) const {
  return saturate(
      from, [&](const bdd& set, std::size_t k) { return flipped(set & canFlip_[k], k) & within; }, &enough);
}

bdd Saturation::backward(const bdd& from, const bdd& within) const {
  // Backwards the mask comes after the flip, since the earlier state is the one that must be able
  // to flip.
  return saturate(
      from, [&](const bdd& set, std::size_t k) { return canFlip_[k] & flipped(set, k) & within; }, nullptr);
}

bdd Saturation::backward(const bdd& from, const bdd& within, const Enough& enough) const {
  return saturate(
      from, [&](const bdd& set, std::size_t k) { return canFlip_[k] & flipped(set, k) & within; }, &enough);
}

}  // namespace attractors
