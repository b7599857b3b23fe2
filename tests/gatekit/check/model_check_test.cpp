// Tests of `Gatekit check --model MODEL REPORT LOG [--map MAP]`: a run of the
// network builder on the cell model (tests/gatekit/fixtures/cell.*) is proven
// against the model in each format, by import's numbering or through the
// map; an edited model shows each difference by the model's names with a
// real counterexample; and models, maps and runs that do not belong together
// are refused with a located message.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "check_support.h"
#include "model/gatewright_input.h"
#include "model/name_map.h"
#include "models.h"  // tests/gatekit/support

using namespace check_testing;

namespace {

const std::string kFixtures = GATEKIT_FIXTURES;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cell model as BooleanNet, its targets in another order than the .bnet.
const char* const kCellBooleanNet =
    "Stress* = Stress and not Repair or Signal and Damage\n"
    "Repair* = Damage or True\n"
    "Damage* = False\n"
    "Arrest* = Damage and (Stress or not Growth)\n"
    "Cycle* = Growth or Cycle and not Arrest\n"
    "Growth* = Signal and not Stress\n";

struct Cell {
  std::string bnet;
  std::string map;
  BuilderRun run;
};

// The cell model, its map and the builder's run on its import.
Cell cell() {
  Cell c{slurp(kFixtures + "/cell.bnet"), slurp(kFixtures + "/cell.map"), {}};
  const model::BooleanModel model = gatekit_testing::modelFromText(c.bnet);
  std::ostringstream input;
  model::writeGatewrightInput(input, model);
  c.run = build(input.str());
  return c;
}

TEST(CheckModel, ProvesTheRunAgainstTheModelInEveryFormat) {
  const Cell c = cell();
  const char* const proven =
      "proven: 7 model nodes equal their functions in the network (4 appended nodes expanded)\n";
  struct Case {
    const char* name;
    std::string model;
    model::ModelFormat format;
    const char* map;
    check::CheckOutcome outcome;
  };
  const Case cases[] = {
      {"bnet", c.bnet, model::ModelFormat::Bnet, nullptr, check::CheckOutcome::Proven},
      {"bnet through the map", c.bnet, model::ModelFormat::Bnet, c.map.c_str(), check::CheckOutcome::Proven},
      {"sbml", slurp(kFixtures + "/sbml/cell.sbml"), model::ModelFormat::Sbml, nullptr,
       check::CheckOutcome::Proven},
      // Import numbers these targets otherwise: only the map pairs the nodes.
      {"booleannet through the map", kCellBooleanNet, model::ModelFormat::BooleanNet, c.map.c_str(),
       check::CheckOutcome::Proven},
      {"booleannet by its own numbering", kCellBooleanNet, model::ModelFormat::BooleanNet, nullptr,
       check::CheckOutcome::Different},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const CheckResult result = checkModelTexts(test.model, test.format, c.run.report, c.run.log, test.map);
    EXPECT_EQ(result.outcome, test.outcome) << result.out << result.refusal;
    if (test.outcome == check::CheckOutcome::Proven) {
      EXPECT_EQ(result.out, proven);
    }
    EXPECT_EQ(result.refusal, "");
  }
}

TEST(CheckModel, NamesADifferenceByTheModelsNames) {
  const Cell c = cell();
  // Damage is the constant 0 of the run: no variable can make it differ.
  std::string model = c.bnet;
  model.replace(model.find("Damage, 0"), 9, "Damage, 1");
  EXPECT_EQ(checkModelTexts(model, model::ModelFormat::Bnet, c.run.report, c.run.log, nullptr).out,
            "node 'Damage' differs\n"
            "  model:          1\n"
            "  log:            0\n"
            "  inverted:       yes\n"
            "  counterexample: (no variables)\n"
            "  the model gives 1, the log 1, where it should give 0\n");

  // Cycle reads Arrest the other way: the solver picks the counterexample,
  // which must tell the two functions apart.
  model = c.bnet;
  model.replace(model.find("Cycle & !Arrest"), 15, "Cycle & Arrest");
  const CheckResult result =
      checkModelTexts(model, model::ModelFormat::Bnet, c.run.report, c.run.log, nullptr);
  EXPECT_EQ(result.outcome, check::CheckOutcome::Different);
  const std::vector<std::string> lines = outputLines(result.out);
  ASSERT_EQ(lines.size(), 7u) << result.out;
  EXPECT_EQ(lines[0], "node 'Cycle' differs");
  EXPECT_EQ(lines[1], "  model:          Growth | (Cycle & Arrest)");
  EXPECT_EQ(lines[2], "  log:            (~x1 & ~x8)");
  EXPECT_EQ(lines[3], "  inverted:       yes");
  std::map<std::string, bool> v = assignment(lines[4], "  counterexample:");
  const std::map<std::string, bool> appended = assignment(lines[5], "  appended nodes:");
  ASSERT_EQ(v.size(), 3u) << lines[4];
  ASSERT_EQ(appended.size(), 1u) << lines[5];
  // In the log, x1 is Growth, s2 the complement of Cycle and x3 Arrest.
  v["x1"] = v.at("Growth");
  v["s2"] = !v.at("Cycle");
  v["x3"] = v.at("Arrest");
  v["x8"] = valueOf("(~s2 & ~x3)", v);
  EXPECT_EQ(appended.at("x8"), v["x8"]);
  const bool modelValue = valueOf("Growth | (Cycle & Arrest)", v);
  const bool logValue = valueOf("(~x1 & ~x8)", v);
  EXPECT_EQ(modelValue, logValue);  // an inverted node's log holds the complement where they agree
  EXPECT_EQ(lines[6], std::string("  the model gives ") + (modelValue ? "1" : "0") + ", the log " +
                          (logValue ? "1" : "0") + ", where it should give " + (modelValue ? "0" : "1"));
}

// Gatewright's input of a model text.
std::string importedInput(const std::string& text) {
  const model::BooleanModel model = gatekit_testing::modelFromText(text);
  std::ostringstream input;
  model::writeGatewrightInput(input, model);
  return input.str();
}

// Random models (node k named x<k>, free inputs a and y0) are proven against
// the run of their import; one operator flipped in one function, the model
// check finds the nodes that the network check finds on the flipped import.
TEST(CheckModel, FindsWhatTheNetworkCheckFinds) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<std::string> lines = outputLines(randomNetwork(seed, 20, 5));
    std::string model, flipped;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::string line = lines[k];
      model += "x" + std::to_string(k + 1) + ", " + line + "\n";
      if (k == seed % lines.size()) {
        const std::size_t at = line.find(" & ") != std::string::npos ? line.find(" & ") : line.find(" | ");
        if (at != std::string::npos) line[at + 1] = line[at + 1] == '&' ? '|' : '&';
      }
      flipped += "x" + std::to_string(k + 1) + ", " + line + "\n";
    }
    const BuilderRun run = build(importedInput(model));
    const CheckResult proven = checkModelTexts(model, model::ModelFormat::Bnet, run.report, run.log, nullptr);
    EXPECT_EQ(proven.outcome, check::CheckOutcome::Proven) << model << proven.out << proven.refusal;

    const CheckResult byModel =
        checkModelTexts(flipped, model::ModelFormat::Bnet, run.report, run.log, nullptr);
    const CheckResult byNetwork = checkNetworkTexts(importedInput(flipped), run.report, run.log);
    std::vector<std::string> expected;
    for (const std::string& heading : differenceHeadings(byNetwork.out))
      expected.push_back("node 'x" + heading.substr(5, heading.find(' ', 5) - 5) + "' differs");
    EXPECT_EQ(byModel.outcome, byNetwork.outcome) << byModel.refusal << byNetwork.refusal;
    EXPECT_EQ(differenceHeadings(byModel.out), expected) << flipped;
  }
}

