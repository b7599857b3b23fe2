// `Gatekit fixpoints`: the steady states of a model. Reads the model as
// import does, applies --fix, converts it to the AND-NOT network in this
// process (Gatewright's builder on string streams, then the readers of its
// report and tree log) and hands that network to the analysis in fixpoints/,
// which lists the states in order or counts them. This file is the only one
// of the command that knows Gatekit's and the builder's headers.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "builder/driver.h"
#include "fixpoints/count.h"
#include "fixpoints/enumerate.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/gatewright_input.h"
#include "gatekit/gatewright_output.h"
#include "gatekit/messages.h"
#include "gatekit/model_reader.h"
#include "gatekit/options.h"
#include "runtime/large_stack.h"

namespace {

constexpr const char* kPrefix = "Gatekit fixpoints: ";
constexpr const char* kFormats = "bnet, booleannet or boolnet";

// The command's own messages; the shared ones come from gatekit/messages.h.
std::string badFix(const std::string& value) {
  return "--fix takes NAME=0 or NAME=1, not " + msg::quoted(value);
}
std::string unknownNode(const std::string& name) {
  return "--fix names " + msg::quoted(name) + ", which is no node of the model";
}
std::string badLimit(const std::string& value) {
  return "--limit takes a positive whole number, not " + msg::quoted(value);
}
constexpr const char* kCountWithLimit = "--count and --limit exclude each other";
constexpr const char* kCountGivesUp =
    "--count gives up: its BDDs outgrow their limits (list the states, or hold inputs with --fix)";
std::string builderFailed(int status) {
  return "the conversion to the AND-NOT network failed (status " + std::to_string(status) + ")";
}

struct Fix {
  std::string name;
  bool value;
};

struct FixpointsOptions {
  std::string model;
  std::string format;
  std::vector<Fix> fixes;
  std::uint64_t limit = 0;  // 0: no limit
  bool count = false;
  bool quiet = false;
};

bool parseLimit(const std::string& text, std::uint64_t& limit) {
  if (text.empty() || text.size() > 19) return false;
  limit = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    limit = limit * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return limit > 0;
}

bool parseOptions(const Arguments& args, FixpointsOptions& options, std::ostream& err) {
  bool haveModel = false;
  bool haveLimit = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionWord word = splitOption(args[i]);
    if (word.name == "--count" || word.name == "--quiet") {
      if (word.inlineValue) {
        err << kPrefix << msg::unknownOption(args[i]) << '\n';
        return false;
      }
      (word.name == "--count" ? options.count : options.quiet) = true;
    } else if (word.name == "--fix" || word.name == "--limit" || word.name == "--format") {
      if (!takeValue(args, i, word, kPrefix, err)) return false;
      if (word.name == "--format") {
        options.format = word.value;
      } else if (word.name == "--limit") {
        if (!parseLimit(word.value, options.limit)) {
          err << kPrefix << badLimit(word.value) << '\n';
          return false;
        }
        haveLimit = true;
      } else {
        const std::size_t equals = word.value.rfind('=');
        const std::string bit = equals == std::string::npos ? "" : word.value.substr(equals + 1);
        if (equals == 0 || (bit != "0" && bit != "1")) {
          err << kPrefix << badFix(word.value) << '\n';
          return false;
        }
        options.fixes.push_back({word.value.substr(0, equals), bit == "1"});
      }
    } else if (word.name.size() > 1 && word.name[0] == '-') {
      err << kPrefix << msg::unknownOption(args[i]) << '\n';
      return false;
    } else if (haveModel) {
      err << kPrefix << msg::oneModel() << '\n';
      return false;
    } else {
      options.model = word.name;
      haveModel = true;
    }
  }
  if (!haveModel) {
    err << kPrefix << msg::oneModel() << '\n';
    return false;
  }
  if (options.count && haveLimit) {
    err << kPrefix << kCountWithLimit << '\n';
    return false;
  }
  return true;
}

// Gatewright's network in the analysis' own terms: the same nodes, literals
// and inversions; the model's nodes are the first ones.
fixpoints::Network analysisNetwork(const AndNotNetwork& network, std::size_t modelNodes) {
  fixpoints::Network result;
  result.modelNodes = modelNodes;
  result.inverted = network.inverted;
  result.firstLiteral = network.firstLiteral;
  result.literals.reserve(network.literals.size());
  for (const AndNotLiteral& literal : network.literals)
    result.literals.push_back({literal.node, literal.complemented});
  return result;
}

