// The lenient reading of a Gatewright run and its encoding, as both proofs
// over a run use them.
#include "check/log_encoding.h"

#include "check/encode.h"
#include "results/dependency_order.h"
#include "results/messages.h"
#include "results/numbers.h"

bool LogEncoding::read(const TextFile& reportFile, const TextFile& logFile, ReadFailure& refusal) {
  if (!readGatewrightReport(reportFile, Strictness::Lenient, report, refusal) ||
      !readTreeLog(logFile, report, Strictness::Lenient, treeLog, refusal))
    return false;
  n = static_cast<std::int64_t>(report.initialCount);
  N = static_cast<std::int64_t>(report.nodeCount);
  inverted.assign(report.nodeCount + 1, false);
  for (std::size_t k = 1; k <= report.nodeCount; ++k) inverted[k] = report.inverted[k - 1];
  return true;
}

bool LogEncoding::orderAppended(ReadFailure& refusal) {
  std::vector<std::uint32_t> loop;
  if (orderDependencies(treeLog.appendedReads, order, loop)) return true;
  std::vector<std::size_t> nodes;
  for (const std::uint32_t a : loop) nodes.push_back(a + static_cast<std::size_t>(n) + 1);
  refusal = ReadFailure{FailureKind::Malformed, logName, 0, 0, msg::appendedLoop(nodes)};
  return false;
}

int LogEncoding::logVariable(Cnf& cnf, std::string_view nameView) {
  const std::string name(nameView);
  if (name.size() == 1) return cnf.variableNamed(name);
  const std::int32_t j = nodeOfName(name);
  if (j >= 1 && j <= n) {
    const int value = firstNodeVariable + j - 1;
    return inverted[static_cast<std::size_t>(j)] ? -value : value;
  }
  if (isAppended(j)) return logLiteral[static_cast<std::size_t>(j)];
  return cnf.variableNamed(name);
}

void LogEncoding::encode(Cnf& cnf) {
  logLiteral.assign(static_cast<std::size_t>(N) + 1, Cnf::kTrue);
  const auto resolve = [&](const InfixTerm& term) { return logVariable(cnf, term.name); };
  const auto encodeNode = [&](std::size_t t) {
    if (isConstant(t)) return;  // a node without inputs: the empty AND, true
    readInfix(log[t - 1], line);
    logLiteral[t] = encodeInfix(cnf, line, resolve, scratch);
  };
  for (const std::uint32_t a : order) encodeNode(a + static_cast<std::size_t>(n) + 1);
  for (std::size_t t = 1; t <= static_cast<std::size_t>(n); ++t) encodeNode(t);
}
