// Every command's arguments go through one scanner (scanArguments): it splits
// "--name=value", gives value options their values, answers --help and
// --version, ends the options at "--" and hands the rest to the command as
// files. The commands then check what their options must hold.
#include "gatekit/options.h"

#include <cstddef>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "check/messages.h"
#include "export/formats.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "help/gatekit.h"

namespace gatekit {

namespace {

// An option a command takes: a flag, or one with a value, stored at `target`.
struct KnownOption {
  const char* name;
  std::string* value = nullptr;  // nullptr for a flag
  bool* flag = nullptr;
  std::vector<std::string>* values = nullptr;  // an option that may be given again: every value
};

// What a wrong command line prints: the command's prefix and the message, or
// (check) only the command's usage.
struct Complaint {
  const char* prefix;
  const char* usage;  // printed instead of any message when not null

  bool operator()(std::ostream& err, const std::string& message) const {
    if (usage != nullptr)
      err << usage;
    else
      err << prefix << message << '\n';
    return false;
  }
};

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Reads `args` against `options`; what is no option goes to `files`. An
// option given twice keeps its last value.
CommandLine scanArguments(const Arguments& args, const std::vector<KnownOption>& options, Arguments& files,
                          const Complaint& complain, std::ostream& err) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == kStandardInputName || arg.empty() || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (isHelp(arg)) return CommandLine::Help;
    if (arg == "--version") return CommandLine::Version;
    // "--name=value" carries its value; the name is what stands before '='.
    std::string name = arg;
    std::string value;
    bool inlineValue = false;
    const std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name.resize(equals);
      value = arg.substr(equals + 1);
      inlineValue = true;
    }
    const KnownOption* known = nullptr;
    for (const KnownOption& option : options)
      if (name == option.name) known = &option;
    if (known == nullptr || (known->flag != nullptr && inlineValue)) {
      complain(err, msg::unknownOption(arg));
      return CommandLine::Wrong;
    }
    if (known->flag != nullptr) {
      *known->flag = true;
      continue;
    }
    if (!inlineValue) {
      if (i + 1 == args.size()) {
        complain(err, msg::missingValue(name));
        return CommandLine::Wrong;
      }
      value = args[++i];
    }
    // "--map=" names no file: a wrong command line, not an option left out.
    if (value.empty()) {
      complain(err, msg::missingValue(name));
      return CommandLine::Wrong;
    }
    if (known->values != nullptr)
      known->values->push_back(value);
    else
      *known->value = value;
  }
  return CommandLine::Run;
}

// A model format from --format (import) or --from (convert), or else from
// the model's extension.
bool modelFormat(const std::string& model, const std::string& given, const char* option,
                 model::ModelFormat& format, const Complaint& complain, std::ostream& err) {
  if (!given.empty()) {
    if (model::modelFormatFromName(given, format)) return true;
    return complain(err, msg::unknownFormat(given, model::modelFormatChoices()));
  }
  if (model == kStandardInputName) return complain(err, msg::formatOfStandardInput(option));
  if (model::modelFormatFromPath(model, format)) return true;
  return complain(err, msg::formatFromExtension(model, model::modelFormatExtensions(), option));
}

// The format and form that --format and --form name (`form` empty: the
// network form); the form must be one the format has.
bool exportChoice(const std::string& format, const std::string& form, ExportChoice& choice,
                  const Complaint& complain, std::ostream& err) {
  choice.format = exporting::exportFormatNamed(format);
  if (choice.format == nullptr)
    return complain(err,
                    msg::unknownFormat(format, exporting::exportFormatNames(exporting::ExportForm::Network)));
  choice.form = exporting::ExportForm::Network;
  if (form.empty()) return true;
  if (!exporting::exportFormFromName(form, choice.form)) return complain(err, msg::unknownForm(form));
  if (choice.form == exporting::ExportForm::Network || choice.format->model != nullptr) return true;
  return complain(err, msg::noModelForm(format, exporting::exportFormatNames(exporting::ExportForm::Model)));
}

// At most one of the files read is standard input.
bool oneStandardInput(const std::vector<const std::string*>& inputs, const Complaint& complain,
                      std::ostream& err) {
  std::size_t count = 0;
  for (const std::string* input : inputs) count += *input == kStandardInputName ? 1 : 0;
  return count <= 1 || complain(err, msg::oneStandardInput());
}

// The files written besides the result take names, not standard output.
bool namedOutputs(const std::vector<std::pair<const char*, const std::string*>>& outputs,
                  const Complaint& complain, std::ostream& err) {
  for (const auto& [option, path] : outputs)
    if (*path == kStandardInputName) return complain(err, msg::outputNotStandard(option));
  return true;
}