// One line per state, "0" or "1" per column, tab-separated, written in large
// pieces; stops the search when the output fails.
class StateWriter {
 public:
  explicit StateWriter(std::ostream& out) : out_(out) {}
  bool write(const fixpoints::State& state) {
    for (std::size_t column = 0; column < state.size(); ++column) {
      text_ += state[column] ? '1' : '0';
      text_ += column + 1 == state.size() ? '\n' : '\t';
    }
    if (text_.size() >= (1u << 16)) return flush();
    return true;
  }
  bool flush() {
    out_ << text_;
    text_.clear();
    return static_cast<bool>(out_);
  }

 private:
  std::ostream& out_;
  std::string text_;
};

std::string seconds(std::chrono::steady_clock::time_point start) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", elapsed);
  return text;
}

std::string statesText(const std::string& number) {
  return number + (number == "1" ? " fixed point" : " fixed points");
}

}  // namespace

int runFixpoints(const Arguments& args, std::ostream& out, std::ostream& err) {
  const auto start = std::chrono::steady_clock::now();
  FixpointsOptions options;
  if (!parseOptions(args, options, err)) return kStatusUsage;
  ModelFormat format;
  if (!options.format.empty()) {
    if (!modelFormatFromName(options.format, format)) {
      err << kPrefix << msg::unknownFormat(options.format, kFormats) << '\n';
      return kStatusUsage;
    }
  } else if (!modelFormatFromPath(options.model, format)) {
    err << kPrefix << msg::formatFromExtension(options.model) << '\n';
    return kStatusUsage;
  }

  std::ifstream in(options.model, std::ios::binary);
  if (!in) {
    err << kPrefix << msg::cannotOpen(options.model, std::strerror(errno)) << '\n';
    return kStatusIo;
  }
  Model model;
  ReadFailure failure;
  if (!readModel(in, format, model, failure)) {
    err << locate(options.model, failure) << '\n';
    return failure.line == 0 ? kStatusIo : kStatusBadInput;
  }

  // A fixed node's function becomes the constant.
  for (const Fix& fix : options.fixes) {
    std::size_t node = 0;
    while (node < model.nodeCount() && model.names[node] != fix.name) ++node;
    if (node == model.nodeCount()) {
      err << kPrefix << unknownNode(fix.name) << '\n';
      return kStatusUsage;
    }
    model.functions[node] = fix.value ? kTrueExpr : kFalseExpr;
  }

  // The AND-NOT network, built in this process.
  AndNotNetwork andNot;
  {
    std::stringstream input, report, log, messages;
    writeGatewrightInput(input, model);
    const int status = runBuilder(input, report, messages, log);
    GatewrightReport parsed;
    if (status != 0 || !readGatewrightReport(report, parsed, failure) ||
        !readTreeLog(log, parsed, andNot, failure) || parsed.initialCount != model.nodeCount()) {
      err << kPrefix << builderFailed(status) << '\n';
      return kStatusBadInput;
    }
  }
  const fixpoints::Network network = analysisNetwork(andNot, model.nodeCount());
  andNot = AndNotNetwork();

  if (options.count) {
    std::string number;
    try {
      number = fixpoints::countSteadyStates(network).decimal();
    } catch (const fixpoints::CountTooLarge&) {
      err << kPrefix << kCountGivesUp << '\n';
      return kStatusOutOfMemory;
    }
    out << number << '\n';
    out.flush();
    if (!out) {
      err << kPrefix << msg::cannotWrite("standard output", std::strerror(errno)) << '\n';
      return kStatusIo;
    }
    if (!options.quiet) err << statesText(number) << " (counted) in " << seconds(start) << " s\n";
    return kStatusOk;
  }

  StateWriter writer(out);
  std::string header;
  for (std::size_t node = 0; node < model.nodeCount(); ++node)
    header += model.names[node] + (node + 1 == model.nodeCount() ? "\n" : "\t");
  out << header;
  const fixpoints::EnumerationResult result = fixpoints::enumerateSteadyStates(
      network, options.limit, [&](const fixpoints::State& state) { return writer.write(state); });
  writer.flush();
  out.flush();
  if (!out) {
    err << kPrefix << msg::cannotWrite("standard output", std::strerror(errno)) << '\n';
    return kStatusIo;
  }
  if (!options.quiet)
    err << statesText(std::to_string(result.found))
        << (result.complete ? " (all)" : " (stopped at --limit)") << " in " << seconds(start)
        << " s\n";
  return kStatusOk;
}
