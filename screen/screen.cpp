// The rows of a screen: the order of the perturbations, one analysis per
// row through the analysis libraries' public calls on the model read once,
// the text of a row, the shards' ranges and the merge of their outputs.
#include "screen/screen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <utility>

#include "attractors/attractors.h"
#include "fixpoints/enumerate.h"
#include "model/state.h"
#include "runtime/stop.h"
#include "trapspaces/trapspaces.h"

namespace screen {

namespace {

constexpr const char* kHeaderStart = "index\tperturbation\tstatus\tresults";

// A reason in a row: one line, no tabs, so the row stays one TSV line.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// Products of two 64-bit counts, as GCC and Clang give them.
__extension__ typedef unsigned __int128 Wide;

// The number of pairs (i, j), i < j < n, whose first position is below i.
std::uint64_t pairsBefore(std::uint64_t i, std::uint64_t n) { return i * (2 * n - i - 1) / 2; }

}  // namespace

Screen::Screen(model::BooleanModel model, Plan plan, NetworkOf networkOf)
    : model_(std::move(model)), plan_(std::move(plan)), networkOf_(std::move(networkOf)) {
  const std::uint64_t n = plan_.nodes.size();
  const std::uint64_t v = plan_.values.size();
  rows_ = 1 + (plan_.doubles ? n * (n == 0 ? 0 : n - 1) / 2 * v * v : n * v);
  // The nodes each function reads, before any row holds a node.
  if (plan_.analysis != Analysis::TrapSpaces || plan_.phenotype.empty()) return;
  const std::size_t nodes = model_.nodeCount();
  regulators_.resize(nodes);
  std::vector<std::size_t> seenAt(model_.exprs.size(), nodes);
  std::vector<std::uint32_t> stack;
  for (std::size_t node = 0; node < nodes; ++node) {
    stack.assign(1, model_.functions[node]);
    while (!stack.empty()) {
      const std::uint32_t id = stack.back();
      stack.pop_back();
      if (seenAt[id] == node) continue;
      seenAt[id] = node;
      const model::ExprNode& expr = model_.exprs[id];
      if (expr.op == model::ExprOp::Var) regulators_[node].push_back(expr.first);
      if (expr.op == model::ExprOp::Not) stack.push_back(expr.first);
      if (expr.op == model::ExprOp::And || expr.op == model::ExprOp::Or)
        for (std::uint32_t k = 0; k < expr.count; ++k) stack.push_back(model_.operands[expr.first + k]);
    }
  }
}

std::vector<Hold> Screen::perturbationAt(std::uint64_t row) const {
  if (row == 0) return {};
  const std::uint64_t k = row - 1;
  const std::uint64_t v = plan_.values.size();
  if (!plan_.doubles) return {{plan_.nodes[k / v], plan_.values[k % v]}};
  const std::uint64_t n = plan_.nodes.size();
  const std::uint64_t pair = k / (v * v);
  const std::uint64_t combination = k % (v * v);
  // The first position i: the largest with pairsBefore(i) <= pair. The
  // square root gives it to within one; the loops settle the rounding.
  const double m = static_cast<double>(2 * n - 1);
  auto i = static_cast<std::uint64_t>((m - std::sqrt(m * m - 8.0 * static_cast<double>(pair))) / 2.0);
  if (i > n - 2) i = n - 2;
  while (i > 0 && pairsBefore(i, n) > pair) --i;
  while (i + 2 < n && pairsBefore(i + 1, n) <= pair) ++i;
  const std::uint64_t j = i + 1 + (pair - pairsBefore(i, n));
  return {{plan_.nodes[i], plan_.values[combination / v]}, {plan_.nodes[j], plan_.values[combination % v]}};
}

std::string Screen::labelOf(std::uint64_t row) const {
  const std::vector<Hold> holds = perturbationAt(row);
  if (holds.empty()) return "none";
  std::string label;
  for (const Hold& hold : holds) {
    if (!label.empty()) label += ',';
    label += model_.names[hold.node];
    label += hold.value ? "=1" : "=0";
  }
  return label;
}

std::string Screen::header() const {
  std::string line = kHeaderStart;
  for (const std::size_t node : plan_.phenotype) {
    line += '\t';
    line += model_.names[node];
  }
  line += '\n';
  return line;
}

std::string shareText(std::uint64_t part, std::uint64_t whole) {
  // Rounded to the nearest ten-thousandth, half up, in integers, so every
  // machine writes the same digits.
  const Wide scaled = (static_cast<Wide>(part) * 20000 + whole) / (2 * static_cast<Wide>(whole));
  const auto units = static_cast<unsigned>(scaled);
  std::string text = std::to_string(units / 10000) + ".";
  const std::string decimals = std::to_string(units % 10000);
  text.append(4 - decimals.size(), '0');
  return text + decimals;
}

std::string Screen::lineOf(std::uint64_t row, const Tally& tally) const {
  std::string line = std::to_string(row);
  line += '\t';
  line += labelOf(row);
  line += '\t';
  line += oneLine(tally.status);
  line += '\t';
  line += std::to_string(tally.results);
  for (std::size_t column = 0; column < plan_.phenotype.size(); ++column) {
    line += '\t';
    if (tally.results == 0 || column >= tally.ones.size()) {
      line += '-';
      continue;
    }
    line += shareText(tally.ones[column], tally.results);
    line += '/';
    line += shareText(tally.zeros[column], tally.results);
    line += '/';
    line += shareText(tally.free[column], tally.results);
  }
  line += '\n';
  return line;
}

void Screen::encodeOnce() {
  if (encodingTried_ || plan_.analysis != Analysis::TrapSpaces) return;
  // Rows without phenotype columns need no search while the nodes that keep
  // their own value show enough trap spaces; a row holds two of them at most.
  if (plan_.phenotype.empty() && plan_.limit != 0 &&
      trapspaces::minimalTrapSpacesAtLeast(model_) / 4 >= plan_.limit)
    return;
  encodingTried_ = true;
  // A failure leaves the encoding empty: each row then writes its own.
  try {
    trapspaces::encodeOnce(model_, encoding_, nullptr);
  } catch (const std::bad_alloc&) {
    encoding_ = trapspaces::Encoding();
  }
}

std::string Screen::row(std::uint64_t row) {
  encodeOnce();
  // Hold the row's nodes, run, and give the functions back whatever happens.
  const std::vector<Hold> holds = perturbationAt(row);
  std::vector<std::uint32_t> kept;
  for (const Hold& hold : holds) {
    kept.push_back(model_.functions[hold.node]);
    model_.functions[hold.node] = hold.value ? model::kTrueExpr : model::kFalseExpr;
  }
  Tally tally;
  try {
    tally = analyse();
  } catch (const std::bad_alloc&) {
    tally = Tally();
    tally.status = "resource: out of memory";
  } catch (const std::exception& failure) {
    tally = Tally();
    tally.status = std::string("error: ") + failure.what();
  }
  for (std::size_t k = holds.size(); k-- > 0;) model_.functions[holds[k].node] = kept[k];
  return lineOf(row, tally);
}

Tally Screen::analyse() {
  Tally tally;
  const std::size_t columns = plan_.phenotype.size();
  tally.ones.assign(columns, 0);
  tally.zeros.assign(columns, 0);
  tally.free.assign(columns, 0);
  // value: '1', '0' or anything else for free.
  const auto count = [&](const auto& valueOf) {
    ++tally.results;
    for (std::size_t column = 0; column < columns; ++column) {
      const char value = valueOf(plan_.phenotype[column]);
      ++(value == '1' ? tally.ones : value == '0' ? tally.zeros : tally.free)[column];
    }
  };

  switch (plan_.analysis) {
    case Analysis::TrapSpaces: {
      // Without phenotype columns the row holds the number of minimal trap
      // spaces only, up to the limit; when the nodes that keep their own
      // value show that there are at least that many, it needs no search.
      if (columns == 0 && plan_.limit != 0 && trapspaces::minimalTrapSpacesAtLeast(model_) >= plan_.limit) {
        tally.results = plan_.limit;
        tally.status = "limit";
        break;
      }
      trapspaces::Options options;
      options.kind = trapspaces::Kind::Minimal;
      options.limit = plan_.limit;
      options.encoding = encoding_.functions.empty() ? nullptr : &encoding_;
      // Where the first trap space's columns up to the last phenotype
      // column are shown to be shared by at least the limit's number of
      // minimal trap spaces, the first one is the row (firstBlockAtLeast).
      if (columns > 0 && plan_.limit != 0 && firstBlockAtLeast() >= plan_.limit) {
        options.limit = 1;
        bool found = false;
        trapspaces::listTrapSpaces(model_, options, [&](const trapspaces::Subspace& space) {
          // The first one, `limit` times (added at once: the limit may be huge).
          found = true;
          tally.results = plan_.limit;
          for (std::size_t column = 0; column < columns; ++column) {
            const char value = model::symbolOf(space[plan_.phenotype[column]]);
            (value == '1' ? tally.ones : value == '0' ? tally.zeros : tally.free)[column] = plan_.limit;
          }
          return true;
        });
        // (There is always a minimal trap space: the whole space is a trap space.)
        if (found) {
          tally.status = "limit";
          break;
        }
        options.limit = plan_.limit;
      }
      const trapspaces::Result result =
          trapspaces::listTrapSpaces(model_, options, [&](const trapspaces::Subspace& space) {
            count([&](std::size_t node) { return model::symbolOf(space[node]); });
            return true;
          });
      if (result.outcome == runtime::Outcome::Limit) tally.status = "limit";
      if (result.outcome == runtime::Outcome::ResourceLimit) tally.status = "resource: a limit of the search";
      break;
    }
    case Analysis::Fixpoints: {
      fixpoints::Network network;
      std::string reason;
      if (!networkOf_ || !networkOf_(model_, network, reason)) {
        tally.status = "error: " + reason;
        break;
      }
      const fixpoints::EnumerationResult result =
          fixpoints::enumerateSteadyStates(network, plan_.limit, [&](const fixpoints::State& state) {
            count([&](std::size_t node) { return state[node] ? '1' : '0'; });
            return true;
          });
      if (result.outcome == runtime::Outcome::Limit) tally.status = "limit";
      break;
    }
    case Analysis::Attractors: {
      attractors::Settings settings;
      settings.update = attractors::Update::Async;
      settings.limit = plan_.limit;
      settings.maxStates = plan_.maxStates;
      const attractors::Result result = attractors::findAttractors(model_, settings);
      for (const attractors::Attractor& attractor : result.attractors)
        count([&](std::size_t node) { return model::symbolOf(attractor.subspace[node]); });
      if (result.outcome == attractors::Outcome::Limit) tally.status = "limit";
      if (result.outcome == attractors::Outcome::ResourceLimit)
        tally.status = "resource: " + result.limitReached;
      break;
    }
  }
  return tally;
}

// The minimal trap spaces of the row's model that agree with the first one
// (in the listing's order) on every column up to the last phenotype column
// are at least 2^k, for the k free inputs (nodes that read only their own
// value, not held) from which no node of those columns can be reached. Let X
// be those inputs and U the nodes that no input of X reaches: U holds those
// columns, and every function of U reads only U. The first minimal trap
// space T, cut to U, is a minimal trap space of U's own network (a smaller
// one, with T outside U, would be a trap space inside T). For every
// valuation w of X, T on U, X at w and every other node free is a trap
// space; a minimal one inside it is T again on U (its part on U is a trap
// space of U's network inside T's), so it has T's first columns, and
// different w give different ones. Those come first in the listing, since T
// does: with 2^k at the limit or more, the row's first `limit` results all
// have T's phenotype values.
std::uint64_t Screen::firstBlockAtLeast() {
  const std::size_t n = model_.nodeCount();
  if (regulators_.size() != n) return 1;
  const auto isConstant = [&](std::size_t node) {
    const model::ExprOp op = model_.exprs[model_.functions[node]].op;
    return op == model::ExprOp::True || op == model::ExprOp::False;
  };
  // Every node from which one of the columns up to the last phenotype
  // column is reached: from those columns back along what each reads.
  std::size_t last = 0;
  for (const std::size_t node : plan_.phenotype) last = std::max(last, node);
  std::vector<char> reaches(n, 0);
  std::vector<std::size_t> queue;
  for (std::size_t node = 0; node <= last; ++node) {
    reaches[node] = 1;
    queue.push_back(node);
  }
  for (std::size_t k = 0; k < queue.size(); ++k) {
    const std::size_t node = queue[k];
    if (isConstant(node)) continue;  // held in this row (or constant): it reads nothing
    for (const std::size_t regulator : regulators_[node])
      if (!reaches[regulator]) {
        reaches[regulator] = 1;
        queue.push_back(regulator);
      }
  }
  std::size_t apart = 0;
  for (std::size_t node = 0; node < n; ++node) {
    const model::ExprNode& function = model_.exprs[model_.functions[node]];
    if (!reaches[node] && function.op == model::ExprOp::Var && function.first == node) ++apart;
  }
  return apart >= 64 ? UINT64_MAX : std::uint64_t{1} << apart;
}

RowRange shardRange(std::uint64_t rows, std::uint64_t index, std::uint64_t count) {
  const auto at = [&](std::uint64_t part) {
    return static_cast<std::uint64_t>(static_cast<Wide>(rows) * part / count);
  };
  return {at(index - 1), at(index)};
}

bool rowNumberOf(const std::string& line, std::uint64_t& row) {
  std::size_t k = 0;
  std::uint64_t value = 0;
  while (k < line.size() && k < 20 && line[k] >= '0' && line[k] <= '9')
    value = value * 10 + static_cast<std::uint64_t>(line[k++] - '0');
  if (k == 0 || k >= line.size() || line[k] != '\t' || (k > 1 && line[0] == '0')) return false;
  row = value;
  return true;
}

bool mergeOutputs(const std::vector<MergeInput>& inputs, std::string& merged, std::string& problem) {
  std::string header;
  std::map<std::uint64_t, std::string> rows;
  for (const MergeInput& input : inputs) {
    std::size_t begin = 0;
    std::size_t lineNumber = 0;
    while (begin < input.text.size()) {
      ++lineNumber;
      const std::size_t end = input.text.find('\n', begin);
      const std::string where = input.name + ", line " + std::to_string(lineNumber) + ": ";
      if (end == std::string::npos) {
        problem = where + "the file ends inside a row (was its run stopped?)";
        return false;
      }
      std::string line = input.text.substr(begin, end + 1 - begin);
      begin = end + 1;
      std::uint64_t row = 0;
      if (line.rfind(kHeaderStart, 0) == 0) {
        if (!header.empty() && header != line) {
          problem = where + "its header differs from the first file's: not the same screen";
          return false;
        }
        header = std::move(line);
        continue;
      }
      if (!rowNumberOf(line, row)) {
        problem = where + "not a row of a screen";
        return false;
      }
      const auto [at, added] = rows.emplace(row, line);
      if (!added && at->second != line) {
        problem = where + "row " + std::to_string(row) + " differs from the same row in an earlier file";
        return false;
      }
    }
  }
  if (header.empty()) {
    problem = "no file has the header (it comes with the first shard)";
    return false;
  }
  std::uint64_t expected = 0;
  for (const auto& [row, line] : rows) {
    if (row != expected) {
      problem = "rows " + std::to_string(expected) + " to " + std::to_string(row - 1) +
                " are missing (re-run the shard that holds them)";
      return false;
    }
    ++expected;
  }
  merged = header;
  for (const auto& [row, line] : rows) merged += line;
  return true;
}

}  // namespace screen
