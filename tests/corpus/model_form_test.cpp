// The model form on every real model of the shared corpus, exported from
// what tools/corpus_run.sh left in its folder: the .bnet and SBML-qual model
// forms read back as exactly the model's nodes, in the model's order, with
// every function proven equal to the model's (model_equivalence.h), and the
// SIF model form lists the signed reads of the model's own functions. On
// bbm-031, a model small enough for its whole state graph, both exports have
// the model's attractors under synchronous and asynchronous update. Skipped
// when the corpus is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "attractors.h"
#include "corpus_models.h"
#include "gatekit/commands.h"
#include "model/model_reader.h"
#include "model_equivalence.h"
#include "runtime/large_stack.h"

namespace {

using corpus_testing::caseName;
using corpus_testing::corpusModels;

namespace fs = std::filesystem;

testing::AssertionResult readFile(const fs::path& path, ModelFormat format, BooleanModel& model) {
  std::ifstream in(path, std::ios::binary);
  ReadFailure failure;
  failure.file = path.string();
  if (!readModel(in, format, model, failure)) return testing::AssertionFailure() << locate(failure);
  return testing::AssertionSuccess();
}

// The model form of the corpus run of `name` in `format`, as text.
testing::AssertionResult exportModelForm(const std::string& name, const char* format, std::string& text) {
  const fs::path work = fs::path(CORPUS_WORK_DIR) / name;
  if (!fs::exists(work / "Gatewright.log"))
    return testing::AssertionFailure() << "no run of " << name << " in " << CORPUS_WORK_DIR
                                       << ": corpus.models (tools/corpus_run.sh) makes it";
  std::ostringstream out, err;
  if (runExport({"--map", (work / "names.map").string(), "--report", (work / "Gatewright.out").string(),
                 "--log", (work / "Gatewright.log").string(), "--format", format, "--form", "model"},
                out, err) != 0)
    return testing::AssertionFailure() << format << ": " << err.str();
  text = out.str();
  return testing::AssertionSuccess();
}

// On the large stack, as Gatekit reads: libSBML's MathML reader recurses, and
// inlined functions nest as deep as the network's appended nodes chain.
testing::AssertionResult readText(const std::string& text, ModelFormat format, BooleanModel& model) {
  std::istringstream in(text);
  ReadFailure failure;
  bool read = false;
  runOnLargeStack("model_form_test", [&] {
    read = readModel(in, format, model, failure);
    return 0;
  });
  if (!read) return testing::AssertionFailure() << locate(failure);
  return testing::AssertionSuccess();
}

// "source TAB activates|inhibits TAB target" for every model node that a
// node's function reads, by the parity of the NOTs above each occurrence.
std::set<std::string> signedReads(const BooleanModel& model) {
  std::set<std::string> lines;
  std::vector<std::pair<std::uint32_t, bool>> pending;  // expression, under an odd number of NOTs
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    pending.assign(1, {model.functions[node], false});
    while (!pending.empty()) {
      const auto [id, odd] = pending.back();
      pending.pop_back();
      const ExprNode& expr = model.exprs[id];
      if (expr.op == ExprOp::Var)
        lines.insert(model.names[expr.first] + (odd ? "\tinhibits\t" : "\tactivates\t") + model.names[node]);
      if (expr.op == ExprOp::Not) pending.push_back({expr.first, !odd});
      if (expr.op == ExprOp::And || expr.op == ExprOp::Or)
        for (std::uint32_t k = 0; k < expr.count; ++k)
          pending.push_back({model.operands[expr.first + k], odd});
    }
  }
  return lines;
}

class ModelForm : public testing::TestWithParam<std::string> {};

TEST_P(ModelForm, HasExactlyTheModelsNodesAndFunctions) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  BooleanModel model;
  ASSERT_TRUE(readFile(fs::path(CORPUS_MODELS_DIR) / (GetParam() + ".bnet"), ModelFormat::Bnet, model));
  for (const auto& [format, readAs] : {std::pair{"bnet", ModelFormat::Bnet}, {"sbml", ModelFormat::Sbml}}) {
    SCOPED_TRACE(format);
    std::string text;
    BooleanModel back;
    ASSERT_TRUE(exportModelForm(GetParam(), format, text));
    ASSERT_TRUE(readText(text, readAs, back));
    EXPECT_EQ(back.names, model.names);
    EXPECT_TRUE(gatekit_testing::sameNetwork(model, back));
  }
  std::string sif;
  ASSERT_TRUE(exportModelForm(GetParam(), "sif", sif));
  std::istringstream lines(sif);
  std::set<std::string> written;
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(written.insert(line).second) << line;
  EXPECT_EQ(written, signedReads(model));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelForm, testing::ValuesIn(corpusModels()), caseName);

// A state written as the values of the model's nodes in order, "010...".
std::string shown(const std::vector<gatekit_testing::Attractor>& attractors, std::size_t nodes) {
  std::string text;
  for (const gatekit_testing::Attractor& attractor : attractors) {
    for (const std::uint32_t state : attractor) {
      for (std::size_t i = 0; i < nodes; ++i) text += ((state >> i) & 1) != 0 ? '1' : '0';
      text += ' ';
    }
    text += "| ";
  }
  return text;
}

TEST(ModelForm, KeepsTheAttractorsOfBbm031) {
  const std::string name = "bbm-031_CELL-CYCLE-TRANSCRIPTION";
  const fs::path path = fs::path(CORPUS_MODELS_DIR) / (name + ".bnet");
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  BooleanModel model;
  ASSERT_TRUE(readFile(path, ModelFormat::Bnet, model));
  const std::size_t nodes = model.nodeCount();
  // Nodes v_ACE2 v_CLN3 v_HCM1 v_MBF v_SBF v_SFF v_SWI5 v_YHP1 v_YOX1: the
  // resting state, and under synchronous update the cycle of the cell cycle's
  // five phases, which asynchronous update does not keep.
  const std::string synchronous = shown(gatekit_testing::synchronousAttractors(model), nodes);
  const std::string asynchronous = shown(gatekit_testing::asynchronousAttractors(model), nodes);
  EXPECT_EQ(synchronous, "000000000 | 010000000 000110000 100000100 000001010 001010011 | ");
  EXPECT_EQ(asynchronous, "000000000 | ");
  for (const auto& [format, readAs] : {std::pair{"bnet", ModelFormat::Bnet}, {"sbml", ModelFormat::Sbml}}) {
    SCOPED_TRACE(format);
    std::string text;
    BooleanModel back;
    ASSERT_TRUE(exportModelForm(name, format, text));
    ASSERT_TRUE(readText(text, readAs, back));
    EXPECT_EQ(shown(gatekit_testing::synchronousAttractors(back), nodes), synchronous);
    EXPECT_EQ(shown(gatekit_testing::asynchronousAttractors(back), nodes), asynchronous);
  }
}

}  // namespace
