// `Gatekit info` on a hand-made model, word for word in both forms; the
// summary of seeded random networks against a reference that decides every
// interaction's sign from all states of the model's own expressions and
// counts components and loops by brute force (tests/gatekit/digraph); and
// the command lines that info refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "command_run.h"  // tests/gatekit/support
#include "gatekit/commands.h"
#include "gatekit/network_step.h"
#include "models.h"  // tests/gatekit/support
#include "summary/model_summary.h"
#include "tests/gatekit/digraph/brute_force.h"

namespace {

std::string fixture(const std::string& name) { return std::string(SUMMARY_FIXTURES) + "/" + name; }

using gatekit_testing::readFile;

using InfoRun = gatekit_testing::CommandRun;
InfoRun info(const gatekit::Arguments& args) { return gatekit_testing::runCommand(gatekit::runInfo, args); }

// The same fixture model is written in each form and compared byte for byte with a stored file, so
// a change in wording, spacing or row order needs both expected files updated.
TEST(InfoCommand, WritesTheSummaryOfAHandMadeModel) {
  // Cdc25x is a misspelt Cdc25; Switch reads Cdk and Cyc dually; Off is 0.
  const std::string model = fixture("cycle.bnet");
  for (const auto& [format, expected] :
       {std::pair{"text", "cycle.info"}, std::pair{"tsv", "cycle.info.tsv"}}) {
    SCOPED_TRACE(format);
    const InfoRun run = info({model, "--format", format});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, readFile(fixture(expected)));
  }
  // The text form is the default.
  EXPECT_EQ(info({model}).out, readFile(fixture("cycle.info")));
}

// The lines of `text` that begin with `key`.
std::string linesOf(const std::string& text, const std::string& key) {
  // The key is matched at the start of a line only, so a short key takes every line it prefixes:
  // "constant" returns both the "constants" count and the "constant" rows, while "loops" leaves
  // out "positive_loops". Matches keep their order in the text.
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) found += line + "\n";
  return found;
}

TEST(InfoCommand, HoldsFixedNodesAndStopsCountingLoops) {
  const std::string model = fixture("cycle.bnet");
  // Cdk held: a constant, no longer regulated, and the loops through it gone.
  const InfoRun fixed = info({model, "--fix", "Cdk=1"});
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  // The expected text follows the order of the linesOf calls joined here, not the order in which
  // the summary prints these lines.
  EXPECT_EQ(
      linesOf(fixed.out, "constants:") + linesOf(fixed.out, "strongly") + linesOf(fixed.out, "feedback"),
      "constants: 2 (Cdk=1, Off=0)\n"
      "strongly connected components: 7, 3 with a loop (sizes 2, 1, 1)\n"
      "feedback loops: 4 positive, 1 negative (all of them); 2 of the positive ones are free inputs, "
      "which keep their value\n");
  // A free input held is a constant as well (listed in node order, after the
  // targets), and its self-loop is gone.
  const InfoRun input = info({model, "--fix", "Growth=0", "--format", "tsv"});
  ASSERT_EQ(input.status, 0) << input.err;
  // The prefix "free_input" also collects the "free_inputs" count and the "free_input_loops" row,
  // so one call checks all three kinds.
  EXPECT_EQ(linesOf(input.out, "free_input") + linesOf(input.out, "constant"),
            "free_inputs\t2\nfree_input\tGrowth\nfree_input\tCdc25x\nfree_input_loops\t1\n"
            "constants\t2\nconstant\tOff\t0\nconstant\tGrowth\t0\n");
  // Three self-loops reach the limit at once: the longer loops are not
  // searched, the negative one is still known to exist.
  const InfoRun capped = info({model, "--max-loops", "3"});
  ASSERT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(linesOf(capped.out, "feedback") + linesOf(capped.out, "multi") + linesOf(capped.out, "osc"),
            "feedback loops: at least 3 positive, at least 1 negative (the search stopped at 3 loops); 2 of "
            "the positive ones are free inputs, which keep their value\n"
            "multistability: possible (a positive loop)\n"
            "oscillation: possible (a negative loop)\n");
  const InfoRun cappedTsv = info({model, "--max-loops=3", "--format=tsv"});
  // Again prefixes: "positive_loop" picks up the count and the yes/no row. The two can differ once
  // the search stops, as for the negative loops here: the count is 0, yet one is known to exist.
  EXPECT_EQ(linesOf(cappedTsv.out, "loops") + linesOf(cappedTsv.out, "positive_loop") +
                linesOf(cappedTsv.out, "negative_loop"),
            "loops\t3\tstopped_at_loops\npositive_loops\t3\npositive_loop\tyes\nnegative_loops\t0\n"
            "negative_loop\tyes\n");
}

