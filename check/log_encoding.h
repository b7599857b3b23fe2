// What the two proofs over a Gatewright run share (network_check.cpp against
// Gatewright's input, model_check.cpp against the model): the report and the
// tree log read leniently, which also checks that they describe the same
// network; the appended nodes ordered so that each comes after those it
// reads; and every log function encoded into the caller's AND graph over one
// variable per original node, literals read through the inverted list and
// appended nodes expanded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/cnf.h"
#include "reading/read_failure.h"
#include "reading/text_file.h"
#include "results/infix.h"
#include "results/report.h"
#include "results/tree_log.h"

struct LogEncoding {
  explicit LogEncoding(const TextFile& logFile)
      : logName(logFile.name), log(splitLines(logFile.text, LineEnds::CrLfToo)) {}

  const std::string& logName;
  std::vector<std::string_view> log;  // the log's lines, node k at k - 1

  GatewrightReport report;
  TreeLog treeLog;
  std::int64_t n = 0;                // functions read
  std::int64_t N = 0;                // nodes, appended ones included
  std::vector<bool> inverted;        // by node number
  std::vector<std::uint32_t> order;  // appended indices (node - n - 1), every one after those it reads

  int firstNodeVariable = 0;    // node k's value is firstNodeVariable + k - 1, made by the caller
  std::vector<int> logLiteral;  // by node number, appended ones included
  InfixLine line;
  std::vector<int> scratch;

  // Reads the report and the log against each other; false with `refusal`.
  bool read(const TextFile& reportFile, const TextFile& logFile, ReadFailure& refusal);
  // A loop would let the solver pick any value for the nodes on it, so it is
  // refused.
  bool orderAppended(ReadFailure& refusal);
  // Encodes every node's log function (the caller has made the variables).
  void encode(Cnf& cnf);

  bool isAppended(std::int64_t j) const { return j > n && j <= N; }
  bool isConstant(std::size_t node) const { return treeLog.constant[node - 1]; }
  // What a literal of the log (not a constant line) reads: a free input is
  // identified by its whole name.
  int logVariable(Cnf& cnf, std::string_view name);

  // Calls `literal(name)` for every literal that node k's log line reads, the
  // lines of the appended nodes it expands included (each once); `isAppended`
  // tells which of the names it is given are appended nodes to follow.
  template <typename Literal, typename IsAppended>
  void forEachRead(std::size_t k, Literal literal, IsAppended isAppendedName);
};

template <typename Literal, typename IsAppended>
void LogEncoding::forEachRead(std::size_t k, Literal literal, IsAppended isAppendedName) {
  std::vector<std::size_t> pending{k};
  std::vector<bool> seen(static_cast<std::size_t>(N) + 1, false);
  std::vector<std::size_t> reached;
  while (!pending.empty()) {
    const std::size_t t = pending.back();
    pending.pop_back();
    if (isConstant(t)) continue;
    readInfix(log[t - 1], line);
    reached.clear();
    for (const InfixTerm& term : line.terms) {
      if (term.kind != InfixTerm::Literal) continue;
      const std::string name(term.name);
      literal(name);
      std::size_t j = 0;
      if (isAppendedName(name, j)) reached.push_back(j);
    }
    for (const std::size_t j : reached) {
      if (!seen[j]) pending.push_back(j);
      seen[j] = true;
    }
  }
}
