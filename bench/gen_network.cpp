// Seeded generator of benchmark inputs: random networks for Gatewright,
// random expressions for Gatescribe, and the deep and wide shapes on which
// both programs must stay linear. bench/run.sh and tools/valgrind_runs.sh
// call it as `gen_network SHAPE SIZE SEED` and read the input from stdout.
// The same arguments give the same bytes on every machine: the random numbers
// come from splitmix64 and are reduced by hand, not by std distributions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "runtime/fd_streams.h"
#include "runtime/text_sink.h"

namespace {

std::uint64_t gState = 0;

std::uint64_t nextRandom() {
  std::uint64_t z = (gState += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// A number in [0, bound); the bias of the modulo is far below what matters here.
std::uint64_t below(std::uint64_t bound) { return nextRandom() % bound; }

bool chance(unsigned percent) { return below(100) < percent; }

// Output goes through the programs' buffered writer: a line of ten million
// literals is written at disk speed, and no generator cost hides in the
// measured runs.
runtime::TextSink* gOut = nullptr;

void put(char c) { gOut->put(c); }

void put(const char* s) { gOut->append(s, std::strlen(s)); }

void putNumber(std::uint64_t value) { gOut->number(value); }

void putVariable(std::uint64_t k) {
  put('x');
  putNumber(k);
}

// --- random: the network of the speed targets -------------------------------

// Writes a group of `literals` literals at parenthesis depth `depth`: one
// operator for the whole level, so that no precedence rule is involved, and
// terms that are literals or parenthesised groups (up to 4 deep), each
// possibly negated. `letters` selects a..z names (Gatescribe) instead of xk
// over `nodes`; Gatescribe rejects a negation over a group, so `groupNot`
// turns those off.
void writeGroup(unsigned literals, unsigned depth, std::uint64_t nodes, bool letters, bool groupNot) {
  const char* op = chance(50) ? " & " : " | ";
  unsigned left = literals;
  bool first = true;
  while (left > 0) {
    // The first term leaves at least one literal for a second one.
    const unsigned most = first ? left - 1 : left;
    unsigned size = 1;
    if (depth < 4 && most >= 2 && chance(40)) size = 2 + static_cast<unsigned>(below(most - 1));
    if (!first) put(op);
    first = false;
    if (size == 1) {
      if (chance(25)) put('!');
      if (letters) {
        put(static_cast<char>('a' + below(26)));
      } else {
        putVariable(1 + below(nodes));
      }
    } else {
      if (groupNot && chance(25)) put('!');
      put('(');
      writeGroup(size, depth + 1, nodes, letters, groupNot);
      put(')');
    }
    left -= size;
  }
}

void randomNetwork(std::uint64_t n, bool letters) {
  for (std::uint64_t i = 0; i < n; ++i) {
    writeGroup(2 + static_cast<unsigned>(below(5)), 0, n, letters, !letters);
    put('\n');
  }
}

// --- one-line deep shapes ----------------------------------------------------

// ((((x1 & x2) | x3) | x4) | ... | xn): the left spine is n-1 deep.
void orChainLeft(std::uint64_t n) {
  for (std::uint64_t i = 2; i < n; ++i) put('(');
  put("x1 & x2");
  for (std::uint64_t k = 3; k <= n; ++k) {
    put(") | ");
    putVariable(k);
  }
  put('\n');
}

// ((((x1 & x2) | x3) & x4) | ...): a left spine whose operators alternate.
void alternating(std::uint64_t n) {
  for (std::uint64_t i = 2; i < n; ++i) put('(');
  put("x1 & x2");
  for (std::uint64_t k = 3; k <= n; ++k) {
    put(k % 2 == 1 ? ") | " : ") & ");
    putVariable(k);
  }
  put('\n');
}

// x1 & (x2 | (x3 & (x4 | ...))): a right spine, n-2 parentheses deep.
void nestAndOr(std::uint64_t n) {
  for (std::uint64_t k = 1; k < n; ++k) {
    putVariable(k);
    put(k % 2 == 1 ? " & " : " | ");
    if (k + 1 < n) put('(');
  }
  putVariable(n);
  for (std::uint64_t k = 2; k < n; ++k) put(')');
  put('\n');
}

// n pairs of parentheses around x1 & x2: deep for the parser only.
void nestParen(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) put('(');
  put("x1 & x2");
  for (std::uint64_t i = 0; i < n; ++i) put(')');
  put('\n');
}

// x1 & x2 & ... & xn on one line.
void chain(std::uint64_t n) {
  putVariable(1);
  for (std::uint64_t k = 2; k <= n; ++k) {
    put(" & ");
    putVariable(k);
  }
  put('\n');
}

// One line: a negated OR of 1000 literals (999 push-down steps, within the
// limit of 1001) and then a tail of AND literals up to n in all, so that every
// push-down step would walk the whole tail if steps restarted from the root.
void notPushdown(std::uint64_t n) {
  const std::uint64_t group = n < 1000 ? n : 1000;
  put("!(");
  putVariable(1);
  for (std::uint64_t k = 2; k <= group; ++k) {
    put(" | ");
    putVariable(k);
  }
  put(')');
  for (std::uint64_t k = group + 1; k <= n; ++k) {
    put(" & ");
    putVariable(k);
  }
  put('\n');
}

// --- many-line wide shapes ---------------------------------------------------

// n nodes, each an OR of 2-6 literals: every node is inverted, and every
// literal is renamed by the inversion.
void allInverted(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const unsigned literals = 2 + static_cast<unsigned>(below(5));
    for (unsigned j = 0; j < literals; ++j) {
      if (j > 0) put(" | ");
      if (chance(25)) put('!');
      putVariable(1 + below(n));
    }
    put('\n');
  }
}

// n nodes, each an AND of 2-3 ORs of 2 literals: every OR is split off into an
// appended node, so the network ends with about 3.5 n nodes.
void manyAppended(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    const unsigned groups = 2 + static_cast<unsigned>(below(2));
    for (unsigned j = 0; j < groups; ++j) {
      if (j > 0) put(" & ");
      put('(');
      putVariable(1 + below(n));
      put(" | ");
      if (chance(25)) put('!');
      putVariable(1 + below(n));
      put(')');
    }
    put('\n');
  }
}

