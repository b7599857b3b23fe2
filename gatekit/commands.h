// The subcommands of Gatekit, each a function over its arguments (without the
// program and subcommand names) and the standard streams, returning the exit
// status.
//
// How to read Gatewright's output (report + tree log): line k of the log is
// the function that node k stores. A literal x<j> or s<j> reads the stored
// value of node j; for an inverted node (listed under INVERTED_NODES_BN) the
// stored value is the complement of the node's original value. A root that is
// the literal 0 is a node without inputs, an AND of no literals: its stored
// value is TRUE. So the constant 1 is "0" unflagged, and the constant 0 is
// "0" flagged as inverted (stored true, original false).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int runImport(const Arguments& args, std::ostream& out, std::ostream& err);
int runExport(const Arguments& args, std::ostream& out, std::ostream& err);
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int runFixpoints(const Arguments& args, std::ostream& out, std::ostream& err);