// Exactly one file, the model.
bool oneModel(const Arguments& files, std::string& model, const Complaint& complain, std::ostream& err) {
  if (files.size() != 1) return complain(err, msg::oneModel());
  model = files[0];
  return true;
}

CommandLine wrongUnless(bool right) { return right ? CommandLine::Run : CommandLine::Wrong; }

// A whole number in decimal, at most 2^64 - 1; zero only where `zero`.
bool wholeNumber(const std::string& text, const char* option, bool zero, std::uint64_t& value,
                 const Complaint& complain, std::ostream& err) {
  bool digits = !text.empty() && text.size() <= 20;
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  std::uint64_t read = 0;
  for (std::size_t i = 0; digits && i < text.size(); ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    digits = read <= (~std::uint64_t{0} - digit) / 10;
    read = read * 10 + digit;
  }
  if (!digits || (!zero && read == 0)) return complain(err, msg::badNumber(option, text, zero));
  value = read;
  return true;
}

// The value of --limit: a positive whole number; "" leaves `limit` at 0.
bool readLimit(const std::string& value, std::uint64_t& limit, const Complaint& complain, std::ostream& err) {
  return value.empty() || wholeNumber(value, "--limit", false, limit, complain, err);
}

// The --fix values, NAME=0 or NAME=1, in command-line order; a name given
// twice must keep its value. The names are checked against the model once it
// is read (applyFixes, gatekit/steps.h).
bool readFixes(const std::vector<std::string>& values, std::vector<NodeFix>& fixes, const Complaint& complain,
               std::ostream& err) {
  for (const std::string& fix : values) {
    const std::size_t equals = fix.rfind('=');
    const std::string bit = equals == std::string::npos ? "" : fix.substr(equals + 1);
    if (equals == 0 || (bit != "0" && bit != "1")) return complain(err, msg::badFix(fix));
    const NodeFix read{fix.substr(0, equals), bit == "1"};
    if (contradictingFix(fixes, read) != nullptr) return complain(err, msg::contradictoryFix(read.name));
    fixes.push_back(read);
  }
  return true;
}

}  // namespace

const NodeFix* contradictingFix(const std::vector<NodeFix>& fixes, const NodeFix& fix) {
  for (const NodeFix& earlier : fixes)
    if (earlier.name == fix.name && earlier.value != fix.value) return &earlier;
  return nullptr;
}

CommandLine readImportOptions(const Arguments& args, ImportOptions& options, std::ostream& err) {
  const Complaint complain{msg::kImportPrefix, nullptr};
  std::string format;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--format", &format},
                                          {"--map", &options.map},
                                          {"--quiet", nullptr, &options.quiet},
                                          {"--verbose", nullptr, &options.verbose}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  return wrongUnless(oneModel(files, options.model, complain, err) &&
                     namedOutputs({{"--map", &options.map}}, complain, err) &&
                     modelFormat(options.model, format, "--format", options.format, complain, err));
}

CommandLine readExportOptions(const Arguments& args, ExportOptions& options, std::ostream& err) {
  const Complaint complain{msg::kExportPrefix, nullptr};
  std::string format, form;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--map", &options.map},
                                          {"--report", &options.report},
                                          {"--log", &options.log},
                                          {"--format", &format},
                                          {"--form", &form}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  if (!files.empty()) {
    complain(err, msg::unknownOption(files[0]));
    return CommandLine::Wrong;
  }
  const std::pair<const std::string*, const char*> required[] = {
      {&options.map, "--map"}, {&options.report, "--report"}, {&options.log, "--log"}, {&format, "--format"}};
  for (const auto& option : required)
    if (option.first->empty()) {
      complain(err, msg::missingOption(option.second));
      return CommandLine::Wrong;
    }
  return wrongUnless(exportChoice(format, form, options.choice, complain, err) &&
                     oneStandardInput({&options.map, &options.report, &options.log}, complain, err));
}

