// The network builder as stated, on bNode trees: the reading loop with its
// NOTtest retries, the assembly passes over the whole network one after the
// other, and the edge-list report. The differential tests run Gatewright's
// driver and this one on the same input and compare every byte.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "tests/reference/node.h"

// The edges of one function: its literals with names longer than one
// character, none for a null tree.
std::int32_t CountEdges(const bNode* root);

// Writes the edge lines of one function, each begun (not ended) by a line end:
// source, blank, target, blank, 1 or -1.
void PrintEdges(std::ostream& out, const bNode* root, std::int32_t NodeId);

// What the assembly passes hand to the report.
struct AssemblyPasses {
  std::int32_t nitial_n_nodes = 0;
  std::vector<bool> Negatives;
  bool firstStageFailed = false;  // an OR root was not OR-only: no report
};

// The passes in order: initial node count, splitting every entry until
// convertAndNot2 returns false, the flags, root inversion, constant roots,
// and NegateVar over every root once per inverted node.
AssemblyPasses runAssemblyPasses(FunctionList& Functions, NameList& Names);

// The edge-list report of a finished network.
void writeReport(std::ostream& out, const FunctionList& Functions, std::int32_t nitial_n_nodes,
                 const std::vector<bool>& Negatives);

// A whole run, with the statuses and messages of Gatewright: report to
// `out`, messages to `err`, the final functions to `log`.
int runReferenceBuilder(std::istream& in, std::ostream& out, std::ostream& err, std::ostream& log);
