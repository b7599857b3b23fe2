// The summary in three passes: the counts over the model's nodes and
// expressions, the signed interaction graph from InteractionSigns (one call
// per node, in node order), then its components and loops (digraph/).
#include "summary/model_summary.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

#include "digraph/components.h"
#include "export/interaction_signs.h"

namespace summary {

namespace {

// The literals of every expression, as written (operands are counted each
// time they are used), in one sweep in id order; saturated, not wrapped.
std::vector<std::uint64_t> literalCounts(const model::BooleanModel& model) {
  // The top value doubles as the saturation mark: a count that reaches it means "this many or
  // more".
  constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
  // Everything starts at 0, and expressions that fall to the default case below, such as
  // constants, keep that 0.
  std::vector<std::uint64_t> count(model.exprs.size(), 0);
  // A single ascending sweep is enough only because operands have smaller ids than the expressions
  // that use them; an operand with a larger id would still read as 0 here.
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    const model::ExprNode& expr = model.exprs[id];
    switch (expr.op) {
      case model::ExprOp::Var:
        count[id] = 1;
        break;
      case model::ExprOp::Not:
        // For a Not, `first` is the operand's expression id itself; for And and Or it is an offset
        // into model.operands.
        count[id] = count[expr.first];
        break;
      case model::ExprOp::And:
      case model::ExprOp::Or:
        for (std::uint32_t k = 0; k < expr.count; ++k) {
          // For x1 & (x2 | x1) the Or gets 1 + 1 = 2 and the And 1 + 2 = 3, so the repeated x1
          // counts twice.
          const std::uint64_t operand = count[model.operands[expr.first + k]];
          // The room left is compared before adding, since the sum itself would wrap. Overflow
          // needs no huge model: an And that uses one shared operand twice doubles the count, and
          // 64 such levels over one variable already exceed 64 bits.
          count[id] = operand > kMost - count[id] ? kMost : count[id] + operand;
        }
        break;
      default:
        break;
    }
  }
  return count;
}

}  // namespace

