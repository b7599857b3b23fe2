// The attractor tests' command runs, their files and their listings read back
// (attractor_runs.h).
#include "attractor_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "gatekit/commands.h"

namespace attractors_testing {

namespace {

CommandRun run(gatekit_testing::Command command, const std::vector<std::string>& args) {
  return gatekit_testing::runCommand(command, args);
}

// A line with n tabs gives n + 1 fields, empty ones included, so a trailing tab still counts as a
// column and an empty line gives one empty field.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', begin);
    // On the last field tab is npos, and substr cuts the oversized length at the end of the line.
    fields.push_back(line.substr(begin, tab - begin));
    if (tab == std::string::npos) return fields;
    begin = tab + 1;
  }
}

}  // namespace

std::string writeFile(const std::string& name, const std::string& text) {
  return gatekit_testing::writeFileIn(ATTRACTORS_WORK_DIR, name, text);
}

CommandRun runAttractors(const std::vector<std::string>& args) { return run(gatekit::runAttractors, args); }
CommandRun runSimulate(const std::vector<std::string>& args) { return run(gatekit::runSimulate, args); }
CommandRun runFixpoints(const std::vector<std::string>& args) { return run(gatekit::runFixpoints, args); }
CommandRun runTrapspaces(const std::vector<std::string>& args) { return run(gatekit::runTrapspaces, args); }
CommandRun runReach(const std::vector<std::string>& args) { return run(gatekit::runReach, args); }

// Mismatches are recorded without ending the test, so the caller still gets the rows that could be
// read.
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
    // A row of another width is left out, as the reads below rely on the header's field count.
    if (fields.size() != header.size()) continue;
    const std::size_t number = std::stoul(fields[0]);
    // A number one past the attractors so far opens a new one, and a repeated number adds a row to
    // the last: rows numbered 1, 1, 2 give two attractors with two rows and one.
    if (number == listing.attractors.size() + 1) listing.attractors.push_back({fields[1], {}});
    EXPECT_EQ(number, listing.attractors.size()) << "attractors out of order: " << line;
    EXPECT_EQ(fields[1], listing.attractors.back().size) << line;
    std::string row;
    for (std::size_t k = 2; k < fields.size(); ++k) row += fields[k];
    listing.attractors.back().rows.push_back(row);
  }
  return listing;
}

// The first column is the lowest bit, so "011" gives 2 + 4 = 6. A '*' would count as 0, and a row
// may have at most 32 columns.
std::uint32_t stateNumber(const std::string& row) {
  std::uint32_t state = 0;
  for (std::size_t k = 0; k < row.size(); ++k)
    if (row[k] == '1') state |= std::uint32_t{1} << k;
  return state;
}

// The inverse of stateNumber: state 6 over 3 nodes gives "011".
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
    // Sizes are compared as text because a listed size may exceed 64 bits.
    EXPECT_EQ(std::to_string(states.size()), listed.size);
    std::sort(states.begin(), states.end());
    sets.push_back(states);
  }
  // With both levels sorted, == against the reference ignores the listing's order, such as the
  // visiting order of a cycle, but a repeated row still shows.
  std::sort(sets.begin(), sets.end());
  return sets;
}

}  // namespace attractors_testing
