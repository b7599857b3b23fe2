// The edge-list report: node and edge counts, one line per edge (source,
// target, sign), and the three named sections.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

#include "tree/lists.h"

struct bNode;
class TextSink;

// The edges of one function: its literals with names longer than one
// character. A one-character literal (a constant) is never an edge, at the
// root or below it, so the count always equals the edge lines written.
std::int32_t CountEdges(const bNode* root);

// Writes the edge lines of one function, each begun (not ended) by a line end:
// source, blank, target, blank, 1 or -1.
void PrintEdges(std::ostream& out, const bNode* root, std::int32_t NodeId);
void PrintEdges(TextSink& out, const bNode* root, std::int32_t NodeId);

// The whole report; `NumEdges` is the sum of CountEdges over all functions.
// `beforeNode`, when given, is called with each node's index just before its
// edge lines are written, while nothing else has been read since.
void writeReport(TextSink& out, const FunctionList& Functions, std::int64_t NumEdges,
                 std::int32_t nitial_n_nodes, const std::vector<bool>& Negatives,
                 const std::function<void(std::size_t)>& beforeNode = nullptr);
