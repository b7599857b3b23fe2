// `Gatekit screen`: one analysis per perturbation of a model (one or two
// nodes held at a value), one tab-separated row each, run in worker
// processes on the model read once (screen/). Also merges the outputs of a
// sharded screen (--merge). The rows are written in row order as they are
// done and flushed, straight into -o (no temporary file): a screen that a
// signal stops keeps every row it finished, and --resume goes on from it.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "gatekit/analysis.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/help.h"
#include "gatekit/messages.h"
#include "gatekit/network_step.h"
#include "gatekit/options.h"
#include "gatekit/stop_signals.h"
#include "help/gatekit.h"
#include "screen/screen.h"
#include "screen/workers.h"

namespace gatekit {

namespace {

// What screen's own options hold, beyond those of every analysis
// (the model, --format, --fix, --limit, --quiet).
struct ScreenOptions {
  bool doubles = false;                   // --perturb double
  std::vector<std::string> nodes;         // --nodes; empty: every node not held by --fix
  std::vector<bool> values{false, true};  // --values, in the order given
  std::string analysis = "trapspaces";    // --analysis trapspaces|fixpoints|attractors
  std::vector<std::string> phenotype;     // --phenotype
  std::uint64_t maxStates = 1000;         // --max-states (attractors)
  std::uint64_t jobs = 1;                 // --jobs
  std::uint64_t timeout = 0;              // --timeout: seconds per row at most; 0: no limit
  std::uint64_t shard = 1;                // --shard I/N
  std::uint64_t shards = 1;
  std::string output;  // -o; empty or "-": standard output
  std::string resume;  // --resume FILE
};

// The text of screen's own options, as the scanner hands them over.
struct ScreenTexts {
  std::string perturb, nodes, values, analysis, phenotype, maxStates, jobs, shard, timeout;
};

// A comma-separated list of names, none empty, none twice.
bool nameList(const std::string& value, const char* option, std::vector<std::string>& names,
              const Complaint& complain, std::ostream& err) {
  names = commaSeparated(value);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k].empty()) return complain(err, msg::badNameList(option, value));
    for (std::size_t earlier = 0; earlier < k; ++earlier)
      if (names[earlier] == names[k]) return complain(err, msg::badNameList(option, value));
  }
  return true;
}

bool readScreenTexts(const ScreenTexts& texts, ScreenOptions& options, const Complaint& complain,
                     std::ostream& err) {
  if (!texts.perturb.empty() && texts.perturb != "single" && texts.perturb != "double")
    return complain(err, msg::badChoice("--perturb", "single or double", texts.perturb));
  options.doubles = texts.perturb == "double";
  if (!texts.analysis.empty()) {
    if (texts.analysis != "trapspaces" && texts.analysis != "fixpoints" && texts.analysis != "attractors")
      return complain(err,
                      msg::badChoice("--analysis", "trapspaces, fixpoints or attractors", texts.analysis));
    options.analysis = texts.analysis;
  }
  if (!texts.values.empty()) {
    if (texts.values != "0" && texts.values != "1" && texts.values != "0,1" && texts.values != "1,0")
      return complain(err, msg::badChoice("--values", "0, 1, 0,1 or 1,0", texts.values));
    options.values.clear();
    for (const char c : texts.values)
      if (c != ',') options.values.push_back(c == '1');
  }
  if ((!texts.nodes.empty() && !nameList(texts.nodes, "--nodes", options.nodes, complain, err)) ||
      (!texts.phenotype.empty() &&
       !nameList(texts.phenotype, "--phenotype", options.phenotype, complain, err)) ||
      (!texts.maxStates.empty() &&
       !wholeNumber(texts.maxStates, "--max-states", true, options.maxStates, complain, err)) ||
      (!texts.jobs.empty() && !wholeNumber(texts.jobs, "--jobs", false, options.jobs, complain, err)) ||
      (!texts.timeout.empty() &&
       !wholeNumber(texts.timeout, "--timeout", false, options.timeout, complain, err)))
    return false;
  if (options.jobs > 1024) return complain(err, msg::badChoice("--jobs", "1 to 1024", texts.jobs));
  if (options.timeout > 1000000000)
    return complain(err, msg::badChoice("--timeout", "1 to 1000000000 seconds", texts.timeout));
  if (!texts.shard.empty()) {
    // I/N with 1 <= I <= N.
    const std::size_t slash = texts.shard.find('/');
    std::ostringstream ignored;
    const Complaint silent{"", nullptr};
    if (slash == std::string::npos ||
        !wholeNumber(texts.shard.substr(0, slash), "--shard", false, options.shard, silent, ignored) ||
        !wholeNumber(texts.shard.substr(slash + 1), "--shard", false, options.shards, silent, ignored) ||
        options.shard > options.shards)
      return complain(err, msg::badShard(texts.shard));
  }
  return true;
}

