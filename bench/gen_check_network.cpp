// Seeded generator of random networks for bench/check_bench.sh: NODES lines,
// line k a function over x1..xNODES of two to five literals joined by & and |,
// with NOTs over literals and, now and then, over a parenthesised pair, so
// that the network builder splits, inverts and appends. Standalone (no
// project code); built with the other benchmark programs (GATE_BENCH=ON).
//
//   gen_check_network NODES [SEED] > network.txt
//   gen_check_network --left-deep < Gatewright.log > left-deep.log
//
// The second form rebuilds every AND tree of a tree log left-deep, with its
// literals in the same order: the report still agrees and the functions are
// the same, but structural hashing no longer matches them, so the check's
// solver has to prove every node with three or more literals.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

// Literals keep their order; parentheses and the " & " between them go.
int leftDeep() {
  std::string line, rebuilt;
  std::vector<std::string> literals;
  while (std::getline(std::cin, line)) {
    literals.clear();
    std::string literal;
    for (const char c : line) {
      if (c == '(' || c == ')' || c == '&' || c == ' ') {
        if (!literal.empty()) literals.push_back(literal);
        literal.clear();
      } else {
        literal += c;
      }
    }
    if (!literal.empty()) literals.push_back(literal);
    rebuilt.assign(literals.empty() ? 0 : literals.size() - 1, '(');
    for (std::size_t i = 0; i < literals.size(); ++i)
      rebuilt += (i == 0 ? "" : " & ") + literals[i] + (i == 0 ? "" : ")");
    std::cout << rebuilt << '\n';
  }
  return std::cout ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--left-deep") return leftDeep();
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: gen_check_network NODES [SEED]\n");
    return 2;
  }
  const std::uint64_t nodes = std::strtoull(argv[1], nullptr, 10);
  std::mt19937_64 random(argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1);
  if (nodes == 0) return 0;
  std::string line;
  const auto literal = [&] {
    if (random() % 3 == 0) line += '!';
    line += 'x';
    line += std::to_string(1 + random() % nodes);
  };
  const auto op = [&] { line += random() % 2 == 0 ? " & " : " | "; };
  for (std::uint64_t k = 0; k < nodes; ++k) {
    line.clear();
    const unsigned literals = 2 + static_cast<unsigned>(random() % 4);
    for (unsigned i = 0; i < literals; ++i) {
      if (i > 0) op();
      // a parenthesised pair, sometimes negated: the builder pushes the NOT
      // down and splits the OR below an AND into an appended node
      if (i + 1 < literals && random() % 3 == 0) {
        if (random() % 2 == 0) line += '!';
        line += '(';
        literal();
        op();
        literal();
        line += ')';
        ++i;
      } else {
        literal();
      }
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::ferror(stdout) ? 1 : 0;
}