CommandLine readConvertOptions(const Arguments& args, ConvertOptions& options, std::ostream& err) {
  const Complaint complain{msg::kConvertPrefix, nullptr};
  std::string from, format, form;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--format", &format},
                                          {"--form", &form},
                                          {"--from", &from},
                                          {"-o", &options.output},
                                          {"--map", &options.map},
                                          {"--report", &options.report},
                                          {"--log", &options.log},
                                          {"--quiet", nullptr, &options.quiet},
                                          {"--verbose", nullptr, &options.verbose}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  if (!oneModel(files, options.model, complain, err)) return CommandLine::Wrong;
  if (format.empty()) {
    complain(err, msg::missingOption("--format"));
    return CommandLine::Wrong;
  }
  return wrongUnless(
      exportChoice(format, form, options.choice, complain, err) &&
      namedOutputs({{"--map", &options.map}, {"--report", &options.report}, {"--log", &options.log}},
                   complain, err) &&
      modelFormat(options.model, from, "--from", options.from, complain, err));
}

CommandLine readCheckArguments(const Arguments& args, CheckArguments& check, std::ostream& err) {
  // A wrong command line prints check's usage, as it always has; a model
  // whose format cannot be told gets import's message.
  const Complaint complain{nullptr, help::gatekit::kCheckUsage};
  std::string model, map, format;
  const CommandLine line = scanArguments(
      args,
      {{"--entries", nullptr, &check.entries}, {"--model", &model}, {"--map", &map}, {"--format", &format}},
      check.files, complain, err);
  if (line != CommandLine::Run) return line;
  check.model = !model.empty();
  // --map and --format belong to the model form, which excludes --entries.
  const bool right = check.model
                         ? !check.entries && check.files.size() == 2
                         : map.empty() && format.empty() && check.files.size() == (check.entries ? 2u : 3u);
  if (!right) {
    complain(err, "");
    return CommandLine::Wrong;
  }
  if (check.model) {
    if (!modelFormat(model, format, "--format", check.modelFormat, {check::msg::kCheckPrefix, nullptr}, err))
      return CommandLine::Wrong;
    check.files.insert(check.files.begin(), model);
    if (!map.empty()) check.files.push_back(map);
  }
  std::vector<const std::string*> inputs;
  for (const std::string& file : check.files) inputs.push_back(&file);
  return wrongUnless(oneStandardInput(inputs, {check::msg::kCheckPrefix, nullptr}, err));
}

// The model an analysis command reads: one MODEL file, its format (from
// --format or its extension) and the --fix values.
bool analysedModel(const Arguments& files, const std::string& format, const std::vector<std::string>& fixes,
                   std::string& model, model::ModelFormat& modelFormatRead, std::vector<NodeFix>& fixesRead,
                   const Complaint& complain, std::ostream& err) {
  return oneModel(files, model, complain, err) &&
         modelFormat(model, format, "--format", modelFormatRead, complain, err) &&
         readFixes(fixes, fixesRead, complain, err);
}

CommandLine readFixpointsOptions(const Arguments& args, FixpointsOptions& options, std::ostream& err) {
  const Complaint complain{msg::kFixpointsPrefix, nullptr};
  std::string format, limit;
  std::vector<std::string> fixes;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--format", &format},
                                          {"--fix", nullptr, nullptr, &fixes},
                                          {"--limit", &limit},
                                          {"--count", nullptr, &options.count},
                                          {"--quiet", nullptr, &options.quiet}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  if (!analysedModel(files, format, fixes, options.model, options.format, options.fixes, complain, err) ||
      !readLimit(limit, options.limit, complain, err))
    return CommandLine::Wrong;
  if (!limit.empty() && options.count) return wrongUnless(complain(err, msg::kCountWithLimit));
  return CommandLine::Run;
}

CommandLine readTrapspacesOptions(const Arguments& args, TrapspacesOptions& options, std::ostream& err) {
  const Complaint complain{msg::kTrapspacesPrefix, nullptr};
  std::string format, limit;
  std::vector<std::string> fixes;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--format", &format},
                                          {"--fix", nullptr, nullptr, &fixes},
                                          {"--limit", &limit},
                                          {"--max", nullptr, &options.maximal},
                                          {"--quiet", nullptr, &options.quiet}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  return wrongUnless(
      analysedModel(files, format, fixes, options.model, options.format, options.fixes, complain, err) &&
      readLimit(limit, options.limit, complain, err));
}

namespace {

bool update(const std::string& value, simulation::Update& update, const Complaint& complain,
            std::ostream& err) {
  if (value.empty()) return complain(err, msg::missingOption("--update"));
  if (value != "sync" && value != "async") return complain(err, msg::badUpdate(value));
  update = value == "sync" ? simulation::Update::Sync : simulation::Update::Async;
  return true;
}

}  // namespace

