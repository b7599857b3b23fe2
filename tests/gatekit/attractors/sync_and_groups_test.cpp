// The synchronous search by SAT against the earlier backward BDD search on
// corpus models where both finish, and `attractors --group-inputs` against
// the ungrouped listing expanded: every family under every valuation of
// its cubes is an attractor of the listing, and each attractor is one such
// pair, on seeded random networks under both updates.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "attractor_runs.h"
#include "attractors/synchronous.h"

namespace {

using namespace attractors_testing;

// A tab in the middle of a line leaves an empty field, so later columns keep their index; nothing
// is added after a trailing tab, and an empty line has no fields.
std::vector<std::string> tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The grouped listing expanded: per attractor, its rows (values of every
// node in model order, the inputs put back), in the listing's order.
std::set<std::vector<std::string>> expanded(const BooleanModel& model, const std::string& out) {
  std::vector<bool> isInput(model.nodeCount(), false);
  std::vector<std::size_t> inputs;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    const model::ExprNode& function = model.exprs[model.functions[node]];
    // An input is a node whose function is just its own variable, so its value never changes. Ids
    // are gathered in model order, the order in which the characters of a cube are read below.
    if (function.op == model::ExprOp::Var && function.first == node) {
      isInput[node] = true;
      inputs.push_back(node);
    }
  }
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header = tabs(line);
  EXPECT_EQ(header.size(), 3 + model.nodeCount() - inputs.size()) << line;
  EXPECT_EQ(header[2], "inputs");
  // Keys are the numbers as text, so "10" sorts before "2"; that does no harm, since the result is
  // a set.
  std::map<std::string, std::pair<std::string, std::vector<std::string>>> families;  // number -> cubes, rows
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = tabs(line);
    auto& family = families[fields[0]];
    // Each row of a family repeats its cubes, so overwriting them is harmless; only the state
    // differs from row to row.
    family.first = fields[2];
    std::string row;
    for (std::size_t k = 3; k < fields.size(); ++k) row += fields[k];
    family.second.push_back(row);
  }
  std::set<std::vector<std::string>> attractors;
  std::set<std::pair<std::string, std::string>> seen;  // (valuation, first row)
  for (const auto& [number, family] : families) {
    // No free inputs: one cube, the empty word.
    std::vector<std::string> cubes{""};
    // Splitting an empty text would give no cube at all and lose the family, so without inputs the
    // single empty cube stays and is expanded exactly once.
    if (!inputs.empty()) {
      cubes.clear();
      std::istringstream list(family.first);
      for (std::string cube; std::getline(list, cube, ',');) cubes.push_back(cube);
    }
    for (const std::string& cube : cubes) {
      EXPECT_EQ(cube.size(), inputs.size());
      std::vector<std::size_t> free;
      for (std::size_t k = 0; k < cube.size(); ++k)
        if (cube[k] == '*') free.push_back(k);
      // Each value of bits fills the stars one way, the lowest bit going to the first star: in
      // 0*1* the stars are at 1 and 3, and bits = 2 gives 0011. The shift needs fewer than 32
      // stars; the parity model has 13 inputs.
      for (std::uint32_t bits = 0; bits < (1u << free.size()); ++bits) {
        std::string valuation = cube;
        for (std::size_t k = 0; k < free.size(); ++k) valuation[free[k]] = (bits >> k & 1) ? '1' : '0';
        // The set returned would swallow a repeat silently, so overlapping cubes are caught here.
        // Two attractors under one valuation share no state, so their first rows tell them apart.
        EXPECT_TRUE(seen.insert({valuation, family.second[0]}).second) << "twice: " << valuation;
        std::vector<std::string> rows;
        for (const std::string& part : family.second) {
          std::string row;
          // Two cursors weave the inputs back in: each node takes the next character either of the
          // valuation or of the family's row. In the fixture below, row 1001 under 100 becomes
          // 1001100.
          std::size_t input = 0, other = 0;
          for (std::size_t node = 0; node < model.nodeCount(); ++node)
            row += isInput[node] ? valuation[input++] : part[other++];
          rows.push_back(row);
        }
        attractors.insert(rows);
      }
    }
  }
  return attractors;
}

TEST(GroupedInputs, ExpandedAreTheListing) {
  // Parities of 13 inputs, one node per prefix: every input matters, and
  // the valuations are more than the command searches one by one.
  std::string parity = "targets, factors\nP0, I0\n";
  for (int k = 1; k < 13; ++k) {
    const std::string before = "P" + std::to_string(k - 1), input = "I" + std::to_string(k);
    // Exclusive or spelled out, so that Pk is the parity of I0 to Ik.
    parity +=
        "P" + std::to_string(k) + ", " + before + " & !" + input + " | !" + before + " & " + input + "\n";
  }
  // Seed 0 is the parity model; the others give random networks of 2 to 11 nodes.
  for (std::uint64_t seed = 0; seed <= 150; ++seed) {
    const std::size_t nodes = 2 + seed % 10;
    const std::string text = seed == 0 ? parity : randomNetwork(nodes, seed);
    SCOPED_TRACE(text);
    const std::string path = writeFile("grouped" + std::to_string(seed) + ".bnet", text);
    const BooleanModel model = modelFromText(text);
    for (const char* update : {"sync", "async"}) {
      // An attractor with more states than --max-states is listed without them, so the cap is
      // raised for both runs to have rows to compare.
      const CommandRun grouped =
          runAttractors({path, "--update", update, "--group-inputs", "--quiet", "--max-states", "100000"});
      const CommandRun plain = runAttractors({path, "--update", update, "--quiet", "--max-states", "100000"});
      ASSERT_EQ(grouped.status, 0) << grouped.err;
      ASSERT_EQ(plain.status, 0) << plain.err;
      // Numbering and the order of attractors drop out in the set, but the order of rows within an
      // attractor still has to match.
      std::set<std::vector<std::string>> listed;
      for (const Listed& attractor : parseListing(plain.out).attractors) listed.insert(attractor.rows);
      EXPECT_EQ(expanded(model, grouped.out), listed) << update;
    }
  }
}