// Node numbers of `model` are passed straight to the signs read from `network`, so both must
// describe the same nodes in the same numbering. The limits are kept in the summary because
// writeText quotes the step limit when the search stops early.
ModelSummary summarize(const model::BooleanModel& model, const results::AndNotNetwork& network,
                       const digraph::LoopLimits& limits) {
  ModelSummary summary;
  const std::size_t n = model.nodeCount();
  summary.nodes = n;
  summary.targets = model.targetCount;
  summary.limits = limits;
  // Targets take the numbers below targetCount and free inputs the rest, so this range is the
  // whole list, already in node order.
  for (std::uint32_t node = model.targetCount; node < n; ++node) summary.freeInputs.push_back(node);
  // A free input that --fix holds has a constant function too, and is listed
  // with the others.
  for (std::uint32_t node = 0; node < n; ++node) {
    // Only the two reserved constant ids are recognised, by comparison; the function is not
    // evaluated here.
    const std::uint32_t f = model.functions[node];
    if (f == model::kFalseExpr || f == model::kTrueExpr)
      summary.constants.push_back({node, f == model::kTrueExpr});
  }
  // Indexed by expression id, not by node: look a node up through model.functions.
  const std::vector<std::uint64_t> literals = literalCounts(model);

  // The interaction graph, edges from regulator to target: gathered per
  // target, then turned around into rows per regulator.
  exporting::InteractionSigns signs(network);
  std::vector<std::uint32_t> regulatorOf, targetOf;
  std::vector<std::uint8_t> signOf;
  for (std::uint32_t node = 0; node < n; ++node) {
    const std::vector<exporting::Regulator>& regulators = signs.of(node);
    for (const exporting::Regulator& regulator : regulators) {
      regulatorOf.push_back(regulator.node);
      targetOf.push_back(node);
      signOf.push_back(regulator.signs);
      // The signs are compared whole instead of bit by bit, so a dual edge adds to `dual` alone
      // and not to the other two counts as well.
      summary.activating += regulator.signs == exporting::kActivates ? 1 : 0;
      summary.inhibiting += regulator.signs == exporting::kInhibits ? 1 : 0;
      summary.dual += regulator.signs == exporting::kDual ? 1 : 0;
      // Skips the rest of the inner loop body only; the edge has already been recorded and
      // counted.
      if (!model.isFreeInput(node)) continue;
      summary.freeInputLoops += regulator.node == node && regulator.signs != exporting::kInhibits ? 1 : 0;
    }
    // The strict comparison keeps the earliest target on a tie: literal counts 3, 5, 5 choose the
    // second target. hasLargest lets the first target in even when its function has no literals,
    // which a comparison with the initial 0 would refuse.
    if (node < model.targetCount &&
        (!summary.hasLargest || literals[model.functions[node]] > summary.largestLiterals)) {
      summary.hasLargest = true;
      summary.largest = node;
      summary.largestLiterals = literals[model.functions[node]];
      summary.largestRegulators = regulators.size();
    }
  }
  summary.edges = regulatorOf.size();
  digraph::Digraph graph;
  // Row v of the graph is heads[first[v]] up to heads[first[v + 1]], hence n + 1 entries. Counting
  // each regulator one place to the right makes the running sum give row starts: with three nodes
  // and regulators 0, 2, 0 the counts 0, 2, 0, 1 become 0, 2, 2, 3, and node 1 has an empty row.
  graph.first.assign(n + 1, 0);
  for (const std::uint32_t regulator : regulatorOf) ++graph.first[regulator + 1];
  for (std::size_t v = 0; v < n; ++v) graph.first[v + 1] += graph.first[v];
  graph.heads.resize(regulatorOf.size());
  std::vector<std::uint8_t> edgeSigns(regulatorOf.size());
  {
    // Exporting's sign bits are the digraph's: activates is positive.
    std::vector<std::uint32_t> next(graph.first.begin(), graph.first.end() - 1);
    // `next` is a copy of the row starts that advances as slots are filled, so graph.first stays
    // intact. The edges were gathered by ascending target, so the heads within each row come out
    // ascending too.
    for (std::size_t e = 0; e < regulatorOf.size(); ++e) {
      const std::uint32_t slot = next[regulatorOf[e]]++;
      graph.heads[slot] = targetOf[e];
      // Written to the same slot as the head: countLoops receives the two arrays side by side, and
      // a sign out of step would belong to another edge.
      edgeSigns[slot] = signOf[e];
    }
  }
  // The sign bytes are copied without translation, so a change of either enumeration must stop the
  // build here.
  static_assert(int{exporting::kActivates} == int{digraph::kPositiveEdge} &&
                int{exporting::kInhibits} == int{digraph::kNegativeEdge});

  const digraph::Components components = digraph::stronglyConnectedComponents(graph);
  summary.components = components.count();
  for (std::uint32_t c = 0; c < components.count(); ++c)
    if (components.cyclic[c])
      summary.cyclicComponents.push_back(
          {static_cast<std::uint32_t>(components.size(c)), components.members[components.first[c]]});
  // First nodes differ between components, so no two entries compare equal and the order is fully
  // determined even though std::sort is not stable.
  std::sort(summary.cyclicComponents.begin(), summary.cyclicComponents.end(),
            [](const ModelSummary::Component& a, const ModelSummary::Component& b) {
              return a.size != b.size ? a.size > b.size : a.firstNode < b.firstNode;
            });
  if (!summary.cyclicComponents.empty()) {
    // Sorting dropped the component numbers, so the number is found again through the component's
    // first node.
    const std::uint32_t c = components.of[summary.cyclicComponents.front().firstNode];
    summary.largestComponent.assign(components.members.begin() + components.first[c],
                                    components.members.begin() + components.first[c + 1]);
  }
  // edgeSigns must still be parallel to graph.heads here; reordering one means reordering the
  // other.
  summary.loops = digraph::countLoops(graph, edgeSigns, components, limits);
  summary.nearTargets = model::freeInputsNearTargets(model);
  return summary;
}

