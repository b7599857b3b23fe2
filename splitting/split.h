// The network builder's splitting step: nested operators below an OR move out
// into new network nodes until a function is a literal, an OR-only tree or a
// tree of ANDs over literals. An AND below an AND is never split.
#pragma once

#include <functional>
#include <string>

#include "tree/lists.h"

struct bNode;

// One step on `Fi` (a root when `isroot`). New nodes are appended to
// Functions and Names and named "x" and their node number. True when an
// operator child of an OR was moved out, so that the caller calls again.
bool convertAndNot2(bNode* Fi, bool isroot, FunctionList& Functions, NameList& Names);

// Takes over a node that splitting creates and returns the name by which the
// literal left in its place refers to it.
using TakeNewNode = std::function<std::string(bNode* created)>;

// Splits one root exactly as calling convertAndNot2 on it until it returns
// false does, new nodes going to `take` in the same order, in time linear in
// the tree: a root needs at most two calls of the step, and whether an OR's
// subtree is OR-only is read from the nodes (orOnlyMemo) rather than rescanned.
// The memo is right for trees as the constructors, settoVAR and this
// splitting leave them; `remark` recomputes it first, for a tree that other
// operations (NegateAllVar, NegateVar) may have changed.
void splitRoot(bNode* root, bool remark, const TakeNewNode& take);

// The splitting pass over a whole network: every entry in order, the appended
// ones included, split as above, new nodes appended and named "x" and their
// node number.
void splitNetwork(FunctionList& Functions, NameList& Names);