// What decides a screen's rows beyond their labels and its header, as the
// options that say it: an output written to a file keeps it in an extended
// attribute (the file's bytes stay those of the rows), and --resume refuses
// a file that says another screen. A file without it (an older build's, a
// copy, a file system without such attributes) is checked by its rows only.
constexpr const char* kIdentityAttribute = "user.gatekit.screen";

// "OPTION VALUE" lines; --nodes as a hash of the names in order, which may
// be thousands.
std::string screenIdentity(const screen::Plan& plan, const model::BooleanModel& model,
                           const std::vector<NodeFix>& fixes) {
  const auto namesOf = [&](const std::vector<std::size_t>& nodes) {
    std::string names;
    for (const std::size_t node : nodes) names += (names.empty() ? "" : ",") + model.names[node];
    return names;
  };
  std::vector<std::string> fixed;
  for (const NodeFix& fix : fixes) fixed.push_back(fix.name + (fix.value ? "=1" : "=0"));
  std::sort(fixed.begin(), fixed.end());
  std::string fixText;
  for (const std::string& fix : fixed) fixText += (fixText.empty() ? "" : ",") + fix;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : namesOf(plan.nodes)) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string values;
  for (const bool value : plan.values) values += std::string(values.empty() ? "" : ",") + (value ? "1" : "0");
  std::string text = "--analysis ";
  text += plan.analysis == screen::Analysis::Fixpoints    ? "fixpoints"
          : plan.analysis == screen::Analysis::Attractors ? "attractors"
                                                          : "trapspaces";
  text += "\n--limit " + std::to_string(plan.limit) + "\n";
  if (plan.analysis == screen::Analysis::Attractors)
    text += "--max-states " + std::to_string(plan.maxStates) + "\n";
  text += "--fix " + (fixText.empty() ? std::string("none") : fixText) + "\n";
  text += "--perturb " + std::string(plan.doubles ? "double" : "single") + "\n";
  text += "--values " + values + "\n";
  text += "--nodes " + std::to_string(plan.nodes.size()) + ":" + std::to_string(hash) + "\n";
  text += "--phenotype " + (plan.phenotype.empty() ? std::string("none") : namesOf(plan.phenotype)) + "\n";
  return text;
}

// Why the screen that `path` says it holds is not `identity`'s; empty when
// it is, or when the file says nothing.
std::string otherScreenOf(const std::string& path, const std::string& identity) {
  std::string stored(4096, '\0');
  ssize_t size = ::getxattr(path.c_str(), kIdentityAttribute, stored.data(), stored.size());
  if (size < 0 && errno == ERANGE) {
    size = ::getxattr(path.c_str(), kIdentityAttribute, nullptr, 0);
    if (size < 0) return "";
    stored.assign(static_cast<std::size_t>(size), '\0');
    size = ::getxattr(path.c_str(), kIdentityAttribute, stored.data(), stored.size());
  }
  if (size < 0) return "";
  stored.resize(static_cast<std::size_t>(size));
  // The first option whose line differs; options that one side does not
  // have (--max-states outside attractors) say nothing.
  const auto lines = [](const std::string& text) {
    std::map<std::string, std::string> byOption;
    std::vector<std::string> order;
    std::size_t begin = 0;
    while (begin < text.size()) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(begin, end - begin);
      const std::size_t space = line.find(' ');
      if (space != std::string::npos) {
        byOption[line.substr(0, space)] = line.substr(space + 1);
        order.push_back(line.substr(0, space));
      }
      begin = end + 1;
    }
    return std::make_pair(byOption, order);
  };
  const auto [theirs, ignored] = lines(stored);
  const auto [ours, order] = lines(identity);
  for (const std::string& option : order) {
    const auto found = theirs.find(option);
    if (found == theirs.end() || found->second == ours.at(option)) continue;
    if (option == "--nodes") return "it was written for other --nodes";
    return "it was written with " + option + " " + found->second + ", not " + option + " " + ours.at(option);
  }
  return "";
}

