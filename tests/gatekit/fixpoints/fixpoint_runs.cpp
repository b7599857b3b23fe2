// The fixpoints command's runs and listings of fixpoint_runs.h.
#include "fixpoint_runs.h"

#include "gatekit/commands.h"

namespace fixpoints_testing {

std::string listing(const model::BooleanModel& model, const std::vector<StateText>& states) {
  // Every line ends, the empty header and the empty state of a model
  // without nodes included.
  std::string text;
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    text += (node == 0 ? "" : "\t") + model.names[node];
  text += '\n';
  for (const StateText& state : states) {
    for (std::size_t c = 0; c < state.size(); ++c) {
      if (c != 0) text += '\t';
      text += state[c];
    }
    text += '\n';
  }
  return text;
}

Listing parseListing(const std::string& text) {
  Listing result;
  std::size_t start = text.find('\n');
  result.header = text.substr(0, start);
  while (start != std::string::npos && start + 1 < text.size()) {
    const std::size_t end = text.find('\n', start + 1);
    StateText state;
    for (std::size_t i = start + 1; i < end; i += 2) state += text[i];
    result.states.push_back(state);
    start = end;
  }
  return result;
}

CommandRun runCommand(const std::vector<std::string>& args) {
  return gatekit_testing::runCommand(gatekit::runFixpoints, args);
}

std::string writeFile(const std::string& name, const std::string& text) {
  return gatekit_testing::writeFileIn(FIXPOINTS_WORK_DIR, name, text);
}

}  // namespace fixpoints_testing