namespace {

// "a, b, c" of the nodes' names, cut after kShownNames: "a, b, ... and 12 more".
template <typename Name>
std::string nameList(std::size_t count, const Name& nameAt) {
  std::string text;
  const std::size_t shown = std::min(count, kShownNames);
  // nameAt has to return a std::string, because the separator on its left is a plain character
  // pointer.
  for (std::size_t k = 0; k < shown; ++k) text += (k == 0 ? "" : ", ") + nameAt(k);
  // With 23 names, 20 are written and the text ends in " and 3 more".
  if (count > shown) text += " and " + std::to_string(count - shown) + " more";
  return text;
}

// Zero takes the plural, as in "0 targets".
std::string counted(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// An incomplete search that did not stop at the loop limit is reported as stopped by the step
// limit.
const char* whereStopped(const ModelSummary& summary) {
  if (summary.loops.complete) return "complete";
  return summary.loops.stoppedAtLoops ? "stopped_at_loops" : "stopped_at_steps";
}

const char* yesNo(digraph::Existence existence) {
  switch (existence) {
    case digraph::Existence::Yes:
      return "yes";
    case digraph::Existence::No:
      return "no";
    case digraph::Existence::Unknown:
      break;
  }
  return "unknown";
}

// "3 positive", "at least 3 positive", or "no positive one found": what the
// enumeration found, and at least one where the exact test shows one.
std::string loopsOfSign(std::uint64_t found, digraph::Existence exists, bool complete, const char* sign) {
  // A count is exact when the search finished, and also when no loop of the sign exists, however
  // early the search stopped.
  if (complete || exists == digraph::Existence::No) return std::to_string(found) + " " + sign;
  if (exists == digraph::Existence::Unknown) return std::string("no ") + sign + " one found";
  // The search may stop before meeting a loop that the existence test has proved: found = 0 with
  // Yes gives "at least 1".
  return "at least " + std::to_string(std::max<std::uint64_t>(found, 1)) + " " + sign;
}

}  // namespace

void writeText(std::ostream& out, const ModelSummary& summary, const model::BooleanModel& model) {
  const auto& names = model.names;
  out << "nodes: " << summary.nodes << " (" << counted(summary.targets, "target", "targets") << ", "
      << counted(summary.freeInputs.size(), "free input", "free inputs") << ")\n";
  // The explicit std::string gives both branches of the conditional the same type.
  out << "free inputs: "
      << (summary.freeInputs.empty() ? std::string("none")
                                     : nameList(summary.freeInputs.size(),
                                                [&](std::size_t k) { return names[summary.freeInputs[k]]; }))
      << '\n';
  out << "constants: ";
  if (summary.constants.empty())
    out << "none\n";
  else
    out << summary.constants.size() << " (" << nameList(summary.constants.size(), [&](std::size_t k) {
      const ModelSummary::Constant& constant = summary.constants[k];
      return names[constant.node] + (constant.value ? "=1" : "=0");
    }) << ")\n";
  out << "edges: " << summary.edges << " (" << summary.activating << " activating, " << summary.inhibiting
      << " inhibiting, " << summary.dual << " dual)\n";
  if (summary.hasLargest)
    out << "largest function: " << names[summary.largest] << " ("
        << counted(summary.largestLiterals, "literal", "literals") << ", "
        << counted(summary.largestRegulators, "regulator", "regulators") << ")\n";

  const auto& cyclic = summary.cyclicComponents;
  out << "strongly connected components: " << summary.components << ", " << cyclic.size() << " with a loop";
  if (!cyclic.empty()) {
    out << (cyclic.size() == 1 ? " (size " : " (sizes ");
    // Sizes have their own cut of ten, separate from kShownNames; the largest come first, so the
    // cut drops the smallest.
    const std::size_t shown = std::min<std::size_t>(cyclic.size(), 10);
    for (std::size_t k = 0; k < shown; ++k) out << (k == 0 ? "" : ", ") << cyclic[k].size;
    out << (cyclic.size() > shown ? ", ...)" : ")");
  }
  out << '\n';
  // Empty exactly when no component has a loop, and then the line is left out.
  if (!summary.largestComponent.empty())
    out << "largest component: " << nameList(summary.largestComponent.size(), [&](std::size_t k) {
      return names[summary.largestComponent[k]];
    }) << '\n';

  const digraph::LoopCount& loops = summary.loops;
  out << "feedback loops: " << loopsOfSign(loops.positive, loops.positiveExists, loops.complete, "positive")
      << ", " << loopsOfSign(loops.negative, loops.negativeExists, loops.complete, "negative");
  if (loops.complete)
    out << " (all of them)";
  else if (loops.stoppedAtLoops)
    out << " (the search stopped at " << counted(loops.loops, "loop", "loops") << ")";
  else
    out << " (the search stopped after " << summary.limits.steps << " steps)";
  // This number comes from the self edges counted in summarize, not from the loop search, so the
  // search limits do not affect it.
  if (summary.freeInputLoops > 0)
    out << "; " << summary.freeInputLoops
        << (summary.freeInputLoops == 1 ? " of the positive ones is a free input, which keeps its value"
                                        : " of the positive ones are free inputs, which keep their value");
  out << '\n';
  // Decided by the existence result and not by the number of loops found, so a search stopped
  // early can still give a definite answer.
  switch (loops.positiveExists) {
    case digraph::Existence::Yes:
      out << "multistability: possible (a positive loop)\n";
      break;
    case digraph::Existence::No:
      out << "multistability: impossible (no positive loop: at most one steady state, and one attractor "
             "under async update)\n";
      break;
    case digraph::Existence::Unknown:
      out << "multistability: not decided (no positive loop found before the search stopped)\n";
      break;
  }
  if (loops.negativeExists == digraph::Existence::Yes)
    out << "oscillation: possible (a negative loop)\n";
  else
    out << "oscillation: none under async update (no negative loop: every asynchronous attractor is a "
           "steady state)\n";
  for (const model::NearName& near : summary.nearTargets)
    out << "free input " << names[near.input] << ": did you mean " << names[near.target] << "?\n";
}

// Lists are written in full here, without the cuts of writeText. A plural key carries a count and
// the singular key repeats once per element, so an empty list leaves just its count of 0.
void writeTsv(std::ostream& out, const ModelSummary& summary, const model::BooleanModel& model) {
  const auto& names = model.names;
  out << "nodes\t" << summary.nodes << "\ntargets\t" << summary.targets << "\nfree_inputs\t"
      << summary.freeInputs.size() << '\n';
  for (const std::uint32_t node : summary.freeInputs) out << "free_input\t" << names[node] << '\n';
  out << "constants\t" << summary.constants.size() << '\n';
  for (const ModelSummary::Constant& constant : summary.constants)
    out << "constant\t" << names[constant.node] << '\t' << (constant.value ? 1 : 0) << '\n';
  out << "edges\t" << summary.edges << "\nactivating\t" << summary.activating << "\ninhibiting\t"
      << summary.inhibiting << "\ndual\t" << summary.dual << '\n';
  // Without a target the key is absent altogether, so a reader of the output cannot rely on it.
  if (summary.hasLargest)
    out << "largest_function\t" << names[summary.largest] << '\t' << summary.largestLiterals << '\t'
        << summary.largestRegulators << '\n';
  out << "components\t" << summary.components << "\ncyclic_components\t" << summary.cyclicComponents.size()
      << '\n';
  for (const ModelSummary::Component& component : summary.cyclicComponents)
    out << "cyclic_component\t" << component.size << '\t' << names[component.firstNode] << '\n';
  for (const std::uint32_t node : summary.largestComponent)
    out << "largest_component\t" << names[node] << '\n';
  const digraph::LoopCount& loops = summary.loops;
  // The second field of "loops" tells whether the counts are final. "positive_loops" is the number
  // found while "positive_loop" is the existence answer, so a stopped search can give 0 for the
  // first and yes for the second; the negative pair works alike.
  out << "loops\t" << loops.loops << '\t' << whereStopped(summary) << "\npositive_loops\t" << loops.positive
      << "\nnegative_loops\t" << loops.negative << "\nfree_input_loops\t" << summary.freeInputLoops
      << "\npositive_loop\t" << yesNo(loops.positiveExists) << "\nnegative_loop\t"
      << yesNo(loops.negativeExists) << '\n';
  for (const model::NearName& near : summary.nearTargets)
    out << "near_target\t" << names[near.input] << '\t' << names[near.target] << '\n';
}

}  // namespace summary