// Where the rows go: standard output, or -o written in place.
class RowOutput {
 public:
  explicit RowOutput(std::ostream& out) : out_(out) {}
  ~RowOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  RowOutput(const RowOutput&) = delete;
  RowOutput& operator=(const RowOutput&) = delete;

  // Opens `path`, keeping its first `keep` bytes (what a resumed screen
  // already wrote there) and dropping the rest.
  bool open(const std::string& path, std::size_t keep) {
    // A device or a FIFO (/dev/stdout into a pipe) is written as it is.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat status {};
    if (fd_ < 0 || ::fstat(fd_, &status) != 0 ||
        (S_ISREG(status.st_mode) && (::ftruncate(fd_, static_cast<off_t>(keep)) != 0 ||
                                     ::lseek(fd_, static_cast<off_t>(keep), SEEK_SET) < 0))) {
      error_ = errno;
      return false;
    }
    return true;
  }
  bool write(const std::string& text) {
    if (fd_ < 0) {
      out_ << text;
      return static_cast<bool>(out_.flush());
    }
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t put = ::write(fd_, text.data() + at, text.size() - at);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error_ = put < 0 ? errno : ENOSPC;
        return false;
      }
      at += static_cast<std::size_t>(put);
    }
    return true;
  }
  bool close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) == 0) return true;
    error_ = errno;
    return false;
  }
  bool toFile() const { return fd_ >= 0; }
  // Marks the file as the output of the screen `identity` says; where the
  // file system keeps no such attributes, the file goes without.
  void mark(const std::string& identity) {
    if (fd_ >= 0) (void)::fsetxattr(fd_, kIdentityAttribute, identity.data(), identity.size(), 0);
  }
  std::string reason() const { return std::strerror(error_); }

 private:
  std::ostream& out_;
  int fd_ = -1;
  int error_ = 0;
};

bool readWhole(const std::string& path, std::string& text, std::ostream& err) {
  InputFile in;
  if (!in.open(path)) {
    err << msg::kScreenPrefix << msg::cannotOpen(path, in.reason()) << '\n';
    return false;
  }
  if (!in.readAll(text)) {
    err << msg::kScreenPrefix << msg::cannotRead(files::shownName(path)) << ": " << in.reason() << '\n';
    return false;
  }
  return true;
}

// Whether the command line asks for --merge (before any "--").
bool mergeAsked(const Arguments& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--merge") return true;
  }
  return false;
}

