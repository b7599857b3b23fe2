// `Gatekit stg` and its state graph. On seeded random networks of up to 10
// nodes, some held by --fix, every edge is checked against the model's
// functions evaluated by the tests' own simulator, and the attractors
// against the tests' search of the whole state graph and against what
// `Gatekit attractors` lists, in the same order; the DOT's clusters hold
// exactly those states. The corpus models of up to 12 nodes against the
// reference; a hand-made model against its whole DOT; the refusals with
// their messages and statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "attractor_runs.h"  // tests/gatekit/attractors
#include "corpus_models.h"   // tests/corpus
#include "gatekit/commands.h"
#include "simulation.h"  // tests/gatekit/support
#include "stg/state_graph.h"

namespace {

using attractors_testing::Attractor;

std::string fixture(const std::string& name) { return std::string(STG_FIXTURES) + "/" + name; }

using gatekit_testing::readFile;

using StgRun = gatekit_testing::CommandRun;
StgRun stg(const gatekit::Arguments& args) { return gatekit_testing::runCommand(gatekit::runStg, args); }

// A state of the graph as the reference numbers it: bit i is node i.
std::uint32_t modelState(const stg::StateGraph& graph, std::uint32_t k) {
  std::uint32_t state = 0;
  for (std::size_t node = 0; node < graph.held.size(); ++node)
    state |= std::uint32_t(graph.held[node]) << node;
  for (std::size_t i = 0; i < graph.nodes.size(); ++i)
    state |= std::uint32_t{graph.bit(k, i)} << graph.nodes[i];
  return state;
}

// The attractors as the reference lists them: sorted sets of model states.
std::vector<Attractor> stateSets(const stg::StateGraph& graph) {
  std::vector<Attractor> found;
  for (const std::vector<std::uint32_t>& attractor : graph.attractors) {
    found.emplace_back();
    for (const std::uint32_t k : attractor) found.back().push_back(modelState(graph, k));
    std::sort(found.back().begin(), found.back().end());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// f(state) for every node, by the tests' simulator.
using gatekit_testing::imageOf;

// The clusters of a DOT written by stg: each attractor's state labels.
std::vector<std::vector<std::string>> clusters(const std::string& dot) {
  std::vector<std::vector<std::string>> found;
  std::istringstream in(dot);
  std::string line;
  bool inside = false;
  const std::regex state(R"re(^ +s([01]*) \[label="([01]*)"\];$)re");
  while (std::getline(in, line)) {
    if (line.rfind("  subgraph cluster_" + std::to_string(found.size() + 1) + " {", 0) == 0) {
      found.emplace_back();
      inside = true;
    } else if (line == "  }") {
      inside = false;
    } else if (std::smatch match; inside && std::regex_match(line, match, state)) {
      EXPECT_EQ(match[1], match[2]) << line;
      found.back().push_back(match[2]);
    }
  }
  return found;
}

TEST(StateGraph, FollowsTheFunctionsAndFindsEveryAttractor) {
  for (std::uint64_t seed = 1; seed <= 160; ++seed) {
    const std::size_t n = 1 + seed % 10;
    const std::string text = gatekit_testing::randomNetwork(n, seed);
    model::BooleanModel model = gatekit_testing::modelFromText(text);
    // Every third network holds its first node at 1 and its last at 0.
    std::vector<std::string> fixArgs;
    std::vector<int> held(model.nodeCount(), -1);
    if (seed % 3 == 0 && model.nodeCount() > 1) {
      const std::size_t last = model.nodeCount() - 1;
      fixArgs = {"--fix", model.names[0] + "=1", "--fix", model.names[last] + "=0"};
      model.functions[0] = model::kTrueExpr;
      model.functions[last] = model::kFalseExpr;
      held[0] = 1;
      held[last] = 0;
    }
    const std::string path = attractors_testing::writeFile("stg_" + std::to_string(seed) + ".bnet", text);
    for (const simulation::Update update : {simulation::Update::Sync, simulation::Update::Async}) {
      const bool sync = update == simulation::Update::Sync;
      SCOPED_TRACE(std::string(sync ? "sync" : "async") + (fixArgs.empty() ? "" : " held") + ":\n" + text);
      const simulation::Functions functions(model);
      const stg::StateGraph graph = stg::buildStateGraph(functions, held, update);
      ASSERT_EQ(graph.stateCount(), std::size_t{1} << graph.nodes.size());
      // The edges, against the reference's image of each state.
      for (std::uint32_t k = 0; k < graph.stateCount(); ++k) {
        const std::uint32_t from = modelState(graph, k), next = imageOf(model, from);
        std::vector<std::uint32_t> expected;
        if (sync)
          expected.push_back(next);
        else
          for (std::size_t node = 0; node < model.nodeCount(); ++node)
            if (((from ^ next) >> node) & 1) expected.push_back(from ^ (std::uint32_t{1} << node));
        std::vector<std::uint32_t> edges;
        for (std::uint32_t e = graph.graph.first[k]; e < graph.graph.first[k + 1]; ++e)
          edges.push_back(modelState(graph, graph.graph.heads[e]));
        EXPECT_EQ(edges, expected) << "state " << k;
      }
      EXPECT_EQ(stateSets(graph), sync ? gatekit_testing::synchronousAttractors(model)
                                       : gatekit_testing::asynchronousAttractors(model));

      // The command: its clusters are the attractors that `Gatekit
      // attractors` lists, in its order under sync; under async that lists
      // them by their minimal trap spaces, so the two are compared as sets.
      std::vector<std::string> args = {path, "--update", sync ? "sync" : "async"};
      args.insert(args.end(), fixArgs.begin(), fixArgs.end());
      const StgRun run = stg(args);
      ASSERT_EQ(run.status, 0) << run.err;
      args.insert(args.end(), {"--quiet", "--max-states", "100000"});
      const attractors_testing::CommandRun listed = attractors_testing::runAttractors(args);
      ASSERT_EQ(listed.status, 0) << listed.err;
      const attractors_testing::Listing listing = attractors_testing::parseListing(listed.out);
      const std::vector<std::vector<std::string>> drawn = clusters(run.out);
      ASSERT_EQ(drawn.size(), listing.attractors.size());
      std::vector<std::vector<std::string>> listedRows;
      for (const auto& attractor : listing.attractors) {
        // Rows of all nodes, ascending, cut to the free ones as the labels are.
        std::vector<std::string> rows;
        for (const std::string& row : attractor.rows) {
          std::string label;
          for (const std::uint32_t node : graph.nodes) label += row[node];
          rows.push_back(label);
        }
        std::sort(rows.begin(), rows.end());
        listedRows.push_back(rows);
      }
      std::vector<std::vector<std::string>> drawnRows = drawn;
      if (!sync) {
        std::sort(listedRows.begin(), listedRows.end());
        std::sort(drawnRows.begin(), drawnRows.end());
      }
      EXPECT_EQ(drawnRows, listedRows);
    }
  }
}

TEST(StgCommand, WritesTheWholeGraphOfAHandMadeModel) {
  // a and b oscillate; c is switched off by a; d remembers c.
  const StgRun async = stg({fixture("switch.bnet"), "--update", "async"});
  EXPECT_EQ(async.status, 0);
  EXPECT_EQ(async.out, readFile(fixture("switch.async.dot")));
  EXPECT_TRUE(
      std::regex_match(async.err, std::regex(R"(16 states, 24 transitions, 2 attractors in \d+\.\d\d s\n)")))
      << async.err;
  // Under sync, with d held: the states of a, b and c only.
  const StgRun sync = stg({fixture("switch.bnet"), "--update=sync", "--fix", "d=1", "--quiet"});
  EXPECT_EQ(sync.status, 0);
  EXPECT_EQ(sync.out, readFile(fixture("switch.sync.dot")));
  EXPECT_EQ(sync.err, "");
}

TEST(StgCommand, WritesToAFileWithO) {
  const std::string dot = attractors_testing::writeFile("stg_out.dot", "old\n");
  const StgRun run = stg({fixture("switch.bnet"), "--update", "async", "-o", dot, "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(readFile(dot), readFile(fixture("switch.async.dot")));
}

TEST(StgCommand, RefusesLargeGraphsAndWrongCommandLines) {
  // 13 nodes: one too many, until one is held.
  std::string text;
  for (int k = 0; k < 13; ++k) text += "n" + std::to_string(k) + ", !n" + std::to_string((k + 1) % 13) + "\n";
  const std::string ring = attractors_testing::writeFile("stg_ring13.bnet", text);
  const std::string model = fixture("switch.bnet");
  struct Case {
    gatekit::Arguments args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{ring, "--update", "async"},
       2,
       "Gatekit stg: the state graph of 13 nodes has 2^13 states, more than 2^12: hold nodes with --fix "
       "NAME=0|1 until at most 12 are free\n"},
      {{model}, 2, "Gatekit stg: option --update is required\n"},
      {{model, "--update", "both"}, 2, "Gatekit stg: --update takes sync or async, not 'both'\n"},
      {{model, "--update", "sync", "--fix", "e=1"},
       2,
       "Gatekit stg: --fix names 'e', which is no node of the model\n"},
      {{model, "--update", "sync", "-o", model},
       2,
       "Gatekit stg: will not write -o '" + model + "': it is the file read as '" + model + "'\n"},
      {{"absent.bnet", "--update", "sync"},
       3,
       "Gatekit stg: cannot open 'absent.bnet': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const StgRun run = stg(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // Two nodes held: 2^11 states; one node held, named twice: 2^12.
  const StgRun held = stg({ring, "--update", "sync", "--fix", "n0=1", "--fix", "n5=0", "--quiet"});
  EXPECT_EQ(held.status, 0) << held.err;
  EXPECT_NE(held.out.find("2048 states"), std::string::npos);
  const StgRun twelve = stg({ring, "--update", "sync", "--fix", "n0=1", "--fix", "n0=1", "--quiet"});
  EXPECT_EQ(twelve.status, 0) << twelve.err;
  EXPECT_NE(twelve.out.find("label=\"sync update, 4096 states\\lstate: n1 n2"), std::string::npos);
}

// Every corpus model of at most 12 nodes, under both updates.
class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, AttractorsAgreeWithTheStateGraph) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const model::BooleanModel model =
      gatekit_testing::modelFromFile(std::string(CORPUS_MODELS_DIR) + "/" + GetParam() + ".bnet");
  if (model.nodeCount() > stg::kMostFreeNodes) GTEST_SKIP() << model.nodeCount() << " nodes";
  const simulation::Functions functions(model);
  const std::vector<int> held(model.nodeCount(), -1);
  EXPECT_EQ(stateSets(stg::buildStateGraph(functions, held, simulation::Update::Sync)),
            gatekit_testing::synchronousAttractors(model));
  EXPECT_EQ(stateSets(stg::buildStateGraph(functions, held, simulation::Update::Async)),
            gatekit_testing::asynchronousAttractors(model));
}

INSTANTIATE_TEST_SUITE_P(Models, Corpus, testing::ValuesIn(corpus_testing::corpusModels()),
                         corpus_testing::caseName);

}  // namespace
