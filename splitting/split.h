// The network builder's splitting step: nested operators below an OR move out
// into new network nodes until a function is a literal, an OR-only tree or a
// tree of ANDs over literals. An AND below an AND is never split.
#pragma once

#include "tree/lists.h"

struct bNode;

// One step on `Fi` (a root when `isroot`). New nodes are appended to
// Functions and Names and named "x" and their node number. True when an
// operator child of an OR was moved out, so that the caller calls again.
bool convertAndNot2(bNode* Fi, bool isroot, FunctionList& Functions, NameList& Names);

// The splitting pass over the whole network: for every entry in order, the
// appended ones included, convertAndNot2 until it returns false. Gives the same
// network, node for node, in time linear in its size.
void splitNetwork(FunctionList& Functions, NameList& Names);
