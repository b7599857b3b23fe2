// dot spends the time of a large layout in the network simplex that places
// the nodes within their ranks, one iteration costing time in proportion to
// the graph with its long edges split into chains; so the iterations are
// bounded by 3 * 10^5 / edges (nslimit counts them per node), and splines
// are straight lines, which cost no routing.
#include "export/dot_layout.h"

namespace exporting {

std::string dotLayout(std::size_t nodes, std::size_t edges) {
  std::string text = "  graph [nodesep=0.2, ranksep=0.35, outputorder=edgesfirst, pad=0.2";
  if (edges > kDotDetailedEdges) {
    // nslimit in thousandths, at least one.
    std::size_t thousandths = 300000000 / edges / (nodes == 0 ? 1 : nodes);
    if (thousandths == 0) thousandths = 1;
    const std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
    text +=
        ",\n         splines=line, mclimit=0.1, remincross=false, searchsize=10, nslimit1=2,\n"
        "         nslimit=" +
        std::to_string(thousandths / 1000) + "." + fraction;
  }
  return text +
         "];\n"
         "  node [fontname=\"Helvetica\", fontsize=11, margin=\"0.06,0.03\", height=0.3];\n"
         "  edge [arrowsize=0.7, penwidth=0.8];\n";
}

}  // namespace exporting
