// The floor of every benchmark: the boolstuff parser alone reading standard
// input line by line, parsing each line and deleting its tree, with nothing
// of the programs' own work. bench/run.sh times it beside Gatewright and
// Gatescribe on the same inputs. It runs on the programs' large stack, since
// the parser and the tree's destructor recurse over the nesting of a line.
#include <boolstuff/BoolExprParser.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "runtime/large_stack.h"

int main() {
  std::ios::sync_with_stdio(false);
  return runtime::runOnLargeStack("parse_only", [] {
    boolstuff::BoolExprParser parser;
    std::string line;
    unsigned long long lines = 0;
    unsigned long long rejected = 0;
    while (std::getline(std::cin, line)) {
      ++lines;
      try {
        delete parser.parse(line);
      } catch (const boolstuff::BoolExprParser::Error&) {
        ++rejected;
      }
    }
    // One line on stderr, so that a run can be checked to have read it all.
    std::fprintf(stderr, "%llu lines, %llu rejected\n", lines, rejected);
    return 0;
  });
}
