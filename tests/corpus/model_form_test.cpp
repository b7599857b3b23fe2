// The model form on every real model of the shared corpus, exported from
// what tools/corpus_run.sh left in its folder: the .bnet and SBML-qual model
// forms read back as exactly the model's nodes, in the model's order, with
// every function proven equal to the model's (model_equivalence.h), and the
// SIF model form lists exactly the interactions of the model's own
// functions, as trying every state of each function's inputs finds them. On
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

testing::AssertionResult readFile(const fs::path& path, model::ModelFormat format,
                                  model::BooleanModel& model) {
  std::ifstream in(path, std::ios::binary);
  reading::ReadFailure failure;
  failure.file = path.string();
  if (!model::readModel(in, format, model, failure))
    return testing::AssertionFailure() << reading::locate(failure);
  return testing::AssertionSuccess();
}

// The model form of the corpus run of `name` in `format`, as text.
testing::AssertionResult exportModelForm(const std::string& name, const char* format, std::string& text) {
  const fs::path work = fs::path(CORPUS_WORK_DIR) / name;
  if (!fs::exists(work / "Gatewright.log"))
    return testing::AssertionFailure() << "no run of " << name << " in " << CORPUS_WORK_DIR
                                       << ": corpus.models (tools/corpus_run.sh) makes it";
  std::ostringstream out, err;
  if (gatekit::runExport(
          {"--map", (work / "names.map").string(), "--report", (work / "Gatewright.out").string(), "--log",
           (work / "Gatewright.log").string(), "--format", format, "--form", "model"},
          out, err) != 0)
    return testing::AssertionFailure() << format << ": " << err.str();
  text = out.str();
  return testing::AssertionSuccess();
}

// On the large stack, as Gatekit reads: libSBML's MathML reader recurses, and
// inlined functions nest as deep as the network's appended nodes chain.
testing::AssertionResult readText(const std::string& text, model::ModelFormat format,
                                  model::BooleanModel& model) {
  std::istringstream in(text);
  reading::ReadFailure failure;
  bool read = false;
  runtime::runOnLargeStack("model_form_test", [&] {
    read = model::readModel(in, format, model, failure);
    return 0;
  });
  if (!read) return testing::AssertionFailure() << reading::locate(failure);
  return testing::AssertionSuccess();
}

// The interactions of a model's own functions, found by trying every state
// of each function's inputs: "source TAB activates|inhibits TAB target".
// Functions that read more than kLargestTried nodes, or whose evaluation
// over all their states would take more than kLargestWork operations, are
// not tried, and their
// targets are in `untried`.
constexpr std::size_t kLargestTried = 16;
constexpr std::size_t kLargestWork = std::size_t{1} << 22;

struct TriedSigns {
  std::set<std::string> lines;
  std::set<std::string> untried;
};

TriedSigns triedSigns(const model::BooleanModel& model) {
  using Word = std::uint64_t;
  // Bit b of kBitOfState[p] is bit p of b.
  constexpr Word kBitOfState[6] = {0xaaaaaaaaaaaaaaaaull, 0xccccccccccccccccull, 0xf0f0f0f0f0f0f0f0ull,
                                   0xff00ff00ff00ff00ull, 0xffff0000ffff0000ull, 0xffffffff00000000ull};
  TriedSigns result;
  std::vector<Word> value(model.exprs.size());             // by expression id
  std::vector<std::size_t> positionOf(model.nodeCount());  // node -> its input's place
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    // The function's expressions, operands before their users.
    std::vector<std::uint32_t> cone;
    std::vector<std::uint32_t> inputs;
    std::vector<std::uint32_t> pending{model.functions[node]};
    std::set<std::uint32_t> seen{model.functions[node]}, read;
    while (!pending.empty()) {
      const std::uint32_t id = pending.back();
      pending.pop_back();
      cone.push_back(id);
      const model::ExprNode& expr = model.exprs[id];
      std::vector<std::uint32_t> operands;
      if (expr.op == model::ExprOp::Var && read.insert(expr.first).second) inputs.push_back(expr.first);
      if (expr.op == model::ExprOp::Not) operands.push_back(expr.first);
      if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or)
        operands.assign(model.operands.begin() + expr.first,
                        model.operands.begin() + expr.first + expr.count);
      for (const std::uint32_t operand : operands)
        if (seen.insert(operand).second) pending.push_back(operand);
    }
    if (inputs.size() > kLargestTried ||
        (inputs.size() <= 6 ? 1 : std::size_t{1} << (inputs.size() - 6)) * cone.size() > kLargestWork) {
      result.untried.insert(model.names[node]);
      continue;
    }
    std::sort(cone.begin(), cone.end());
    // Input p takes bit p of the state number; 64 states a word.
    for (std::size_t p = 0; p < inputs.size(); ++p) positionOf[inputs[p]] = p;
    const std::size_t words = inputs.size() <= 6 ? 1 : std::size_t{1} << (inputs.size() - 6);
    std::vector<Word> table(words);
    for (std::size_t w = 0; w < words; ++w) {
      for (const std::uint32_t id : cone) {
        const model::ExprNode& expr = model.exprs[id];
        Word v = 0;
        switch (expr.op) {
          case model::ExprOp::False:
            v = 0;
            break;
          case model::ExprOp::True:
            v = ~Word{0};
            break;
          case model::ExprOp::Var: {
            const std::size_t p = positionOf[expr.first];
            v = p < 6 ? kBitOfState[p] : ((w >> (p - 6)) & 1) != 0 ? ~Word{0} : 0;
            break;
          }
          case model::ExprOp::Not:
            v = ~value[expr.first];
            break;
          case model::ExprOp::And:
          case model::ExprOp::Or:
            v = expr.op == model::ExprOp::And ? ~Word{0} : 0;
            for (std::uint32_t k = 0; k < expr.count; ++k) {
              const Word operand = value[model.operands[expr.first + k]];
              v = expr.op == model::ExprOp::And ? (v & operand) : (v | operand);
            }
            break;
        }
        value[id] = v;
      }
      table[w] = value[model.functions[node]];
    }
    // f(s) and f(s with input p set), for every state s without p.
    const std::size_t states = std::size_t{1} << inputs.size();
    const auto at = [&](std::size_t state) { return ((table[state / 64] >> (state % 64)) & 1) != 0; };
    for (std::size_t p = 0; p < inputs.size(); ++p) {
      bool activates = false, inhibits = false;
      for (std::size_t state = 0; state < states; ++state) {
        if (((state >> p) & 1) != 0) continue;
        const bool low = at(state), high = at(state | (std::size_t{1} << p));
        activates = activates || (!low && high);
        inhibits = inhibits || (low && !high);
      }
      const std::string& source = model.names[inputs[p]];
      if (activates) result.lines.insert(source + "\tactivates\t" + model.names[node]);
      if (inhibits) result.lines.insert(source + "\tinhibits\t" + model.names[node]);
    }
  }
  return result;
}