// Gatekit screen --merge FILE... [-o FILE]
int runMerge(const Arguments& args, std::ostream& out, std::ostream& err) {
  const Complaint complain{msg::kScreenPrefix, nullptr};
  bool merge = false, quiet = false;
  struct {
    std::string output;
    Arguments files;
  } options;
  const CommandLine line = scanArguments(
      args, {{"--merge", nullptr, &merge}, {"-o", &options.output}, {"--quiet", nullptr, &quiet}},
      options.files, complain, err);
  if (line == CommandLine::Wrong) return kStatusUsage;
  if (line != CommandLine::Run)
    return answerHelp(line, help::gatekit::kScreenHelp, msg::kScreenPrefix, out, err);
  if (options.files.empty()) {
    complain(err, msg::kMergeNeedsFiles);
    return kStatusUsage;
  }
  std::size_t standardInputs = 0;
  for (const std::string& file : options.files) standardInputs += file == kStandardInputName ? 1 : 0;
  if (standardInputs > 1) {
    complain(err, msg::oneStandardInput());
    return kStatusUsage;
  }
  std::vector<screen::MergeInput> inputs;
  for (const std::string& file : options.files) {
    inputs.push_back({files::shownName(file), {}});
    if (!readWhole(file, inputs.back().text, err)) return kStatusIo;
  }
  std::string merged, problem;
  if (!screen::mergeOutputs(inputs, merged, problem)) {
    err << msg::kScreenPrefix << msg::cannotMerge(problem) << '\n';
    return kStatusBadInput;
  }
  // The merged file is written whole through a temporary file, as the
  // other commands write theirs.
  if (options.output.empty() || options.output == kStandardInputName) {
    out << merged;
    return files::flushStandardOutput(out, msg::kScreenPrefix, err) ? kStatusOk : kStatusIo;
  }
  for (const std::string& file : options.files) {
    InputFile in;
    if (file != kStandardInputName && in.open(file) && in.isFile(options.output)) {
      err << msg::kScreenPrefix << msg::outputIsInput("-o", options.output, file) << '\n';
      return kStatusUsage;
    }
  }
  OutputFile file;
  if (!files::open(file, options.output, msg::kScreenPrefix, err)) return kStatusIo;
  file.stream() << merged;
  if (!files::close(file, options.output, msg::kScreenPrefix, err) ||
      !files::commit(file, options.output, msg::kScreenPrefix, err))
    return kStatusIo;
  return kStatusOk;
}

// The node indices that `names` name, or a usage error.
bool nodesNamed(const model::BooleanModel& model, const std::vector<std::string>& names, const char* option,
                std::vector<std::size_t>& nodes, std::ostream& err) {
  std::map<std::string, std::size_t> index;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) index.emplace(model.names[node], node);
  for (const std::string& name : names) {
    const auto found = index.find(name);
    if (found == index.end()) {
      err << msg::kScreenPrefix << msg::unknownScreenNode(option, name) << '\n';
      return false;
    }
    nodes.push_back(found->second);
  }
  return true;
}

// The rows of a resumed output that this run keeps, by row number, and
// the length of its leading part that is already in order (header, then
// rows from the range's first on without a gap), which stays in place when
// the output is that same file.
struct Resumed {
  std::map<std::uint64_t, std::string> rows;
  std::size_t orderedPrefix = 0;
  std::uint64_t orderedEnd = 0;  // the rows below it are in that part
};

