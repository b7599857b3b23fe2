// Writes the SBML-qual export of a Gatewright run with the text writer that
// Gatekit uses or, for comparison, with a document built through libSBML
// (sbml_libsbml_writer.cpp), so that /usr/bin/time can compare the two:
//
//   sbml_writer_bench text|libsbml MAP REPORT LOG > out.sbml
//
// bench/gatekit_import_export.sh runs both on its model of 10^6 nodes.
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "export/network_writers.h"
#include "export/sbml_writer.h"
#include "model/name_map.h"
#include "reading/text_file.h"
#include "results/report.h"
#include "results/tree_log.h"
#include "runtime/large_stack.h"
#include "sbml_libsbml_writer.h"

int main(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "libsbml") != 0)) {
    std::cerr << "usage: sbml_writer_bench text|libsbml MAP REPORT LOG\n";
    return 2;
  }
  return runtime::runOnLargeStack("sbml_writer_bench", [&] {
    std::ifstream mapIn(argv[2], std::ios::binary);
    auto whole = [](const char* path) {
      std::ifstream in(path, std::ios::binary);
      return reading::TextFile{path, std::string(std::istreambuf_iterator<char>(in), {})};
    };
    reading::ReadFailure failure;
    results::GatewrightReport report;
    results::AndNotNetwork network;
    model::NameMap map;
    if (!results::readGatewrightReport(whole(argv[3]), results::Strictness::Strict, report, failure) ||
        !results::readAndNotNetwork(whole(argv[4]), report, network, failure) ||
        !model::readNameMap(mapIn, map, failure)) {
      std::cerr << reading::locate(failure) << '\n';
      return 1;
    }
    const exporting::ExportNames names = exporting::exportNames(map, network);
    if (std::strcmp(argv[1], "text") == 0) {
      exporting::writeSbml(std::cout, network, names);
    } else {
      std::vector<std::vector<SbmlLiteral>> functions(network.nodeCount());
      for (std::size_t node = 0; node < network.nodeCount(); ++node)
        for (const results::AndNotLiteral* literal = network.literalsBegin(node);
             literal != network.literalsEnd(node); ++literal)
          functions[node].push_back({literal->node, literal->complemented});
      writeSbmlWithLibsbml(std::cout, names.names, functions);
    }
    std::cout.flush();
    return std::cout ? 0 : 3;
  });
}
