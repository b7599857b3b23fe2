// Tests of the SBML-qual writer beyond the golden files of the cell network
// (tests/gatekit/pipeline_case.cmake): libSBML reads the document of either
// form without errors, and the model reader reads it back as the network that
// the bnet export of that form writes; a node read both ways is signed dual,
// and a node called like the compartment makes the compartment take another
// id.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "export/model_writers.h"
#include "export/network_writers.h"
#include "export/sbml_writer.h"
#include "libsbml_check.h"
#include "model/gatewright_input.h"
#include "model/model_reader.h"
#include "network_rows.h"
#include "results/report.h"

namespace {

const std::string kFixtures = GATEKIT_FIXTURES;

reading::TextFile fileAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {path, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// The name map (its names and kinds: the compartment that every species of
// an SBML export names is left out) and then Gatewright's input of a model
// text.
std::string imported(model::ModelFormat format, const std::string& text) {
  std::istringstream in(text);
  model::BooleanModel model;
  reading::ReadFailure failure;
  EXPECT_TRUE(model::readModel(in, format, model, failure)) << reading::locate(failure);
  std::ostringstream out;
  model.sbmlNotes.clear();
  model::writeNameMap(out, model);
  model::writeGatewrightInput(out, model);
  return out.str();
}

TEST(SbmlExport, ReadsBackAsTheBnetExport) {
  results::GatewrightReport report;
  results::AndNotNetwork network;
  model::NameMap map;
  reading::ReadFailure failure;
  std::ifstream mapIn(kFixtures + "/cell.map", std::ios::binary);
  ASSERT_TRUE(results::readGatewrightReport(fileAt(kFixtures + "/errors/cell.report"),
                                            results::Strictness::Strict, report, failure) &&
              results::readAndNotNetwork(fileAt(kFixtures + "/errors/cell.log"), report, network, failure) &&
              model::readNameMap(mapIn, map, failure))
      << reading::locate(failure);
  const exporting::ExportNames names = exporting::exportNames(map, network);
  std::ostringstream sbml, bnet, sbmlModel, bnetModel;
  exporting::writeSbml(sbml, network, names);
  exporting::writeBnet(bnet, network, names);
  exporting::writeSbmlModel(sbmlModel, network, map);
  exporting::writeBnetModel(bnetModel, network, map);
  EXPECT_EQ(gatekit_testing::libsbmlErrors(sbml.str()), std::vector<std::string>());
  EXPECT_EQ(imported(model::ModelFormat::Sbml, sbml.str()), imported(model::ModelFormat::Bnet, bnet.str()));
  EXPECT_EQ(gatekit_testing::libsbmlErrors(sbmlModel.str()), std::vector<std::string>());
  // The free input Signal is a species without a transition in SBML-qual,
  // and "Signal, Signal" in .bnet, which reads as a target.
  std::string fromSbml = imported(model::ModelFormat::Sbml, sbmlModel.str());
  const std::size_t input = fromSbml.find("\tSignal\tinput\n");
  ASSERT_NE(input, std::string::npos) << fromSbml;
  fromSbml.replace(input, 14, "\tSignal\tdefined\n");
  EXPECT_EQ(fromSbml, imported(model::ModelFormat::Bnet, bnetModel.str()));
  // Labels, compartments and constant species (Damage, Repair) as the map
  // of an SBML-qual model keeps them: libSBML reads them without errors.
  map.sbmlNotes.assign(map.names.size(), {});
  map.sbmlNotes[0] = {"growth <&> \"G\"", "cyto", false};
  map.sbmlNotes[3] = {"", "nucleus", true};
  map.sbmlNotes[4] = {"", "", true};
  std::ostringstream noted;
  exporting::writeSbmlModel(noted, network, map);
  EXPECT_EQ(gatekit_testing::libsbmlErrors(noted.str()), std::vector<std::string>());
  EXPECT_NE(noted.str().find("qual:id=\"Damage\" qual:compartment=\"nucleus\" qual:constant=\"true\" "
                             "qual:initialLevel=\"0\""),
            std::string::npos);
}

TEST(SbmlExport, SignsAndTheCompartmentId) {
  const results::AndNotNetwork network = gatekit_testing::network(2, {"2 ~2", "1"});
  exporting::ExportNames names;
  names.names = {"network", "B"};
  names.invertedPrefix = "not_";
  names.appendedPrefix = "aux_";
  std::ostringstream out;
  exporting::writeSbml(out, network, names);
  const std::string sbml = out.str();
  EXPECT_NE(sbml.find("<compartment id=\"network_\" constant=\"true\"/>"), std::string::npos);
  EXPECT_NE(sbml.find("qual:qualitativeSpecies=\"B\" qual:transitionEffect=\"none\" "
                      "qual:sign=\"dual\"/>"),
            std::string::npos);
  EXPECT_EQ(gatekit_testing::libsbmlErrors(sbml), std::vector<std::string>());
  EXPECT_EQ(imported(model::ModelFormat::Sbml, sbml),
            "node\tname\tkind\n1\tnetwork\tdefined\n2\tB\tdefined\nx2 & !x2\nx1\n");
}

}  // namespace