// A fixture: the attractor of I1 = 0 is the same under either I3, and
// merges into one cube; the rest split by every input.
TEST(GroupedInputs, RowsAndSummary) {
  const std::string path =
      writeFile("grouped_fixture.bnet", "targets, factors\nA, I1 & !B\nB, I2 | A\nC, I3 & A\nD, !D & I1\n");
  const CommandRun run = runAttractors({path, "--update", "sync", "--group-inputs"});
  EXPECT_EQ(run.status, 0);
  // With I1 = 1 and I2 = 0, A and B run through a cycle of 4 while D flips at every step; D can
  // start at 0 or 1, hence two families for each I3 (2 and 4, 3 and 5). With I2 = 1, A settles at
  // 0, so C stays 0 whatever I3 is, and the cubes are 01* and 11*.
  EXPECT_EQ(run.out,
            "attractor\tsize\tinputs\tA\tB\tC\tD\n"
            "1\t1\t00*\t0\t0\t0\t0\n"
            "2\t4\t100\t0\t0\t0\t0\n2\t4\t100\t1\t0\t0\t1\n2\t4\t100\t1\t1\t0\t0\n2\t4\t100\t0\t1\t0\t1\n"
            "3\t4\t101\t0\t0\t0\t0\n3\t4\t101\t1\t0\t0\t1\n3\t4\t101\t1\t1\t1\t0\n3\t4\t101\t0\t1\t1\t1\n"
            "4\t4\t100\t0\t0\t0\t1\n4\t4\t100\t1\t0\t0\t0\n4\t4\t100\t1\t1\t0\t1\n4\t4\t100\t0\t1\t0\t0\n"
            "5\t4\t101\t0\t0\t0\t1\n5\t4\t101\t1\t0\t0\t0\n5\t4\t101\t1\t1\t1\t1\n5\t4\t101\t0\t1\t1\t0\n"
            "6\t1\t01*\t0\t1\t0\t0\n"
            "7\t2\t11*\t0\t1\t0\t0\n7\t2\t11*\t0\t1\t0\t1\n");
  // The match stops before the elapsed time, which varies.
  EXPECT_NE(
      run.err.find("7 attractor families (2 steady states, 1 cycle of 2, 4 cycles of 4) over 3 free inputs, "
                   "5 searches, in "),
      std::string::npos)
      << run.err;
  // Asynchronously D flips independently of A and B, so the two phases join into one attractor for
  // each I3: 7 families become 5.
  const CommandRun count = runAttractors({path, "--update", "async", "--group-inputs", "--count", "--quiet"});
  EXPECT_EQ(count.out, "5\n");
  for (const char* other : {"--limit", "--nodes"}) {
    // The third character picks a fitting value: a number for --limit, a node name for --nodes.
    const CommandRun refused =
        runAttractors({path, "--update", "sync", "--group-inputs", other, other[2] == 'l' ? "2" : "A"});
    EXPECT_EQ(refused.status, 2) << other;
    EXPECT_NE(refused.err.find(std::string("--group-inputs and ") + other + " exclude each other"),
              std::string::npos)
        << refused.err;
  }
}

TEST(SyncSearch, SatAgreesWithBackwardBasinsOnTheCorpus) {
  for (const char* name : {"bbm-009_YEAST-APOPTOSIS", "bbm-017_DIFFERENTIATION-OF-T-LYMPHOCYTES",
                           "bbm-038_SKBR3-BREAST-CELL-LINE-LONG-TERM", "bbm-152_TCR-REDOX-METABOLISM-REDUCED",
                           "bbm-196_T-LYMPHOCYTE-SPECIFICATION", "bbm-006_HGF-SIGNALING-IN-KERATINOCYTES"}) {
    const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + name + ".bnet";
    // The skip leaves the whole test, so models after the first absent one are not compared
    // either.
    if (!std::ifstream(path)) GTEST_SKIP() << "no corpus model " << path;
    SCOPED_TRACE(name);
    const BooleanModel model = modelFromFile(path);
    attractors::Settings settings;
    settings.maxStates = 0;
    // Both calls get the same model and settings; only the last argument, the method, differs.
    const attractors::Result sat =
        attractors::findSyncAttractors(model, settings, attractors::SyncLeaves::Sat);
    const attractors::Result basins =
        attractors::findSyncAttractors(model, settings, attractors::SyncLeaves::Basins);
    ASSERT_EQ(sat.outcome, attractors::Outcome::Complete);
    ASSERT_EQ(basins.outcome, attractors::Outcome::Complete);
    // Fatal on a mismatch, because the loop indexes both lists with the same k.
    ASSERT_EQ(sat.attractors.size(), basins.attractors.size());
    for (std::size_t k = 0; k < sat.attractors.size(); ++k) {
      // Attractors are paired by position, so both methods must also return them in the same
      // order. Smallest state, size and subspace are compared, not the lists of states.
      EXPECT_EQ(sat.attractors[k].smallest, basins.attractors[k].smallest) << k;
      EXPECT_EQ(sat.attractors[k].size, basins.attractors[k].size) << k;
      EXPECT_EQ(sat.attractors[k].subspace, basins.attractors[k].subspace) << k;
    }
  }
}

}  // namespace