TEST(CheckModel, RefusesWhatDoesNotBelongTogether) {
  const Cell c = cell();
  std::string leavesOut = c.map;  // the map without its last row, Signal
  leavesOut.erase(leavesOut.rfind("7\t"));
  struct Case {
    const char* name;
    std::string model;
    model::ModelFormat format;
    std::string map;  // "-": no map
    const char* refusal;
  };
  const Case cases[] = {
      {"a malformed model", "Growth, Signal &\n", model::ModelFormat::Bnet, "-",
       "model:1:17: expected a name, a constant, '!' or '(' but found the end of the line"},
      {"another number of nodes", c.bnet + "Extra, Growth\n", model::ModelFormat::Bnet, "-",
       "model: 8 model nodes, but the report's initial node count is 7"},
      {"a malformed map", c.bnet, model::ModelFormat::Bnet, "node\tname\tkind\n1\tGrowth\n",
       "names.map:2: expected 'node<TAB>name<TAB>kind'"},
      {"a map of another size", c.bnet, model::ModelFormat::Bnet, leavesOut,
       "names.map: the map lists 6 nodes but the report's initial node count is 7"},
      {"a map name the model lacks", c.bnet, model::ModelFormat::Bnet,
       replaceLine(c.map, 4, "3\tHalt\tdefined"), "names.map:4: 'Halt' names no node of the model"},
      {"a defined node the map leaves out", c.bnet + "Extra, Growth\n", model::ModelFormat::Bnet, c.map,
       "names.map: the model's node 'Extra' is not in the map, but the model reads it or defines it"},
      {"an input the map leaves out that a node reads",
       "Growth, Signal & !Stress & Extra\n" + c.bnet.substr(c.bnet.find("Cycle,")), model::ModelFormat::Bnet,
       c.map, "names.map: the model's node 'Extra' is not in the map, but the model reads it or defines it"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const CheckResult result = checkModelTexts(test.model, test.format, c.run.report, c.run.log,
                                               test.map == "-" ? nullptr : test.map.c_str());
    EXPECT_EQ(result.outcome, check::CheckOutcome::Refused) << result.out;
    EXPECT_EQ(result.refusal, test.refusal);
    EXPECT_EQ(result.out, "");
  }
  // An input that keeps its value and that no node reads may stay out.
  const CheckResult unread = checkModelTexts(c.bnet + "Idle, Idle\n", model::ModelFormat::Bnet, c.run.report,
                                             c.run.log, c.map.c_str());
  EXPECT_EQ(unread.outcome, check::CheckOutcome::Proven) << unread.out << unread.refusal;
}

}  // namespace
