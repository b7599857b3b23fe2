// The lenient reading of a Gatewright run and its encoding, as both proofs
// over a run use them.
#include "check/log_encoding.h"

#include <algorithm>

#include "check/encode.h"
#include "results/dependency_order.h"
#include "results/messages.h"
#include "tree/names.h"

namespace check {

// The report is read first because the log is read against it. If either fails, n, N and the
// inversion flags keep their earlier values.
bool LogEncoding::read(const reading::TextFile& reportFile, const reading::TextFile& logFile,
                       reading::ReadFailure& refusal) {
  if (!results::readGatewrightReport(reportFile, results::Strictness::Lenient, report, refusal) ||
      !results::readTreeLog(logFile, report, results::Strictness::Lenient, treeLog, refusal))
    return false;
  n = static_cast<std::int64_t>(report.initialCount);
  N = static_cast<std::int64_t>(report.nodeCount);
  inverted.assign(report.nodeCount + 1, false);
  // Shifts to node numbers: the flag of node 1 is at index 0 in the report, and index 0 here stays
  // unused.
  for (std::size_t k = 1; k <= report.nodeCount; ++k) inverted[k] = report.inverted[k - 1];
  return true;
}

// Must succeed before encode, which follows the order filled in here. Positions count from 0 after
// the n original nodes: with n = 10, position 0 is node 11, which is how a loop is reported.
bool LogEncoding::orderAppended(reading::ReadFailure& refusal) {
  std::vector<std::uint32_t> loop;
  if (results::orderDependencies(treeLog.appendedReads, order, loop)) return true;
  std::vector<std::size_t> nodes;
  for (const std::uint32_t a : loop) nodes.push_back(a + static_cast<std::size_t>(n) + 1);
  refusal =
      reading::ReadFailure{reading::FailureKind::Malformed, logName, 0, 0, results::msg::appendedLoop(nodes)};
  return false;
}

int LogEncoding::logVariable(Cnf& cnf, std::string_view nameView) {
  const std::string name(nameView);
  if (name.size() == 1) return cnf.variableNamed(name);
  const std::int32_t j = filters::nodeNumberOf(name);
  if (j >= 1 && j <= n) {
    // Original nodes hold consecutive variables: with firstNodeVariable 5, node 3 is variable 7,
    // or literal -7 if it is inverted.
    const int value = firstNodeVariable + j - 1;
    return inverted[static_cast<std::size_t>(j)] ? -value : value;
  }
  if (isAppended(j)) return logLiteral[static_cast<std::size_t>(j)];
  return cnf.variableNamed(name);
}

void LogEncoding::encode(Cnf& cnf) {
  // Starting from true gives nodes without inputs their value, as encodeNode skips them.
  logLiteral.assign(static_cast<std::size_t>(N) + 1, Cnf::kTrue);
  const auto resolve = [&](const results::InfixTerm& term) { return logVariable(cnf, term.name); };
  const auto encodeNode = [&](std::size_t t) {
    if (isConstant(t)) return;  // a node without inputs: the empty AND, true
    results::readInfix(log[t - 1], line);
    logLiteral[t] = encodeInfix(cnf, line, resolve, scratch);
  };
  // Appended nodes go first, each after those it reads, because logVariable returns their literals
  // by value and would otherwise pick up the initial true. Original nodes are read as variables,
  // so their own order is free.
  for (const std::uint32_t a : order) encodeNode(a + static_cast<std::size_t>(n) + 1);
  for (std::size_t t = 1; t <= static_cast<std::size_t>(n); ++t) encodeNode(t);
}

// Sorts names by the same tests as logVariable, one-character names being free inputs; the two
// must change together. The number is written for free names too and has no meaning there.
LogEncoding::NameRole LogEncoding::roleOf(std::string_view name, std::int32_t& number) const {
  number = filters::nodeNumberOf(name);
  if (name.size() > 1 && number >= 1 && number <= n) return NameRole::Original;
  if (name.size() > 1 && isAppended(number)) return NameRole::Appended;
  return NameRole::Free;
}

// Gathers what node k depends on, looking through appended nodes down to original nodes and free
// inputs. Originals are listed but not entered, matching the encoding, where they are variables.
void LogEncoding::collectReads(std::size_t k, Reads& reads) {
  std::vector<std::size_t> pending{k};
  std::vector<bool> seen(static_cast<std::size_t>(N) + 1, false);
  while (!pending.empty()) {
    const std::size_t t = pending.back();
    pending.pop_back();
    if (isConstant(t)) continue;
    results::readInfix(log[t - 1], line);
    for (const results::InfixTerm& term : line.terms) {
      if (term.kind != results::InfixTermKind::Literal) continue;
      std::int32_t j = 0;
      switch (roleOf(term.name, j)) {
        case NameRole::Original:
          reads.originals.push_back(j);
          break;
        case NameRole::Appended:
          reads.appended.push_back(j);
          // An appended node read from several places is queued once; without the mark, shared
          // nodes would be expanded again on every path.
          if (!seen[static_cast<std::size_t>(j)]) pending.push_back(static_cast<std::size_t>(j));
          seen[static_cast<std::size_t>(j)] = true;
          break;
        case NameRole::Free:
          reads.frees.emplace_back(term.name);
          break;
      }
    }
  }
  const auto tidy = [](auto& list) {
    std::sort(list.begin(), list.end());
    // Unique drops only neighbouring repeats, so it relies on the sort before it.
    list.erase(std::unique(list.begin(), list.end()), list.end());
  };
  tidy(reads.originals);
  tidy(reads.appended);
  tidy(reads.frees);
}

}  // namespace check
