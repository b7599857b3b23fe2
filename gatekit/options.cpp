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

// A set usage text takes the place of both prefix and message, so the prefix may be null only when
// usage is set: streaming a null char pointer is undefined. The constant false lets a reader write
// "return complain(...)" as its failing exit.
bool Complaint::operator()(std::ostream& err, const std::string& message) const {
  if (usage != nullptr)
    err << usage;
  else
    err << prefix << message << '\n';
  return false;
}

namespace {

bool isHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

// An option with one value may be given once; --fix and the flags may
// repeat.
CommandLine scanArguments(const Arguments& args, const std::vector<OptionRow>& options, Arguments& files,
                          const Complaint& complain, std::ostream& err) {
  bool optionsEnded = false;
  // One mark per row of `options`, at the same index, set once a single-value option has received
  // its value.
  std::vector<bool> given(options.size(), false);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" begins with a dash but is a file name here, and so is an empty argument. Once the
    // options have ended everything lands here, so "-- --help" gives a file called "--help", and a
    // second "--" is a file too.
    if (optionsEnded || arg == kStandardInputName || arg.empty() || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Arguments are judged from left to right and the first decisive one wins: "--help --bogus"
    // answers Help, while "--bogus --help" is Wrong. What was stored before the return stays
    // stored, so the outputs count only when Run comes back.
    if (isHelp(arg)) return CommandLine::Help;
    if (arg == "--version") return CommandLine::Version;
    // "--name=value" carries its value; the name is what stands before '='.
    std::string name = arg;
    std::string value;
    bool inlineValue = false;
    // The first '=' splits, so "--map=a=b" gives the name "--map" and the value "a=b". Names with
    // a single dash are not split: "-o=x" stays whole and matches no "-o" row.
    const std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      name.resize(equals);
      value = arg.substr(equals + 1);
      inlineValue = true;
    }
    const OptionRow* known = nullptr;
    for (const OptionRow& option : options)
      if (name == option.name) known = &option;
    // A flag with an inline value, such as "--quiet=1", is refused like an unknown name, and the
    // message shows the whole argument.
    if (known == nullptr || (known->flag != nullptr && inlineValue)) {
      complain(err, msg::unknownOption(arg));
      return CommandLine::Wrong;
    }
    if (known->flag != nullptr) {
      *known->flag = true;
      continue;
    }
    // The next argument is taken whatever it looks like: "--map --quiet" makes "--quiet" the map's
    // value and sets no flag, and "-o -" passes the dash on. The increment of `i` keeps the loop
    // from reading the value again as an argument of its own.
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
    // This test stands before the one for repeats, which is why an option that collects its values
    // may come again.
    if (known->values != nullptr) {
      known->values->push_back(value);
      continue;
    }
    // The pointer's distance from the start of the vector is the row's index. A row that gets this
    // far has neither `flag` nor `values`, so its `value` must not be null.
    if (given[static_cast<std::size_t>(known - options.data())]) {
      complain(err, msg::givenTwice(name));
      return CommandLine::Wrong;
    }
    given[static_cast<std::size_t>(known - options.data())] = true;
    *known->value = value;
  }
  return CommandLine::Run;
}

bool modelFormat(const std::string& model, const std::string& given, const char* option,
                 model::ModelFormat& format, const Complaint& complain, std::ostream& err) {
  // A named format beats the extension, and an unknown name fails at once instead of falling back
  // to the extension.
  if (!given.empty()) {
    if (model::modelFormatFromName(given, format)) return true;
    return complain(err, msg::unknownFormat(given, model::modelFormatChoices()));
  }
  // Standard input has no extension to judge by, so its format has to come from the option.
  if (model == kStandardInputName) return complain(err, msg::formatOfStandardInput(option));
  if (model::modelFormatFromPath(model, format)) return true;
  return complain(err, msg::formatFromExtension(model, model::modelFormatExtensions(), option));
}

namespace {

// The format and form that --format and --form name (`form` empty: the
// network form); the form must be one the format has.
bool exportChoice(const std::string& format, const std::string& form, ExportChoice& choice,
                  const Complaint& complain, std::ostream& err) {
  // The choice is filled in as the checks go, so after a failure it may hold a null format or a
  // form that the format lacks.
  choice.format = exporting::exportFormatNamed(format);
  if (choice.format == nullptr)
    return complain(err,
                    msg::unknownFormat(format, exporting::exportFormatNames(exporting::ExportForm::Network)));
  // The form is set even when none is given, so a choice used before does not keep its old one.
  choice.form = exporting::ExportForm::Network;
  if (form.empty()) return true;
  if (!exporting::exportFormFromName(form, choice.form)) return complain(err, msg::unknownForm(form));
  // The network form is accepted for any format found; another form needs the format's `model` to
  // be set.
  if (choice.form == exporting::ExportForm::Network || choice.format->model != nullptr) return true;
  return complain(err, msg::noModelForm(format, exporting::exportFormatNames(exporting::ExportForm::Model)));
}

// At most one of the files read is standard input.
bool oneStandardInput(const std::vector<const std::string*>& inputs, const Complaint& complain,
                      std::ostream& err) {
  std::size_t count = 0;
  // Only the name "-" counts, so the same ordinary file may be given twice.
  for (const std::string* input : inputs) count += *input == kStandardInputName ? 1 : 0;
  return count <= 1 || complain(err, msg::oneStandardInput());
}

// The files written besides the result take names, not standard output.
bool namedOutputs(const std::vector<std::pair<const char*, const std::string*>>& outputs,
                  const Complaint& complain, std::ostream& err) {
  // An output that was not asked for has an empty path and passes. The first offender in the list
  // is the one reported.
  for (const auto& [option, path] : outputs)
    if (*path == kStandardInputName) return complain(err, msg::outputNotStandard(option));
  return true;
}

CommandLine wrongUnless(bool right) { return right ? CommandLine::Run : CommandLine::Wrong; }

}  // namespace

