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

namespace check {

struct LogEncoding {
  explicit LogEncoding(const reading::TextFile& logFile)
      : logName(logFile.name), log(reading::splitLines(logFile.text, reading::LineEnds::CrLfToo)) {}

  const std::string& logName;
  std::vector<std::string_view> log;  // the log's lines, node k at k - 1

  results::GatewrightReport report;
  results::TreeLog treeLog;
  std::int64_t n = 0;                // functions read
  std::int64_t N = 0;                // nodes, appended ones included
  std::vector<bool> inverted;        // by node number
  std::vector<std::uint32_t> order;  // appended indices (node - n - 1), every one after those it reads

  int firstNodeVariable = 0;    // node k's value is firstNodeVariable + k - 1, made by the caller
  std::vector<int> logLiteral;  // by node number, appended ones included
  results::InfixLine line;
  std::vector<int> scratch;

  // Reads the report and the log against each other; false with `refusal`.
  bool read(const reading::TextFile& reportFile, const reading::TextFile& logFile,
            reading::ReadFailure& refusal);
  // A loop would let the solver pick any value for the nodes on it, so it is
  // refused.
  bool orderAppended(reading::ReadFailure& refusal);
  // Encodes every node's log function (the caller has made the variables).
  void encode(Cnf& cnf);

  bool isAppended(std::int64_t j) const { return j > n && j <= N; }
  bool isConstant(std::size_t node) const { return treeLog.constant[node - 1]; }
  // What a literal of the log (not a constant line) reads: a free input is
  // identified by its whole name.
  int logVariable(Cnf& cnf, std::string_view name);

  // What a name of the run stands for: node j of those read, appended node
  // j, or a free input (named by the whole name, as a one-letter name always
  // is). `number` is the node number the name spells.
  enum class NameRole { Original, Appended, Free };
  NameRole roleOf(std::string_view name, std::int32_t& number) const;

  // Everything node k's log line reads, the lines of the appended nodes it
  // expands included (each once), added to `reads`; every list comes back
  // sorted and without repeats.
  struct Reads {
    std::vector<std::int32_t> originals;
    std::vector<std::int32_t> appended;
    std::vector<std::string> frees;
  };
  void collectReads(std::size_t k, Reads& reads);
};

}  // namespace check