// --- models for the analyses (.bnet lines) ---------------------------------

// Random N-K networks with K = 3: each node reads three distinct nodes
// (itself possibly among them) through a random truth table that is not
// constant, written as the OR of its minterms.
void randomNK3(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint64_t reads[3];
    for (unsigned k = 0; k < 3; ++k) {
      bool repeated = true;
      while (repeated) {
        reads[k] = below(n);
        repeated = false;
        for (unsigned j = 0; j < k; ++j) repeated = repeated || reads[j] == reads[k];
      }
    }
    unsigned table = 0;
    while (table == 0 || table == 0xff) table = static_cast<unsigned>(below(256));
    putVariable(i);
    put(", ");
    bool first = true;
    for (unsigned minterm = 0; minterm < 8; ++minterm) {
      if ((table >> minterm & 1u) == 0) continue;
      put(first ? "(" : " | (");
      first = false;
      for (unsigned k = 0; k < 3; ++k) {
        if (k > 0) put(" & ");
        if ((minterm >> k & 1u) == 0) put('!');
        putVariable(reads[k]);
      }
      put(')');
    }
    put('\n');
  }
}

// x<i>, !x<(i+1) mod N>: a ring of negations (two steady states when N is
// even, none when it is odd).
void negationRing(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    putVariable(i);
    put(", !");
    putVariable((i + 1) % n);
    put('\n');
  }
}

// x0, !x<N-1>, then x<i>, x<i-1>: a ring with one negation (no steady state,
// one minimal trap space: the whole space).
void oneNegationRing(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) {
    putVariable(i);
    put(i == 0 ? ", !" : ", ");
    putVariable(i == 0 ? n - 1 : i - 1);
    put('\n');
  }
}

struct Shape {
  const char* name;
  void (*write)(std::uint64_t);
  const char* what;
};

void randomNodes(std::uint64_t n) { randomNetwork(n, false); }
void randomExpressions(std::uint64_t n) { randomNetwork(n, true); }

const Shape kShapes[] = {
    {"random", randomNodes, "N nodes of 2-6 literals over x1..xN, & | ! and groups up to 4 deep"},
    {"random-expr", randomExpressions, "N expressions of 2-6 literals over a..z, ! on literals only"},
    {"or-chain-left", orChainLeft, "one line ((((x1 & x2) | x3) | x4) | ... xN)"},
    {"alternating", alternating, "one line ((((x1 & x2) | x3) & x4) | ... xN)"},
    {"all-inverted", allInverted, "N nodes, each an OR of 2-6 literals"},
    {"many-appended", manyAppended, "N nodes, each an AND of 2-3 ORs of two literals"},
    {"not-pushdown", notPushdown, "one line !(x1 | ... | x1000) & x1001 & ... & xN"},
    {"chain", chain, "one line x1 & x2 & ... & xN"},
    {"nest-paren", nestParen, "one line of N nested parentheses around x1 & x2"},
    {"nest-andor", nestAndOr, "one line x1 & (x2 | (x3 & (... xN)))"},
    {"nk3", randomNK3, "a .bnet model: N nodes, each a random function of 3 nodes"},
    {"negation-ring", negationRing, "a .bnet model: x<i>, !x<i+1 mod N>"},
    {"one-negation-ring", oneNegationRing, "a .bnet model: x0, !x<N-1>, then x<i>, x<i-1>"},
};

int usage() {
  std::fputs("usage: gen_network SHAPE SIZE SEED\nshapes:\n", stderr);
  for (const Shape& s : kShapes) std::fprintf(stderr, "  %-14s %s\n", s.name, s.what);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  char* end = nullptr;
  const unsigned long long size = std::strtoull(argv[2], &end, 10);
  if (*end != '\0' || size == 0) return usage();
  const unsigned long long seed = std::strtoull(argv[3], &end, 10);
  if (*end != '\0') return usage();
  for (const Shape& s : kShapes) {
    if (std::strcmp(argv[1], s.name) != 0) continue;
    runtime::FdOutBuf outBuf(1);
    std::ostream out(&outBuf);
    runtime::TextSink sink(out);
    gOut = &sink;
    gState = seed;
    s.write(size);
    return sink.flush() ? 0 : 1;
  }
  return usage();
}
