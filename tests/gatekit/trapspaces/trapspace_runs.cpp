// The trapspaces command's runs and listings of trapspace_runs.h.
#include "trapspace_runs.h"

#include <sstream>

#include "gatekit/commands.h"

namespace trapspaces_testing {

// Builds and reads the tab-separated text of a listing, one row per space under a row of names, so
// that expected and actual output compare as plain strings; parseSpaces drops the header and tabs
// that listing puts in.
std::string listing(const model::BooleanModel& model, const std::vector<SpaceText>& spaces) {
  std::string text;
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    text += model.names[node] + (node + 1 == model.nodeCount() ? "\n" : "\t");
  for (const SpaceText& space : spaces) {
    for (std::size_t k = 0; k < space.size(); ++k) {
      text += space[k];
      // The last symbol takes the newline, so "01*" becomes "0\t1\t*\n"; an empty space adds no
      // line.
      text += k + 1 == space.size() ? '\n' : '\t';
    }
  }
  return text;
}

std::vector<SpaceText> parseSpaces(const std::string& out) {
  std::istringstream in(out);
  std::string line;
  std::vector<SpaceText> spaces;
  std::getline(in, line);  // the header
  // Empty output, or a header alone, gives an empty list.
  while (std::getline(in, line)) {
    SpaceText space;
    for (const char c : line)
      if (c != '\t') space += c;
    spaces.push_back(space);
  }
  return spaces;
}

CommandRun runTrapspacesCommand(const std::vector<std::string>& args) {
  return gatekit_testing::runCommand(gatekit::runTrapspaces, args);
}

std::string writeFile(const std::string& name, const std::string& text) {
  return gatekit_testing::writeFileIn(TRAPSPACES_WORK_DIR, name, text);
}

}  // namespace trapspaces_testing
