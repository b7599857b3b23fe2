// Option words are split once (splitOption) and given their values by one
// helper (takeValue), so that every command reads "--name value" and
// "--name=value" alike.
#include "gatekit/options.h"

#include <cstddef>
#include <ostream>
#include <utility>

#include "check/messages.h"
#include "gatekit/messages.h"

namespace {

// One argument read as an option. An argument that begins with "--" and
// holds '=' carries its value: the name is what stands before the '='.
struct OptionWord {
  std::string name;
  std::string value;
  bool inlineValue = false;
};

OptionWord splitOption(const std::string& arg) {
  OptionWord word;
  word.name = arg;
  const std::size_t equals = arg.find('=');
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    word.value = arg.substr(equals + 1);
    word.name.resize(equals);
    word.inlineValue = true;
  }
  return word;
}

// Gives `word` its value: the inline one, or argument i + 1, which i then
// moves past. False, with the message after `prefix`, when the option is the
// last argument.
bool takeValue(const Arguments& args, std::size_t& i, OptionWord& word, const char* prefix,
               std::ostream& err) {
  if (word.inlineValue) return true;
  if (i + 1 == args.size()) {
    err << prefix << msg::missingValue(word.name) << '\n';
    return false;
  }
  word.value = args[++i];
  return true;
}

std::string checkUsage() {
  return msg::usage({msg::kCheckSynopsis, msg::kCheckModelSynopsis, msg::kCheckEntriesSynopsis});
}

}  // namespace

bool readImportOptions(const Arguments& args, ImportOptions& options, std::ostream& err) {
  const char* prefix = msg::kImportPrefix;
  std::string format;
  bool haveModel = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionWord word = splitOption(args[i]);
    if (word.name == "--format" || word.name == "--map") {
      if (!takeValue(args, i, word, prefix, err)) return false;
      (word.name == "--format" ? format : options.map) = word.value;
    } else if (word.name.size() > 1 && word.name[0] == '-') {
      err << prefix << msg::unknownOption(args[i]) << '\n';
      return false;
    } else if (haveModel) {
      err << prefix << msg::oneModel() << '\n';
      return false;
    } else {
      options.model = word.name;
      haveModel = true;
    }
  }
  if (!haveModel) {
    err << prefix << msg::oneModel() << '\n';
    return false;
  }
  if (!format.empty()) {
    if (modelFormatFromName(format, options.format)) return true;
    err << prefix << msg::unknownFormat(format, msg::kImportFormats) << '\n';
    return false;
  }
  if (modelFormatFromPath(options.model, options.format)) return true;
  err << prefix << msg::formatFromExtension(options.model) << '\n';
  return false;
}

bool readExportChoice(const std::string& format, const std::string& form, const char* prefix,
                      ExportChoice& choice, std::ostream& err) {
  choice.format = exportFormatNamed(format);
  if (choice.format == nullptr) {
    err << prefix << msg::unknownFormat(format, exportFormatNames(ExportForm::Network).c_str()) << '\n';
    return false;
  }
  choice.form = ExportForm::Network;
  if (form.empty()) return true;
  if (!exportFormFromName(form, choice.form)) {
    err << prefix << msg::unknownForm(form) << '\n';
    return false;
  }
  if (choice.form == ExportForm::Network || choice.format->model != nullptr) return true;
  err << prefix << msg::noModelForm(format, exportFormatNames(ExportForm::Model)) << '\n';
  return false;
}

bool readExportOptions(const Arguments& args, ExportOptions& options, std::ostream& err) {
  const char* prefix = msg::kExportPrefix;
  std::string format, form;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionWord word = splitOption(args[i]);
    std::string* target = nullptr;
    if (word.name == "--map") target = &options.map;
    else if (word.name == "--report") target = &options.report;
    else if (word.name == "--log") target = &options.log;
    else if (word.name == "--format") target = &format;
    else if (word.name == "--form") target = &form;
    if (target == nullptr) {
      err << prefix << msg::unknownOption(args[i]) << '\n';
      return false;
    }
    if (!takeValue(args, i, word, prefix, err)) return false;
    *target = word.value;
  }
  const std::pair<const std::string*, const char*> required[] = {
      {&options.map, "--map"}, {&options.report, "--report"}, {&options.log, "--log"},
      {&format, "--format"}};
  for (const auto& option : required)
    if (option.first->empty()) {
      err << prefix << msg::missingOption(option.second) << '\n';
      return false;
    }
  return readExportChoice(format, form, prefix, options.choice, err);
}

namespace {

bool isModelOption(const std::string& arg) { return splitOption(arg).name == "--model"; }

// --model MODEL, --map MAP and --format FORMAT anywhere, then REPORT and LOG.
bool readModelCheckArguments(const Arguments& args, CheckArguments& check, std::ostream& err) {
  const char* prefix = msg::kCheckPrefix;
  std::string model, map, format;
  Arguments files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionWord word = splitOption(args[i]);
    std::string* target = nullptr;
    if (word.name == "--model") target = &model;
    else if (word.name == "--map") target = &map;
    else if (word.name == "--format") target = &format;
    if (target == nullptr && word.name.rfind("--", 0) != 0) {
      files.push_back(args[i]);
      continue;
    }
    if (target == nullptr || !takeValue(args, i, word, prefix, err)) {
      if (target == nullptr) err << checkUsage();
      return false;
    }
    *target = word.value;
  }
  if (model.empty() || files.size() != 2) {
    err << checkUsage();
    return false;
  }
  if (!format.empty() ? !modelFormatFromName(format, check.modelFormat)
                      : !modelFormatFromPath(model, check.modelFormat)) {
    err << prefix
        << (!format.empty() ? msg::unknownFormat(format, msg::kImportFormats)
                            : msg::formatFromExtension(model))
        << '\n';
    return false;
  }
  check.model = true;
  check.files = {model, files[0], files[1]};
  if (!map.empty()) check.files.push_back(map);
  return true;
}

}  // namespace

bool readCheckArguments(const Arguments& args, CheckArguments& check, std::ostream& err) {
  for (const std::string& arg : args)
    if (isModelOption(arg)) return readModelCheckArguments(args, check, err);
  if (args.size() == 3 && args[0] == "--entries") {
    check.entries = true;
    check.files.assign(args.begin() + 1, args.end());
    return true;
  }
  if (args.size() == 3 && args[0].rfind("--", 0) != 0) {
    check.entries = false;
    check.files = args;
    return true;
  }
  err << checkUsage();
  return false;
}
