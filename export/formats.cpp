// The table of export formats, and the adapters that give every writer the
// same signature.
#include "export/formats.h"

#include <cassert>

#include "export/aiger.h"
#include "export/model_writers.h"
#include "export/network_writers.h"
#include "export/sbml_writer.h"
#include "export/shared_gates.h"

namespace exporting {

namespace {

// The readable network forms write each gate once (export/shared_gates.h).
void bnetNetwork(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  results::AndNotNetwork storage;
  // Declared in the adapter's own scope because `shared` may refer to it, so it has to live until
  // the writer returns.
  const results::AndNotNetwork& shared = shareGates(network, storage);
  // The names are made from `shared`, the same network the writer gets, so that names and nodes
  // match.
  writeBnet(out, shared, exportNames(map, shared));
}
void sifNetwork(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  results::AndNotNetwork storage;
  const results::AndNotNetwork& shared = shareGates(network, storage);
  writeSif(out, shared, exportNames(map, shared));
}
void dotNetwork(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  results::AndNotNetwork storage;
  const results::AndNotNetwork& shared = shareGates(network, storage);
  writeDot(out, shared, exportNames(map, shared), map);
}
void aagNetwork(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  // No shareGates here: buildAig already makes a gate over the same two literals once. The symbol
  // table gets one line per entry of `map.names`, in latch order, so the names must follow the
  // order of the network's initial nodes.
  writeAag(out, buildAig(network), map.names);
}
void aigNetwork(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  writeAig(out, buildAig(network), map.names);
}
void sbmlNetwork(std::ostream& out, const results::AndNotNetwork& network, const model::NameMap& map) {
  results::AndNotNetwork storage;
  const results::AndNotNetwork& shared = shareGates(network, storage);
  writeSbml(out, shared, exportNames(map, shared));
}

// In the order the messages list them.
constexpr ExportFormat kFormats[] = {
    {"bnet", bnetNetwork, writeBnetModel}, {"sif", sifNetwork, writeSifModel},
    {"dot", dotNetwork, writeDotModel},    {"aag", aagNetwork, nullptr},
    {"aig", aigNetwork, nullptr},          {"sbml", sbmlNetwork, writeSbmlModel},
};

}  // namespace

// Exact, case-sensitive match; null for an unknown name. The result points into the constant table
// and stays valid for the whole run.
const ExportFormat* exportFormatNamed(std::string_view name) {
  for (const ExportFormat& format : kFormats)
    if (name == format.name) return &format;
  return nullptr;
}

// On false, `form` keeps the value it had.
bool exportFormFromName(std::string_view name, ExportForm& form) {
  if (name == "network")
    form = ExportForm::Network;
  else if (name == "model")
    form = ExportForm::Model;
  else
    return false;
  return true;
}

std::string exportFormatNames(ExportForm form) {
  std::string text;
  std::size_t left = 0;
  // Counts the names to be listed first, because the separator after a name depends on how many
  // still follow. The filter must agree with the one in the next loop.
  for (const ExportFormat& format : kFormats)
    if (form == ExportForm::Network || format.model != nullptr) ++left;
  for (const ExportFormat& format : kFormats) {
    if (form == ExportForm::Model && format.model == nullptr) continue;
    text += format.name;
    // `left` now counts the names after this one: two or more give a comma, one gives "or", none
    // gives nothing. For Model it runs 3, 2, 1, 0 and yields "bnet, sif, dot or sbml".
    --left;
    if (left > 1)
      text += ", ";
    else if (left == 1)
      text += " or ";
  }
  return text;
}

void writeExport(std::ostream& out, const ExportFormat& format, ExportForm form,
                 const results::AndNotNetwork& network, const model::NameMap& map) {
  // The aag and aig rows have no model writer, so callers must rule out that pairing before the
  // call.
  const ExportWriter writer = form == ExportForm::Model ? format.model : format.network;
  assert(writer != nullptr);
  writer(out, network, map);
}

}  // namespace exporting