CommandLine readAttractorsOptions(const Arguments& args, AttractorsOptions& options, std::ostream& err) {
  const Complaint complain{msg::kAttractorsPrefix, nullptr};
  std::string format, updateName, limit, maxStates, bddNodes;
  std::vector<std::string> fixes;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--format", &format},
                                          {"--update", &updateName},
                                          {"--fix", nullptr, nullptr, &fixes},
                                          {"--limit", &limit},
                                          {"--max-states", &maxStates},
                                          {"--bdd-nodes", &bddNodes},
                                          {"--quiet", nullptr, &options.quiet}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  return wrongUnless(
      analysedModel(files, format, fixes, options.model, options.format, options.fixes, complain, err) &&
      update(updateName, options.update, complain, err) && readLimit(limit, options.limit, complain, err) &&
      (maxStates.empty() || wholeNumber(maxStates, "--max-states", true, options.maxStates, complain, err)) &&
      (bddNodes.empty() || wholeNumber(bddNodes, "--bdd-nodes", false, options.bddNodes, complain, err)));
}

CommandLine readSimulateOptions(const Arguments& args, SimulateOptions& options, std::ostream& err) {
  const Complaint complain{msg::kSimulatePrefix, nullptr};
  std::string format, updateName, init, steps, runs, seed;
  std::vector<std::string> fixes;
  Arguments files;
  const CommandLine line = scanArguments(args,
                                         {{"--format", &format},
                                          {"--update", &updateName},
                                          {"--fix", nullptr, nullptr, &fixes},
                                          {"--init", &init},
                                          {"--steps", &steps},
                                          {"--runs", &runs},
                                          {"--seed", &seed},
                                          {"--quiet", nullptr, &options.quiet}},
                                         files, complain, err);
  if (line != CommandLine::Run) return line;
  if (!analysedModel(files, format, fixes, options.model, options.format, options.fixes, complain, err) ||
      !update(updateName, options.update, complain, err) ||
      (!steps.empty() && !wholeNumber(steps, "--steps", true, options.steps, complain, err)) ||
      (!runs.empty() && !wholeNumber(runs, "--runs", false, options.runs, complain, err)) ||
      (!seed.empty() && !wholeNumber(seed, "--seed", true, options.seed, complain, err)))
    return CommandLine::Wrong;
  options.randomStart = init == "random";
  if (init.empty() || options.randomStart) return CommandLine::Run;
  // NAME=0|1 pairs, comma-separated, each name once; the names are checked
  // against the model once it is read.
  std::vector<std::string> pairs;
  for (std::size_t begin = 0;;) {
    const std::size_t comma = init.find(',', begin);
    pairs.push_back(init.substr(begin, comma - begin));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  std::vector<NodeFix> start;
  for (const std::string& pair : pairs) {
    const std::size_t equals = pair.rfind('=');
    const std::string bit = equals == std::string::npos ? "" : pair.substr(equals + 1);
    if (equals == 0 || (bit != "0" && bit != "1")) return wrongUnless(complain(err, msg::badInit(init)));
    const NodeFix read{pair.substr(0, equals), bit == "1"};
    for (const NodeFix& earlier : start)
      if (earlier.name == read.name) return wrongUnless(complain(err, msg::badInit(init)));
    start.push_back(read);
  }
  options.start = std::move(start);
  return CommandLine::Run;
}

namespace {

// Runs a reader of options with a complaint that keeps the bare message.
template <typename Reader>
bool withProblem(std::string& problem, const Reader& read) {
  std::ostringstream err;
  const bool right = read(Complaint{"", nullptr}, err);
  problem = err.str();
  if (!problem.empty() && problem.back() == '\n') problem.pop_back();
  return right;
}

}  // namespace

bool modelFormatOf(const std::string& model, const std::string& given, const char* option,
                   model::ModelFormat& format, std::string& problem) {
  return withProblem(problem, [&](const Complaint& complain, std::ostream& err) {
    return modelFormat(model, given, option, format, complain, err);
  });
}

bool exportChoiceOf(const std::string& format, const std::string& form, ExportChoice& choice,
                    std::string& problem) {
  return withProblem(problem, [&](const Complaint& complain, std::ostream& err) {
    return exportChoice(format, form, choice, complain, err);
  });
}

bool limitOf(const std::string& value, std::uint64_t& limit, std::string& problem) {
  return withProblem(problem, [&](const Complaint& complain, std::ostream& err) {
    return readLimit(value, limit, complain, err);
  });
}

bool fixesOf(const std::vector<std::string>& values, std::vector<NodeFix>& fixes, std::string& problem) {
  return withProblem(problem, [&](const Complaint& complain, std::ostream& err) {
    return readFixes(values, fixes, complain, err);
  });
}

}  // namespace gatekit