bool oneModel(const Arguments& files, std::string& model, const Complaint& complain, std::ostream& err) {
  if (files.size() != 1) return complain(err, msg::oneModel());
  model = files[0];
  return true;
}

bool wholeNumber(const std::string& text, const char* option, bool zero, std::uint64_t& value,
                 const Complaint& complain, std::ostream& err) {
  // The largest value, 18446744073709551615, has 20 digits. Leading zeros count towards the
  // length, so 21 characters are refused even when the number is small.
  bool digits = !text.empty() && text.size() <= 20;
  for (const char c : text) digits = digits && c >= '0' && c <= '9';
  std::uint64_t read = 0;
  for (std::size_t i = 0; digits && i < text.size(); ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    // The test comes before the multiplication, which would wrap silently. With
    // 1844674407370955161 read, a last digit 5 gives the bound (2^64 - 1 - 5) / 10 =
    // 1844674407370955161 and passes; a 6 lowers the bound to 1844674407370955160 and fails.
    digits = read <= (~std::uint64_t{0} - digit) / 10;
    read = read * 10 + digit;
  }
  if (!digits || (!zero && read == 0)) return complain(err, msg::badNumber(option, text, zero));
  // `value` is written only on success, so a caller's default survives a refused text.
  value = read;
  return true;
}

bool readLimit(const std::string& value, std::uint64_t& limit, const Complaint& complain, std::ostream& err) {
  return value.empty() || wholeNumber(value, "--limit", false, limit, complain, err);
}

std::vector<std::string> commaSeparated(const std::string& list) {
  std::vector<std::string> pieces;
  for (std::size_t begin = 0;;) {
    const std::size_t comma = list.find(',', begin);
    // Without a further comma the length is larger than what remains, and substr stops at the end.
    // "a,,b" gives "a", "" and "b"; "a," ends with an empty piece; an empty list gives one empty
    // piece, not none.
    pieces.push_back(list.substr(begin, comma - begin));
    if (comma == std::string::npos) return pieces;
    begin = comma + 1;
  }
}

bool readUpdate(const std::string& value, simulation::Update& update, const Complaint& complain,
                std::ostream& err) {
  if (value.empty()) return complain(err, msg::missingOption("--update"));
  if (value != "sync" && value != "async") return complain(err, msg::badUpdate(value));
  update = value == "sync" ? simulation::Update::Sync : simulation::Update::Async;
  return true;
}

bool nodeBitOf(const std::string& text, NodeFix& read) {
  const std::size_t equals = text.rfind('=');
  // An '=' in front would leave the name empty. As the last '=' splits, "a=b=1" is the node "a=b"
  // at 1.
  if (equals == 0 || equals == std::string::npos) return false;
  const std::string bit = text.substr(equals + 1);
  if (bit != "0" && bit != "1") return false;
  read = NodeFix{text.substr(0, equals), bit == "1"};
  return true;
}

// An empty list fails, since its single empty piece is no pair. A repeated name fails even at the
// same value, unlike in readFixes. Pairs read before a failure remain in `values`.
bool nodeValuesOf(const std::string& list, std::vector<NodeFix>& values) {
  for (const std::string& pair : commaSeparated(list)) {
    NodeFix read;
    if (!nodeBitOf(pair, read)) return false;
    for (const NodeFix& earlier : values)
      if (earlier.name == read.name) return false;
    values.push_back(read);
  }
  return true;
}

bool readFixes(const std::vector<std::string>& values, std::vector<NodeFix>& fixes, const Complaint& complain,
               std::ostream& err) {
  for (const std::string& fix : values) {
    NodeFix read;
    if (!nodeBitOf(fix, read)) return complain(err, msg::badFix(fix));
    // The test is against the fixes already taken, so "a=1" then "a=0" fails at the second. "a=1"
    // twice passes and is stored twice.
    if (contradictingFix(fixes, read) != nullptr) return complain(err, msg::contradictoryFix(read.name));
    fixes.push_back(read);
  }
  return true;
}

// The result points into `fixes` and is good only until that vector changes.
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
  // The chain stops at the first failure, so one message is printed. oneModel has to come first
  // because it fills in `options.model`, from which modelFormat may take the extension.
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
  // Export takes no files, so even a lone "-" is refused, with the message for an unknown option.
  if (!files.empty()) {
    complain(err, msg::unknownOption(files[0]));
    return CommandLine::Wrong;
  }
  // The order here decides which option is named when several are missing.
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
  // `options.output` is left out of namedOutputs, as "-" is allowed there.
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
  // The scanner refuses empty values, so an empty string here means that --model was not given.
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
    // The model goes in front and the map at the end, after the count of files was checked; two
    // files with a map become four entries.
    check.files.insert(check.files.begin(), model);
    if (!map.empty()) check.files.push_back(map);
  }
  // The pointers are taken after the insertions, which could move the strings. With --entries the
  // output is counted too, so "- -" is refused.
  std::vector<const std::string*> inputs;
  for (const std::string& file : check.files) inputs.push_back(&file);
  return wrongUnless(oneStandardInput(inputs, {check::msg::kCheckPrefix, nullptr}, err));
}

namespace {

// Runs a reader of options with a complaint that keeps the bare message.
template <typename Reader>
bool withProblem(std::string& problem, const Reader& read) {
  std::ostringstream err;
  const bool right = read(Complaint{"", nullptr}, err);
  // The text is copied on success as well, which clears a problem left from an earlier call.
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