// The tab-separated field `index` of a row's line (without its line feed).
std::string fieldOf(const std::string& line, std::size_t index) {
  std::size_t begin = 0;
  for (std::size_t k = 0; k < index; ++k) {
    begin = line.find('\t', begin);
    if (begin == std::string::npos) return "";
    ++begin;
  }
  const std::size_t end = line.find_first_of("\t\n", begin);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Why a resumed row cannot have been written with this screen's --limit:
// a row that reached its limit holds exactly that many results, and one
// that did not holds fewer (the steady states may have exactly the limit:
// they look for one more before they call it reached). Empty when it fits.
std::string limitMismatch(const screen::Plan& plan, const std::string& line) {
  const std::string status = fieldOf(line, 2), results = fieldOf(line, 3);
  if (status != "done" && status != "limit") return "";  // a resource or an error says nothing of it
  std::uint64_t count = 0;
  for (const char c : results) {
    if (c < '0' || c > '9' || count > (UINT64_MAX - 9) / 10) return "is no row of a screen (its results)";
    count = count * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (results.empty()) return "is no row of a screen (its results)";
  const bool fits = status == "limit" ? count == plan.limit
                                      : count < plan.limit || (count == plan.limit &&
                                                               plan.analysis == screen::Analysis::Fixpoints);
  if (fits) return "";
  return "says " + status + " with " + results + " results, which --limit " + std::to_string(plan.limit) +
         " does not give (was it written with another --limit?)";
}

// Computes the first resumed row that ended by itself (done or limit)
// again, in a worker as every row, and compares the two lines: a file
// written with another --analysis, --max-states or --fix, or by another
// model, differs there. Not checked when there is no such row, or when the
// row now ends on a resource or an error (a time limit, memory).
int checkFirstResumedRow(screen::Screen& screen, const Resumed& resumed, unsigned timeLimit,
                         const std::string& path, std::ostream& err) {
  for (const auto& [row, line] : resumed.rows) {
    const std::string status = fieldOf(line, 2);
    if (status != "done" && status != "limit") continue;
    screen::RunSettings settings;
    settings.timeLimit = timeLimit;
    std::string computed;
    screen::runRows(
        screen, {row, row + 1}, nullptr, settings,
        [&](std::uint64_t, const std::string& text) {
          computed = text;
          return true;
        },
        nullptr);
    const std::string now = fieldOf(computed, 2);
    if (computed.empty() || computed == line || (now != "done" && now != "limit")) return kStatusOk;
    err << msg::kScreenPrefix
        << msg::notThisScreen(path, "its row " + std::to_string(row) + " (" + screen.labelOf(row) +
                                        ") is not what this screen gives for it (was it written with another "
                                        "--analysis, --fix or --max-states, or of another model?)")
        << '\n';
    return kStatusBadInput;
  }
  return kStatusOk;
}

// An exit status: kStatusIo when the file cannot be read, kStatusBadInput
// when it is not an output of this screen's part.
int readResumed(const screen::Screen& screen, screen::RowRange range, bool withHeader,
                const std::string& path, Resumed& resumed, std::ostream& err) {
  std::string text;
  if (!readWhole(path, text, err)) return kStatusIo;
  const std::string header = screen.header();
  std::size_t begin = 0;
  bool ordered = true;
  std::uint64_t expected = range.first;
  if (withHeader) {
    // A header cut off where the write stopped holds no row: the file is
    // begun again, as an empty one is.
    if (text.size() < header.size() && header.compare(0, text.size(), text) == 0) text.clear();
    if (text.compare(0, header.size(), header) != 0 && !text.empty()) {
      err << msg::kScreenPrefix << msg::notThisScreen(path, "its header is not this screen's") << '\n';
      return kStatusBadInput;
    }
    if (!text.empty()) begin = header.size();
  }
  resumed.orderedPrefix = begin;
  resumed.orderedEnd = range.first;
  while (begin < text.size()) {
    const std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) break;  // a row cut off by the stop: done again
    const std::string line = text.substr(begin, end + 1 - begin);
    std::uint64_t row = 0;
    if (!screen::rowNumberOf(line, row) || row < range.first || row >= range.end ||
        line.compare(std::to_string(row).size() + 1, screen.labelOf(row).size() + 1,
                     screen.labelOf(row) + "\t") != 0) {
      err << msg::kScreenPrefix
          << msg::notThisScreen(path, "a line is no row of this screen's part: " +
                                          reading::msg::quoted(line.substr(0, line.size() - 1)))
          << '\n';
      return kStatusBadInput;
    }
    if (const std::string why = limitMismatch(screen.plan(), line); !why.empty()) {
      err << msg::kScreenPrefix
          << msg::notThisScreen(path,
                                "its row " + std::to_string(row) + " (" + screen.labelOf(row) + ") " + why)
          << '\n';
      return kStatusBadInput;
    }
    resumed.rows.emplace(row, line);
    ordered = ordered && row == expected;
    ++expected;
    begin = end + 1;
    if (ordered) {
      resumed.orderedPrefix = begin;
      resumed.orderedEnd = expected;
    }
  }
  return kStatusOk;
}

// The screen of a model read and fixed: its rows into standard output or
// -o, then how it ended.
AnalysisEnd screenModel(model::BooleanModel& model, const AnalysisOptions& shared,
                        const ScreenOptions& options, std::chrono::steady_clock::time_point start,
                        std::ostream& out, std::ostream& err) {
  const char* prefix = msg::kScreenPrefix;
  AnalysisEnd end;
  const auto failed = [&](int status) {
    end.status = status;
    return end;
  };
  // What is perturbed: --nodes, or every node that --fix does not hold.
  screen::Plan plan;
  plan.analysis = options.analysis == "fixpoints"    ? screen::Analysis::Fixpoints
                  : options.analysis == "attractors" ? screen::Analysis::Attractors
                                                     : screen::Analysis::TrapSpaces;
  plan.doubles = options.doubles;
  plan.values = options.values;
  plan.limit = shared.limit == 0 ? 1000 : shared.limit;
  plan.maxStates = options.maxStates;
  const auto held = [&](const std::string& name) {
    for (const NodeFix& fix : shared.fixes)
      if (fix.name == name) return true;
    return false;
  };
  if (options.nodes.empty()) {
    for (std::size_t node = 0; node < model.nodeCount(); ++node)
      if (!held(model.names[node])) plan.nodes.push_back(node);
  } else {
    for (const std::string& name : options.nodes)
      if (held(name)) {
        err << prefix << msg::heldNode(name) << '\n';
        return failed(kStatusUsage);
      }
    if (!nodesNamed(model, options.nodes, "--nodes", plan.nodes, err)) return failed(kStatusUsage);
  }
  if (!nodesNamed(model, options.phenotype, "--phenotype", plan.phenotype, err)) return failed(kStatusUsage);
  if (plan.doubles && plan.nodes.size() < 2) {
    err << prefix << msg::kTooFewNodes << '\n';
    return failed(kStatusUsage);
  }

  screen::Screen screen(
      std::move(model), std::move(plan),
      [](const model::BooleanModel& fixed, fixpoints::Network& network, std::string& reason) {
        std::ostringstream messages;
        if (buildNetwork(fixed, network, messages).ok()) return true;
        reason = messages.str();
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        return false;
      });
  const screen::RowRange range = screen::shardRange(screen.rows(), options.shard, options.shards);
  const bool withHeader = options.shard == 1;

  // Outputs apart from the model; -o may be the file that --resume reads.
  const bool toFile = !options.output.empty() && options.output != kStandardInputName;
  if (toFile) {
    InputFile in;
    if (shared.model != kStandardInputName && in.open(shared.model) && in.isFile(options.output)) {
      err << prefix << msg::outputIsInput("-o", options.output, shared.model) << '\n';
      return failed(kStatusUsage);
    }
  }
  const std::string identity = screenIdentity(screen.plan(), screen.model(), shared.fixes);
  Resumed resumed;
  bool inPlace = false;
  if (!options.resume.empty()) {
    if (const int status = readResumed(screen, range, withHeader, options.resume, resumed, err);
        status != kStatusOk)
      return failed(status);
    if (const std::string why = otherScreenOf(options.resume, identity); !why.empty()) {
      // The command line asks for another screen than the file's: a usage
      // error, where a file whose rows do not fit is bad input.
      err << prefix << msg::notThisScreen(options.resume, why) << '\n';
      return failed(kStatusUsage);
    }
    if (const int status = checkFirstResumedRow(screen, resumed, static_cast<unsigned>(options.timeout),
                                                options.resume, err);
        status != kStatusOk)
      return failed(status);
    InputFile in;
    inPlace = toFile && in.open(options.resume) && in.isFile(options.output);
  }

  RowOutput output(out);
  if (toFile && !output.open(options.output, inPlace ? resumed.orderedPrefix : 0)) {
    err << prefix << msg::cannotOpen(options.output, output.reason()) << '\n';
    return failed(kStatusIo);
  }
  output.mark(identity);
  // In place, the ordered part of the file stands; everything past it is
  // written again, in order, from what was read.
  const std::size_t keptInPlace = inPlace ? resumed.orderedPrefix : 0;
  bool writeFailed = false;
  const auto put = [&](const std::string& text) {
    if (!writeFailed && !output.write(text)) writeFailed = true;
    return !writeFailed;
  };
  if (withHeader && keptInPlace == 0) put(screen.header());
  // Resumed rows go out before the first computed row past them; those in
  // the part that stayed in place are not written again.
  const std::uint64_t inPlaceEnd =
      inPlace ? resumed.orderedEnd : range.first;  // rows below stand in the file
  auto nextKept = resumed.rows.begin();
  const auto putKeptBelow = [&](std::uint64_t row) {
    for (; nextKept != resumed.rows.end() && nextKept->first < row; ++nextKept)
      if (nextKept->first >= inPlaceEnd) put(nextKept->second);
  };

  // Progress on a terminal: done, left and the rate, twice a second.
  // Not when the rows go to the same terminal, where the two would mix.
  const bool showProgress = !shared.quiet && ::isatty(2) == 1 && (toFile || ::isatty(1) != 1);
  const std::uint64_t toRun = range.end - range.first - resumed.rows.size();
  std::uint64_t done = 0;
  auto lastShown = start;
  const auto progress = [&] {
    ++done;
    if (!showProgress) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastShown < std::chrono::milliseconds(500) && done != toRun) return;
    lastShown = now;
    const double seconds = std::chrono::duration<double>(now - start).count();
    err << '\r' << prefix
        << msg::screenProgress(done, toRun - done, seconds > 0 ? static_cast<double>(done) / seconds : 0.0)
        << "\x1b[K" << std::flush;
  };

  screen::RunResult result;
  int stopSignal = 0;
  {
    const StopSignals signals(StopSignals::Ignored::TakenOver);
    screen::RunSettings settings;
    settings.jobs = static_cast<unsigned>(options.jobs);
    settings.stop = signals.flag();
    settings.wakeFd = signals.wakeFd();
    settings.timeLimit = static_cast<unsigned>(options.timeout);
    result = screen::runRows(
        screen, range, [&](std::uint64_t row) { return resumed.rows.count(row) != 0; }, settings,
        [&](std::uint64_t row, const std::string& text) {
          putKeptBelow(row);
          return put(text);
        },
        progress);
    putKeptBelow(range.end);
    stopSignal = signals.signal();
  }
  if (showProgress && done > 0) err << '\n';
  if (!output.close()) writeFailed = true;
  if (writeFailed) {
    // Standard output that failed is reported once, by runAnalysis.
    if (toFile) err << prefix << msg::cannotWrite(options.output, output.reason()) << '\n';
    return failed(kStatusIo);
  }
  if (result.stopped) {
    end.message = msg::screenStopped(signalName(stopSignal), result.written, result.notDone,
                                     result.firstNotDone, screen.labelOf(result.firstNotDone));
    return failed(128 + (stopSignal != 0 ? stopSignal : SIGTERM));
  }
  const std::uint64_t kept = resumed.rows.size();
  end.summary = [done, kept](std::ostream& summaryErr, const std::string& seconds) {
    summaryErr << msg::screenSummary(done, kept, seconds) << '\n';
  };
  return end;
}

}  // namespace

