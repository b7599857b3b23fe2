// Asynchronous reachability on BDD state sets by saturation, over the free
// nodes of a subspace: the states one flip leads to or from, repeated to a
// fixed point. The leaf search and the trap-space-first search of
// findAttractors and the reach from one state (attractors/reach.cpp) all
// take their forward and backward sets from here. Only files of attractors/
// include it.
#pragma once

#include <bdd.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "runtime/stop.h"

namespace attractors {

class Saturation {
 public:
  // `free` are the variables that may flip, increasing; `functions[v]` is
  // variable v's function, with the fixed ones put in. The sets handed in
  // and out leave every other variable out.
  Saturation(std::vector<int> free, const std::vector<bdd>& functions, const runtime::StopFlag* stop);

  // Asked after every round of flips with the states found so far: true
  // ends the search at once, with those.
  using Enough = std::function<bool(const bdd&)>;

  // The states that `from` reaches.
  bdd forward(const bdd& from) const;
  // The states of `within` that `from` reaches along paths inside `within`,
  // or fewer where `enough` ended the search.
  bdd forward(const bdd& from, const bdd& within, const Enough& enough) const;
  // The states of `within` that reach `from` along paths inside `within`.
  bdd backward(const bdd& from, const bdd& within) const;
  // The same, or fewer where `enough` ended the search.
  bdd backward(const bdd& from, const bdd& within, const Enough& enough) const;

  const std::vector<int>& free() const { return free_; }

 private:
  // The states that one flip of the free variable at `k` leads from, or to.
  bdd flipped(const bdd& set, std::size_t k) const;
  template <class Step>
  bdd saturate(bdd reached, const Step& step, const Enough* enough) const;

  std::vector<int> free_;
  std::vector<bdd> canFlip_;  // per free variable: the states where it disagrees with its function
  const runtime::StopFlag* stop_;
};

}  // namespace attractors