// The deepest nesting of <apply> elements in a MathML text.
std::size_t applyDepth(const std::string& text) {
  std::size_t depth = 0, deepest = 0;
  for (std::size_t at = text.find("apply>"); at != std::string::npos; at = text.find("apply>", at + 1)) {
    if (text[at - 1] == '/')
      --depth;
    else
      deepest = std::max(deepest, ++depth);
  }
  return deepest;
}

// The deepest nesting of ANDs and ORs in the model's functions, NOTs not
// counted.
std::size_t operatorDepth(const model::BooleanModel& model) {
  std::vector<std::size_t> depth(model.exprs.size(), 0);  // operands come before their users
  std::size_t deepest = 0;
  for (std::size_t id = 0; id < model.exprs.size(); ++id) {
    const model::ExprNode& expr = model.exprs[id];
    if (expr.op == model::ExprOp::Not) depth[id] = depth[expr.first];
    if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or) {
      for (std::uint32_t k = 0; k < expr.count; ++k)
        depth[id] = std::max(depth[id], depth[model.operands[expr.first + k]]);
      ++depth[id];
    }
    deepest = std::max(deepest, depth[id]);
  }
  return deepest;
}

class ModelForm : public testing::TestWithParam<std::string> {};

TEST_P(ModelForm, HasExactlyTheModelsNodesAndFunctions) {
  if (GetParam().empty()) GTEST_SKIP() << "no models in " << CORPUS_MODELS_DIR;
  model::BooleanModel model;
  ASSERT_TRUE(
      readFile(fs::path(CORPUS_MODELS_DIR) / (GetParam() + ".bnet"), model::ModelFormat::Bnet, model));
  for (const auto& [format, readAs] :
       {std::pair{"bnet", model::ModelFormat::Bnet}, {"sbml", model::ModelFormat::Sbml}}) {
    SCOPED_TRACE(format);
    std::string text;
    model::BooleanModel back;
    ASSERT_TRUE(exportModelForm(GetParam(), format, text));
    ASSERT_TRUE(readText(text, readAs, back));
    EXPECT_EQ(back.names, model.names);
    EXPECT_TRUE(gatekit_testing::sameNetwork(model, back));
    // MathML nests as the model's ANDs and ORs do, whatever their operand
    // counts: a literal adds <eq/>, and <not/> over it.
    if (std::string(format) == "sbml") {
      EXPECT_LE(applyDepth(text), operatorDepth(model) + 2);
    }
  }
  std::string sif;
  ASSERT_TRUE(exportModelForm(GetParam(), "sif", sif));
  const TriedSigns tried = triedSigns(model);
  std::istringstream lines(sif);
  std::set<std::string> written;
  for (std::string line; std::getline(lines, line);)
    if (tried.untried.count(line.substr(line.rfind('\t') + 1)) == 0) {
      EXPECT_TRUE(written.insert(line).second) << line;
    }
  EXPECT_EQ(written, tried.lines);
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
  model::BooleanModel model;
  ASSERT_TRUE(readFile(path, model::ModelFormat::Bnet, model));
  const std::size_t nodes = model.nodeCount();
  // Nodes v_ACE2 v_CLN3 v_HCM1 v_MBF v_SBF v_SFF v_SWI5 v_YHP1 v_YOX1: the
  // resting state, and under synchronous update the cycle of the cell cycle's
  // five phases, which asynchronous update does not keep.
  const std::string synchronous = shown(gatekit_testing::synchronousAttractors(model), nodes);
  const std::string asynchronous = shown(gatekit_testing::asynchronousAttractors(model), nodes);
  EXPECT_EQ(synchronous, "000000000 | 010000000 000110000 100000100 000001010 001010011 | ");
  EXPECT_EQ(asynchronous, "000000000 | ");
  for (const auto& [format, readAs] :
       {std::pair{"bnet", model::ModelFormat::Bnet}, {"sbml", model::ModelFormat::Sbml}}) {
    SCOPED_TRACE(format);
    std::string text;
    model::BooleanModel back;
    ASSERT_TRUE(exportModelForm(name, format, text));
    ASSERT_TRUE(readText(text, readAs, back));
    EXPECT_EQ(shown(gatekit_testing::synchronousAttractors(back), nodes), synchronous);
    EXPECT_EQ(shown(gatekit_testing::asynchronousAttractors(back), nodes), asynchronous);
  }
}

}  // namespace
