// The expression converter as stated, on bNode trees: the pairwise conversion
// step and the driver that converts every entry of every line. The tests
// compare Gatescribe's step and driver on the line form with them.
#pragma once

#include <iosfwd>

#include "tests/reference/node.h"

// One call on `Fi`; new entries are appended and named "N" and their number.
// True when an operator child of an OR was moved out, so that another call
// on the same root has work left.
bool convertAndNot(bNode* Fi, FunctionList& Functions, NameList& Names);

// A whole run, with the statuses and messages of Gatescribe: entries to
// `out`, parse errors to `err`.
int runReferenceConverter(std::istream& in, std::ostream& out, std::ostream& err);
