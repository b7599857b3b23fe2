// What `Gatekit info` tells about a model: the counts a modeller checks
// first, and whether the interaction graph has the feedback loops that
// multistability (a positive loop) and asynchronous oscillations (a negative
// loop) need. The interaction graph is the one export's model form writes:
// model node j regulates i when i's function depends on j, with the signs
// InteractionSigns decides exactly; a free input keeps its value, so it
// regulates itself positively. The command builds the AND-NOT network that
// the signs are read from and calls summarize, then a writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "digraph/loops.h"
#include "model/model.h"
#include "model/near_names.h"
#include "results/tree_log.h"

namespace summary {

struct ModelSummary {
  std::size_t nodes = 0;
  std::size_t targets = 0;
  std::vector<std::uint32_t> freeInputs;  // in node order
  struct Constant {
    std::uint32_t node;
    bool value;
  };
  std::vector<Constant> constants;  // the nodes whose function is a constant, in node order

  std::size_t edges = 0;  // the interactions, each (regulator, target) once
  std::size_t activating = 0;
  std::size_t inhibiting = 0;
  std::size_t dual = 0;

  // The target whose function has the most literals (the first of those in
  // node order); only when the model has a target.
  bool hasLargest = false;
  std::uint32_t largest = 0;
  std::uint64_t largestLiterals = 0;  // occurrences of node names in its function as written
  std::size_t largestRegulators = 0;  // the nodes it depends on

  std::size_t components = 0;  // strongly connected components, all of them
  struct Component {
    std::uint32_t size;
    std::uint32_t firstNode;  // its first node in node order
  };
  std::vector<Component> cyclicComponents;      // those with a loop, largest first (ties: node order)
  std::vector<std::uint32_t> largestComponent;  // the first of them: its nodes in node order

  digraph::LoopCount loops;
  digraph::LoopLimits limits;        // what the enumeration was given
  std::uint64_t freeInputLoops = 0;  // free inputs' self-loops, counted among the positive loops

  std::vector<model::NearName> nearTargets;
};

// The limits of the loop search for at most `loops` loops: 10000 edges looked
// at per loop asked for.
inline digraph::LoopLimits loopLimitsFor(std::uint64_t loops) {
  constexpr std::uint64_t kStepsPerLoop = 10000;
  digraph::LoopLimits limits;
  limits.loops = loops;
  limits.steps = loops > ~std::uint64_t{0} / kStepsPerLoop ? ~std::uint64_t{0} : loops * kStepsPerLoop;
  return limits;
}

// The summary of `model`, whose AND-NOT network (import's input of it, built)
// is `network`.
ModelSummary summarize(const model::BooleanModel& model, const results::AndNotNetwork& network,
                       const digraph::LoopLimits& limits);

// The summary for a reader, one "label: value" line each; long lists are cut
// after kShownNames names.
inline constexpr std::size_t kShownNames = 20;
void writeText(std::ostream& out, const ModelSummary& summary, const model::BooleanModel& model);

// The same as tab-separated lines, a key first, lists one line per element
// (the layout is in the manual page).
void writeTsv(std::ostream& out, const ModelSummary& summary, const model::BooleanModel& model);

}  // namespace summary
