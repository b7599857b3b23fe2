// Each row wraps one writer of network_writers.h or aiger.h.
#include "export/formats.h"

#include <iterator>

#include "export/aiger.h"
#include "export/network_writers.h"

namespace {

const ExportFormat kFormats[] = {
    {"bnet", [](std::ostream& out, const AndNotNetwork& network,
                const NameMap& map) { writeBnet(out, network, exportNames(map, network)); }},
    {"sif", [](std::ostream& out, const AndNotNetwork& network,
               const NameMap& map) { writeSif(out, network, exportNames(map, network)); }},
    {"dot", [](std::ostream& out, const AndNotNetwork& network,
               const NameMap& map) { writeDot(out, network, exportNames(map, network), map); }},
    {"aag", [](std::ostream& out, const AndNotNetwork& network,
               const NameMap& map) { writeAag(out, buildAig(network), map.names); }},
    {"aig", [](std::ostream& out, const AndNotNetwork& network,
               const NameMap& map) { writeAig(out, buildAig(network), map.names); }},
};

}  // namespace

const ExportFormat* exportFormatNamed(const std::string& name) {
  for (const ExportFormat& format : kFormats)
    if (name == format.name) return &format;
  return nullptr;
}

std::string exportFormatChoices() {
  std::string text;
  const std::size_t count = std::size(kFormats);
  for (std::size_t i = 0; i < count; ++i)
    text += (i == 0 ? "" : i + 1 == count ? " or " : ", ") + std::string(kFormats[i].name);
  return text;
}
