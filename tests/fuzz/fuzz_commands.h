// What the fuzz targets of the analysis commands (info, stg, reach, screen,
// simulate) share: a scratch folder for the model file that the command
// reads, the --fix arguments that option bytes stand for together with the
// status they must lead to, the model read and held as the command holds it
// (for the references), and the state graph of a small model from the
// tests' simulator. The command itself runs in-process (gatekit/commands.h).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/model_step.h"
#include "gatekit/options.h"
#include "model/model_reader.h"
#include "simulation.h"  // tests/gatekit/support

namespace fuzzsupport {

// A folder of this process for the files a command reads, made at the first
// call and removed with them at the exit; `name` is written there whole and
// its path returned.
struct ScratchFolder {
  std::string path;
  std::set<std::string> files;
  ~ScratchFolder() {
    for (const std::string& file : files) std::remove(file.c_str());
    ::rmdir(path.c_str());
  }
};

inline std::string scratchFile(const std::string& name, const std::string& text) {
  static ScratchFolder folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gatekit-fuzz-XXXXXX";
    require(::mkdtemp(pattern.data()) != nullptr, "the scratch folder can be made");
    return ScratchFolder{pattern, {}};
  }();
  const std::string path = folder.path + "/" + name;
  folder.files.insert(path);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  require(file != nullptr, "a scratch file can be written");
  require(std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0,
          "a scratch file can be written");
  return path;
}

// What one command wrote and returned.
struct Run {
  int status;
  std::string out, err;
};

inline Run run(gatekit::Arguments args,
               int (*command)(const gatekit::Arguments&, std::ostream&, std::ostream&)) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

// A model text as the analysis commands read it, held by the --fix values
// that the bytes of `holds` stand for: each byte holds node (byte / 2) mod n
// at the byte's low bit, and a byte of 0xF0 or more names no node. Unlike the
// library targets, contradicting holds are passed on, for the command to
// refuse.
struct HeldModel {
  bool read = false;  // the model was accepted
  model::BooleanModel model;
  std::vector<std::string> fixArgs;  // "--fix", "A=1", ...
  bool contradicts = false;          // two holds of one node at both values
  bool unknown = false;              // a hold of a name that is no node
  std::vector<int> held;             // per node: -1 free, else its value (when accepted)
  // The status the command must end with when the holds or the model are
  // wrong (the command line first, then the model, then the names); 0 when
  // they are right.
  int refusal() const {
    if (contradicts) return gatekit::kStatusUsage;
    if (!read) return gatekit::kStatusBadInput;
    return unknown ? gatekit::kStatusUsage : gatekit::kStatusOk;
  }
};

inline HeldModel heldModel(const std::string& text, const std::string& holds) {
  HeldModel result;
  std::istringstream in(text);
  reading::ReadFailure failure;
  result.read = model::readModel(in, model::ModelFormat::Bnet, result.model, failure);
  const std::size_t n = result.read ? result.model.nodeCount() : 0;
  std::vector<gatekit::NodeFix> fixes;
  for (const char c : holds) {
    const auto byte = static_cast<unsigned char>(c);
    gatekit::NodeFix fix{"no_such_node", (byte & 1) != 0};
    if (byte < 0xF0 && n > 0) fix.name = result.model.names[(byte / 2) % n];
    for (const gatekit::NodeFix& earlier : fixes)
      result.contradicts |= earlier.name == fix.name && earlier.value != fix.value;
    result.unknown |= model::nodeNamed(result.model, fix.name) == n;
    fixes.push_back(fix);
    result.fixArgs.push_back("--fix");
    result.fixArgs.push_back(fix.name + (fix.value ? "=1" : "=0"));
  }
  if (result.refusal() != gatekit::kStatusOk) return result;
  result.held.assign(n, -1);
  for (const gatekit::NodeFix& fix : fixes) result.held[model::nodeNamed(result.model, fix.name)] = fix.value;
  std::ostringstream err;
  require(gatekit::applyFixes(result.model, fixes, "fuzz: ", err) == gatekit::kStatusOk,
          "a hold of a model node applies");
  return result;
}

// The state graph of a small model (at most 16 nodes), from the tests'
// simulator: state s has node i's value at bit i.
struct StateGraph {
  std::size_t n = 0;
  std::vector<std::uint32_t> image;  // the synchronous successor of each state

  // The states an asynchronous step leads to from s: one node whose value
  // differs from its function's flips.
  std::vector<std::uint32_t> asyncSuccessors(std::uint32_t s) const {
    std::vector<std::uint32_t> next;
    for (std::size_t i = 0; i < n; ++i)
      if ((((image[s] ^ s) >> i) & 1) != 0) next.push_back(s ^ (std::uint32_t{1} << i));
    return next;
  }
};

inline StateGraph stateGraphOf(const model::BooleanModel& model) {
  StateGraph graph;
  graph.n = model.nodeCount();
  const std::uint32_t states = std::uint32_t{1} << graph.n;
  graph.image.assign(states, 0);
  for (std::uint32_t base = 0; base < states; base += 64) {
    gatekit_testing::State words(graph.n, 0);
    const std::uint32_t batch = states - base < 64 ? states - base : 64;
    for (std::uint32_t b = 0; b < batch; ++b)
      for (std::size_t i = 0; i < graph.n; ++i)
        if ((((base + b) >> i) & 1) != 0) words[i] |= Word{1} << b;
    const gatekit_testing::State next = gatekit_testing::nextState(model, words);
    for (std::uint32_t b = 0; b < batch; ++b)
      for (std::size_t i = 0; i < graph.n; ++i)
        if (((next[i] >> b) & 1) != 0) graph.image[base + b] |= std::uint32_t{1} << i;
  }
  return graph;
}

}  // namespace fuzzsupport