TEST(InfoCommand, SaysWhatNoLoopRulesOut) {
  // A chain with no way back: c is constant 1, c activates b and b inhibits a. That gives two
  // edges, and three components of one node each, none with a loop. Functions a and b are equally
  // large, and the expected line names a, the first.
  const std::string path =
      gatekit_testing::writeFileIn(SUMMARY_WORK_DIR, "info_chain.bnet", "a, !b\nb, c\nc, 1\n");
  const InfoRun run = info({path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "nodes: 3 (3 targets, 0 free inputs)\n"
      "free inputs: none\n"
      "constants: 1 (c=1)\n"
      "edges: 2 (1 activating, 1 inhibiting, 0 dual)\n"
      "largest function: a (1 literal, 1 regulator)\n"
      "strongly connected components: 3, 0 with a loop\n"
      "feedback loops: 0 positive, 0 negative (all of them)\n"
      "multistability: impossible (no positive loop: at most one steady state, and one attractor under "
      "async update)\n"
      "oscillation: none under async update (no negative loop: every asynchronous attractor is a steady "
      "state)\n");
}

TEST(InfoCommand, RefusesWrongCommandLines) {
  const std::string model = fixture("cycle.bnet");
  struct Case {
    gatekit::Arguments args;
    int status;
    std::string err;
  };
  // Status 2 answers a wrong command line, and 3 a model file that cannot be opened. The last case
  // therefore needs a name with a known extension that does not exist in the working directory.
  const Case cases[] = {
      {{model, "--format", "json"}, 2, "Gatekit info: unknown format 'json' (choose text or tsv)\n"},
      {{model, "--fix", "Nope=1"}, 2, "Gatekit info: --fix names 'Nope', which is no node of the model\n"},
      {{model, "--fix", "Cdk"}, 2, "Gatekit info: --fix takes NAME=0 or NAME=1, not 'Cdk'\n"},
      {{model, "--max-loops", "0"}, 2, "Gatekit info: --max-loops takes a positive whole number, not '0'\n"},
      {{model, "--update", "sync"}, 2, "Gatekit info: unknown option '--update'\n"},
      {{}, 2, "Gatekit info: expects exactly one MODEL file\n"},
      {{model + ".txt"},
       2,
       "Gatekit info: cannot tell the format of '" + model +
           ".txt' from its extension (.bnet, .booleannet, .boolnet, .sbml, .xml): give --from\n"},
      {{"absent.bnet"}, 3, "Gatekit info: cannot open 'absent.bnet': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const InfoRun run = info(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    // A refused command must leave its output empty, not half written.
    EXPECT_EQ(run.out, "");
  }
}

// The reference: the signs from every state, through the model's own
// expressions, then the graph's components and loops by brute force.
struct Expected {
  // The counts start at zero because the reference only increments them. Components include single
  // nodes without a loop; cyclic counts just those that contain one.
  std::size_t edges = 0, activating = 0, inhibiting = 0, dual = 0, components = 0, cyclic = 0;
  digraph_testing::CycleCount loops;
};

Expected reference(const model::BooleanModel& model) {
  const std::size_t n = model.nodeCount();  // at most 6: the 64 states in one word
  std::vector<model::StateWord> state(n);
  // Bit b of state[k] is the value of node k in state b, so one evaluation covers all states. For
  // example, state[0] has its odd bits set, and state[1] has bits 2, 3, 6, 7 and so on. With fewer
  // than six nodes the higher bits repeat the first 2^n states.
  for (std::size_t k = 0; k < n; ++k)
    for (std::uint32_t b = 0; b < 64; ++b) state[k] |= static_cast<model::StateWord>((b >> k) & 1) << b;
  const std::vector<model::StateWord> values = model::expressionValues(model, state);
  digraph_testing::SignedGraph g;
  std::vector<std::vector<std::pair<std::uint32_t, std::uint8_t>>> out(n);
  Expected expected;
  for (std::uint32_t i = 0; i < n; ++i) {
    const model::StateWord f = values[model.functions[i]];
    for (std::uint32_t j = 0; j < n; ++j) {
      bool up = false, down = false;
      // Each state with node j at 0 is paired with the same state with j at 1. For f = A xor B and
      // j = 0, the pair 0, 1 goes from 0 to 1 and the pair 2, 3 from 1 to 0, so both flags are set
      // and the edge is dual.
      for (std::uint32_t b = 0; b < (1u << n); ++b) {
        if ((b >> j) & 1) continue;
        const bool low = (f >> b) & 1, high = (f >> (b | 1u << j)) & 1;
        up = up || (!low && high);
        down = down || (low && !high);
      }
      // A node that the expression mentions but that never changes its value, as B in B | !B,
      // gives no edge.
      if (!up && !down) continue;
      const std::uint8_t sign = up && down ? digraph::kDualEdge
                                : up       ? digraph::kPositiveEdge
                                           : digraph::kNegativeEdge;
      // Edges are found target by target but stored under their source j, because the graph is
      // built from each vertex's outgoing heads.
      out[j].push_back({i, sign});
      ++expected.edges;
      expected.activating += sign == digraph::kPositiveEdge;
      expected.inhibiting += sign == digraph::kNegativeEdge;
      expected.dual += sign == digraph::kDualEdge;
    }
  }
  // Vertices are added in node order, and signs are appended in the same order as the heads, so
  // the signs stay parallel to the edges. Reordering one without the other would give loops the
  // wrong sign.
  for (std::uint32_t j = 0; j < n; ++j) {
    std::vector<std::uint32_t> heads;
    for (const auto& [head, sign] : out[j]) {
      heads.push_back(head);
      g.signs.push_back(sign);
    }
    g.graph.addVertex(heads.begin(), heads.end());
  }
  const auto reach = digraph_testing::closure(g.graph);
  // A component is counted at its smallest vertex.
  for (std::uint32_t u = 0; u < n; ++u) {
    // Two nodes share a component when each reaches the other. With a loop between 0 and 2 and
    // node 1 alone, node 2 is skipped because of 0, which leaves two components, one of them
    // cyclic.
    bool smallest = true;
    for (std::uint32_t v = 0; v < u; ++v) smallest = smallest && !(reach[u][v] && reach[v][u]);
    expected.components += smallest;
    expected.cyclic += smallest && reach[u][u];
  }
  expected.loops = digraph_testing::allCycles(g);
  return expected;
}

TEST(Summary, AgreesWithTheStatesOnRandomNetworks) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const std::string text = gatekit_testing::randomNetwork(1 + seed % 6, seed);
    const model::BooleanModel model = gatekit_testing::modelFromText(text);
    // The reference has one bit per state in a 64-bit word, so a seventh node would make it shift
    // past the end.
    if (model.nodeCount() > 6) continue;
    SCOPED_TRACE(text);
    results::AndNotNetwork network;
    std::ostringstream err;
    // Summarize reads the network as well as the model, so a failed build ends the test here.
    ASSERT_EQ(gatekit::buildNetwork(model, network, err), 0) << err.str();
    const summary::ModelSummary summary = summary::summarize(model, network, {});
    const Expected expected = reference(model);
    EXPECT_EQ(summary.edges, expected.edges);
    EXPECT_EQ(summary.activating, expected.activating);
    EXPECT_EQ(summary.inhibiting, expected.inhibiting);
    EXPECT_EQ(summary.dual, expected.dual);
    EXPECT_EQ(summary.components, expected.components);
    EXPECT_EQ(summary.cyclicComponents.size(), expected.cyclic);
    // Loop counts from a search that stopped early are only lower bounds, so they are compared
    // with the brute-force counts only once the search is known to be complete.
    ASSERT_TRUE(summary.loops.complete);
    EXPECT_EQ(summary.loops.loops, expected.loops.all);
    EXPECT_EQ(summary.loops.positive, expected.loops.positive);
    EXPECT_EQ(summary.loops.negative, expected.loops.negative);
    EXPECT_EQ(summary.freeInputs.size(), model.nodeCount() - model.targetCount);
  }
}

}  // namespace
