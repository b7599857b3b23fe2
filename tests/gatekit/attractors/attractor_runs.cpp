#include "attractor_runs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "gatekit/commands.h"
#include "model/model_reader.h"
#include "simulation.h"  // tests/gatekit/support
#include "tests/support/random.h"

namespace attractors_testing {

namespace {

model::BooleanModel readOrFail(std::istream& in) {
  model::BooleanModel model;
  reading::ReadFailure failure;
  EXPECT_TRUE(model::readModel(in, model::ModelFormat::Bnet, model, failure)) << failure.message;
  return model;
}

CommandRun run(testing_support::Command command, const std::vector<std::string>& args) {
  return testing_support::runCommand(command, args);
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', begin);
    fields.push_back(line.substr(begin, tab - begin));
    if (tab == std::string::npos) return fields;
    begin = tab + 1;
  }
}

}  // namespace

model::BooleanModel modelFromText(const std::string& bnet) {
  std::istringstream in(bnet);
  return readOrFail(in);
}

model::BooleanModel modelFromFile(const std::string& path) {
  std::ifstream in(path);
  return readOrFail(in);
}

std::string writeFile(const std::string& name, const std::string& text) {
  return testing_support::writeFileIn(ATTRACTORS_WORK_DIR, name, text);
}

std::string randomNetwork(std::size_t nodes, std::uint64_t seed) {
  testing_support::SeededRandom random(seed);
  std::string text;
  for (std::size_t node = 0; node < nodes; ++node) {
    text += "x" + std::to_string(node) + ", ";
    const std::size_t kind = random.below(20);
    if (kind == 0) {
      text += random.chance(50) ? "1\n" : "0\n";
      continue;
    }
    if (kind == 1) {
      text += "x" + std::to_string(node) + "\n";
      continue;
    }
    std::vector<std::size_t> regulators;
    const std::size_t count = random.between(1, std::min<std::size_t>(3, nodes));
    while (regulators.size() < count) {
      const std::size_t r = random.below(nodes);
      if (std::find(regulators.begin(), regulators.end(), r) == regulators.end()) regulators.push_back(r);
    }
    std::string terms;
    std::size_t on = 0;
    for (std::size_t row = 0; row < (std::size_t{1} << count); ++row) {
      if (!random.chance(50)) continue;
      ++on;
      std::string term;
      for (std::size_t k = 0; k < count; ++k)
        term += std::string(term.empty() ? "" : " & ") + ((row >> k) & 1 ? "" : "!") + "x" +
                std::to_string(regulators[k]);
      terms += (terms.empty() ? "(" : " | (") + term + ")";
    }
    text += (on == 0 ? "0" : terms) + "\n";
  }
  return text;
}

CommandRun runAttractors(const std::vector<std::string>& args) { return run(gatekit::runAttractors, args); }
CommandRun runSimulate(const std::vector<std::string>& args) { return run(gatekit::runSimulate, args); }
CommandRun runFixpoints(const std::vector<std::string>& args) { return run(gatekit::runFixpoints, args); }
CommandRun runTrapspaces(const std::vector<std::string>& args) { return run(gatekit::runTrapspaces, args); }
CommandRun runReach(const std::vector<std::string>& args) { return run(gatekit::runReach, args); }

Listing parseListing(const std::string& out) {
  Listing listing;
  std::istringstream in(out);
  std::string line;
  if (!std::getline(in, line)) {
    ADD_FAILURE() << "no header";
    return listing;
  }
  std::vector<std::string> header = splitTabs(line);
  EXPECT_GE(header.size(), 2u);
  EXPECT_EQ(header[0], "attractor");
  EXPECT_EQ(header[1], "size");
  listing.names.assign(header.begin() + 2, header.end());
  while (std::getline(in, line)) {
    const std::vector<std::string> fields = splitTabs(line);
    EXPECT_EQ(fields.size(), header.size()) << line;
    if (fields.size() != header.size()) continue;
    const std::size_t number = std::stoul(fields[0]);
    if (number == listing.attractors.size() + 1) listing.attractors.push_back({fields[1], {}});
    EXPECT_EQ(number, listing.attractors.size()) << "attractors out of order: " << line;
    EXPECT_EQ(fields[1], listing.attractors.back().size) << line;
    std::string row;
    for (std::size_t k = 2; k < fields.size(); ++k) row += fields[k];
    listing.attractors.back().rows.push_back(row);
  }
  return listing;
}

