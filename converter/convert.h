// The expression converter's rewriting step: ORs below a root (through ANDs)
// become complemented literals of new AND entries by De Morgan's law, and
// operator children of an OR move out into entries of their own first.
// This is the step on bNode trees; the driver takes the same step on its
// line form (line.h), and the tests compare the two.
#pragma once

#include "tree/lists.h"

struct bNode;

// One call on `Fi`; new entries are appended and named "N" and their number.
// True when an operator child of an OR was moved out, so that another call
// on the same root has work left.
bool convertAndNot(bNode* Fi, FunctionList& Functions, NameList& Names);
