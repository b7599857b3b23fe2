// Every corpus model's minimal trap spaces by the reference (the model's own
// functions as BDDs, solved with CaDiCaL), against every subspace tried on
// the models of at most 10 nodes, against `Gatekit fixpoints` (the trap
// spaces without '*' are exactly the steady states) and against `Gatekit
// trapspaces`, as they are and with every free input held: the same set,
// and the same maximal ones as `--max`.
// Where a model has more than 10^3 minimal trap spaces, each of the first
// 10^3 steady states and of the first 10^3 + 1 lines is checked instead: a
// trap space, with no smaller one inside. Skipped when the
// shared models are absent; with GATE_FIXPOINTS_CORPUS=small (the sanitizer
// build) beyond 20 nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "corpus_models.h"
#include "gatekit/commands.h"
#include "models.h"                // tests/gatekit/support
#include "trap_space_reference.h"  // tests/gatekit/support
#include "trap_spaces.h"           // tests/gatekit/support

namespace {

using namespace gatekit_testing;

constexpr std::size_t kCompared = 1000;

// The rows of a TSV listing, without the header and the tabs.
std::vector<Space> rowsOf(const std::string& text) {
  std::vector<Space> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    Space row;
    for (std::size_t i = 0; i < line.size(); i += 2) row += line[i];
    rows.push_back(row);
  }
  return rows;
}

bool smallScope() {
  const char* scope = std::getenv("GATE_FIXPOINTS_CORPUS");
  return scope != nullptr && std::string(scope) == "small";
}

// The lines of `Gatekit trapspaces` (at most kCompared + 1 of them; with
// `max`, of --max) against the reference: the same set where the reference
// found them all, and otherwise each one a trap space with no smaller (no
// larger) one.
void compareCommand(TrapSpaceReference& reference, const std::vector<Space>& expected,
                    std::vector<std::string> args, bool max) {
  if (max) args.push_back("--max");
  args.insert(args.end(), {"--quiet", "--limit", std::to_string(kCompared + 1)});
  std::ostringstream out, err;
  ASSERT_EQ(gatekit::runTrapspaces(args, out, err), 0) << err.str();
  std::vector<Space> lines = rowsOf(out.str());
  std::sort(lines.begin(), lines.end());
  if (expected.size() <= kCompared) {
    EXPECT_EQ(lines, expected) << (max ? "--max" : "");
    return;
  }
  ASSERT_EQ(lines.size(), kCompared + 1);
  EXPECT_TRUE(std::adjacent_find(lines.begin(), lines.end()) == lines.end());
  for (const Space& line : lines) {
    ASSERT_TRUE(reference.isTrapSpace(line)) << line;
    if (max) {
      ASSERT_NE(line.find_first_not_of('*'), std::string::npos) << "the whole space";
      ASSERT_FALSE(reference.hasLargerTrapSpace(line)) << line;
    } else {
      ASSERT_FALSE(reference.hasSmallerTrapSpace(line)) << line;
    }
  }
}

class TrapSpacesCorpus : public testing::TestWithParam<std::string> {};

TEST_P(TrapSpacesCorpus, TrapSpacesAgree) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  const std::string path = std::string(CORPUS_MODELS_DIR) + "/" + GetParam() + ".bnet";
  const model::BooleanModel model = modelFromFile(path);
  const std::size_t n = model.nodeCount();
  if (n > 20 && smallScope())
    GTEST_SKIP() << GetParam() << " has more than 20 nodes: compared in the normal build";

  std::unique_ptr<TrapSpaceReference> reference;
  try {
    reference = std::make_unique<TrapSpaceReference>(model);
  } catch (const ReferenceTooLarge& e) {
    GTEST_SKIP() << "the reference's BDDs are too large: " << e.what();
  }
  const std::vector<Space> minimal = reference->minimal(kCompared + 1);
  if (n <= 10) {
    EXPECT_EQ(minimal, everyTrapSpace(model).minimal);
  }

  // The trap spaces without '*' are the steady states.
  std::ostringstream out, err;
  ASSERT_EQ(gatekit::runFixpoints({path, "--quiet", "--limit", std::to_string(kCompared)}, out, err), 0)
      << err.str();
  const std::vector<Space> states = rowsOf(out.str());
  if (minimal.size() <= kCompared) {
    std::vector<Space> starFree;
    for (const Space& space : minimal)
      if (space.find('*') == std::string::npos) starFree.push_back(space);
    std::vector<Space> sorted = states;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, starFree);
  } else {
    for (const Space& state : states) {
      ASSERT_TRUE(reference->isTrapSpace(state)) << state;
      ASSERT_FALSE(reference->hasSmallerTrapSpace(state)) << state;
    }
  }

  compareCommand(*reference, minimal, {path}, false);
  compareCommand(*reference, reference->maximal(kCompared + 1), {path}, true);

  // Every free input held at a seeded random value: most models then have
  // few enough for the whole set to be compared.
  if (model.targetCount == n) return;
  testing_support::SeededRandom random(std::hash<std::string>()(GetParam()));
  std::vector<std::string> args = {path};
  model::BooleanModel held = model;
  for (std::size_t node = model.targetCount; node < n; ++node) {
    const bool value = random.chance(50);
    held.functions[node] = value ? model::kTrueExpr : model::kFalseExpr;
    args.insert(args.end(), {"--fix", model.names[node] + (value ? "=1" : "=0")});
  }
  TrapSpaceReference heldReference(held);
  compareCommand(heldReference, heldReference.minimal(kCompared + 1), args, false);
  compareCommand(heldReference, heldReference.maximal(kCompared + 1), args, true);
}

INSTANTIATE_TEST_SUITE_P(Models, TrapSpacesCorpus, testing::ValuesIn(corpus_testing::corpusModels()),
                         corpus_testing::caseName);

}  // namespace