std::uint32_t stateNumber(const std::string& row) {
  std::uint32_t state = 0;
  for (std::size_t k = 0; k < row.size(); ++k)
    if (row[k] == '1') state |= std::uint32_t{1} << k;
  return state;
}

std::string stateText(std::uint32_t state, std::size_t nodes) {
  std::string text;
  for (std::size_t k = 0; k < nodes; ++k) text += (state >> k) & 1 ? '1' : '0';
  return text;
}

std::vector<Attractor> asStateSets(const Listing& listing) {
  std::vector<Attractor> sets;
  for (const Listed& listed : listing.attractors) {
    Attractor states;
    for (const std::string& row : listed.rows) {
      EXPECT_EQ(row.find('*'), std::string::npos) << "a subspace row: " << row;
      states.push_back(stateNumber(row));
    }
    EXPECT_EQ(std::to_string(states.size()), listed.size);
    std::sort(states.begin(), states.end());
    sets.push_back(states);
  }
  std::sort(sets.begin(), sets.end());
  return sets;
}

bool inside(std::uint32_t state, const std::string& subspace) {
  for (std::size_t k = 0; k < subspace.size(); ++k)
    if (subspace[k] != '*' && (subspace[k] == '1') != (((state >> k) & 1) != 0)) return false;
  return true;
}

std::vector<std::string> minimalTrapSpaces(const model::BooleanModel& model) {
  const std::size_t nodes = model.nodeCount();
  EXPECT_LE(nodes, 10u);  // 3^n subspaces, each against 2^n states
  // Every state's successor, from the reference simulator.
  const std::uint32_t states = std::uint32_t{1} << nodes;
  std::vector<std::uint32_t> next(states, 0);
  for (std::uint32_t base = 0; base < states; base += 64) {
    gatekit_testing::State words(nodes, 0);
    for (std::uint32_t b = 0; b < 64 && base + b < states; ++b)
      for (std::size_t i = 0; i < nodes; ++i)
        if (((base + b) >> i) & 1) words[i] |= gatekit_testing::Word{1} << b;
    const gatekit_testing::State after = gatekit_testing::nextState(model, words);
    for (std::uint32_t b = 0; b < 64 && base + b < states; ++b)
      for (std::size_t i = 0; i < nodes; ++i)
        if ((after[i] >> b) & 1) next[base + b] |= std::uint32_t{1} << i;
  }
  // A subspace is a trap space when every state in it has each fixed node's
  // function at the fixed value.
  std::vector<std::string> traps;
  std::string subspace(nodes, '0');
  for (;;) {
    bool trap = true;
    for (std::uint32_t s = 0; s < states && trap; ++s)
      if (inside(s, subspace)) trap = inside(next[s], subspace);
    if (trap) traps.push_back(subspace);
    std::size_t k = 0;
    while (k < nodes && subspace[k] == '*') subspace[k++] = '0';
    if (k == nodes) break;
    subspace[k] = subspace[k] == '0' ? '1' : '*';
  }
  const auto within = [](const std::string& a, const std::string& b) {  // a inside b
    for (std::size_t k = 0; k < a.size(); ++k)
      if (b[k] != '*' && a[k] != b[k]) return false;
    return true;
  };
  std::vector<std::string> minimal;
  for (const std::string& t : traps) {
    bool smallest = true;
    for (const std::string& u : traps) smallest = smallest && (u == t || !within(u, t));
    if (smallest) minimal.push_back(t);
  }
  return minimal;
}

}  // namespace attractors_testing