int runScreen(const Arguments& args, std::ostream& out, std::ostream& err) {
  if (mergeAsked(args)) return runMerge(args, out, err);
  const auto start = std::chrono::steady_clock::now();
  AnalysisOptions shared;
  ScreenOptions options;
  ScreenTexts texts;
  AnalysisCommand command{msg::kScreenPrefix,
                          help::gatekit::kScreenHelp,
                          true,
                          {{"--perturb", &texts.perturb},
                           {"--nodes", &texts.nodes},
                           {"--values", &texts.values},
                           {"--analysis", &texts.analysis},
                           {"--phenotype", &texts.phenotype},
                           {"--max-states", &texts.maxStates},
                           {"--jobs", &texts.jobs},
                           {"--timeout", &texts.timeout},
                           {"--shard", &texts.shard},
                           {"-o", &options.output},
                           {"--resume", &options.resume}},
                          nullptr};
  command.rules = [&](const Complaint& complain, const std::string& limit, std::ostream& lineErr) {
    return readLimit(limit, shared.limit, complain, lineErr) &&
           readScreenTexts(texts, options, complain, lineErr);
  };
  return runAnalysis(args, command, shared, out, err, [&](model::BooleanModel& model) {
    return screenModel(model, shared, options, start, out, err);
  });
}

}  // namespace gatekit
