// libFuzzer target for Gatekit's command lines: the input is a command name
// and its arguments, one a line, run in-process through the command table
// (gatekit/commands.h) in a scratch folder that the target makes its
// working directory (so give libFuzzer absolute paths, as tools/fuzz.sh
// does). The folder holds a small model in every format's name, its
// Gatewright input, report, tree log and map, and Gatescribe's entries,
// written again before every run, and every other file a run writes there
// is removed after it. Whatever the arguments, a command must end with one
// of its documented statuses (0 to 5), a wrong command line writing nothing
// on standard output and saying why, and write text in whole lines. So that
// a run stays in the folder and short, the target skips arguments with a
// slash (but for --shard's I/N), standard input (-), and numbers of more
// than two digits. tools/fuzz.sh builds and runs it.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "builder/driver.h"
#include "converter/driver.h"
#include "fuzz_support.h"
#include "gatekit/commands.h"

using namespace fuzzsupport;

namespace {

const char* const kModel =
    "targets, factors\n"
    "a, b | c\n"
    "b, a & !d\n"
    "c, c & (a | d)\n"
    "k, 0\n";

struct Folder {
  std::string path;
  std::vector<std::pair<std::string, std::string>> files;  // written before every run
};

void writeWhole(const std::string& name, const std::string& text) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  require(file != nullptr, "a file of the scratch folder can be written");
  require(std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fclose(file) == 0,
          "a file of the scratch folder can be written");
}

// The scratch folder, made the working directory, with the files every run
// starts from: the model, then what import, Gatewright and Gatescribe make of it.
const Folder& folder() {
  static const Folder made = [] {
    Folder result;
    const char* tmp = std::getenv("TMPDIR");
    result.path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gatekit-options-XXXXXX";
    require(::mkdtemp(result.path.data()) != nullptr && ::chdir(result.path.c_str()) == 0,
            "the scratch folder can be made and entered");
    writeWhole("m.bnet", kModel);
    std::ostringstream input, importErr;
    require(gatekit::runImport({"m.bnet", "--map", "map", "--quiet"}, input, importErr) == 0,
            "the model imports");
    std::istringstream builderIn(input.str()), converterIn(input.str());
    std::ostringstream report, log, builderErr, entries, converterErr;
    require(gatewright::runBuilder(builderIn, report, builderErr, log) == 0, "Gatewright builds the network");
    gatescribe::runConverter(converterIn, entries, converterErr, false);
    std::FILE* map = std::fopen("map", "rb");
    require(map != nullptr, "import wrote the map");
    std::string mapText;
    for (int c; (c = std::fgetc(map)) != EOF;) mapText += static_cast<char>(c);
    std::fclose(map);
    result.files = {{"m.bnet", kModel},       {"input", input.str()},
                    {"report", report.str()}, {"Gatewright.log", log.str()},
                    {"map", mapText},         {"entries", entries.str()}};
    for (const auto& [name, text] : result.files) writeWhole(name, text);
    // SBML-qual of the model, from export's model form.
    std::ostringstream sbml, exportErr;
    require(gatekit::runExport({"--map", "map", "--report", "report", "--log", "Gatewright.log", "--format",
                                "sbml", "--form", "model"},
                               sbml, exportErr) == 0,
            "the model exports as SBML-qual");
    result.files.push_back({"m.sbml", sbml.str()});
    // The model's text under the other formats' names, which their readers refuse.
    for (const char* name : {"m.booleannet", "m.boolnet", "m.txt"}) result.files.push_back({name, kModel});
    return result;
  }();
  // Removes the folder at the exit, before `made` goes.
  static const struct Removal {
    const Folder& folder;
    ~Removal() {
      for (const auto& file : folder.files) std::remove((folder.path + "/" + file.first).c_str());
      ::rmdir(folder.path.c_str());
    }
  } removal{made};
  return made;
}

// Every file the folder holds now.
std::set<std::string> filesPresent() {
  std::set<std::string> names;
  DIR* dir = ::opendir(".");
  require(dir != nullptr, "the scratch folder can be read");
  while (const dirent* entry = ::readdir(dir))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.insert(entry->d_name);
  ::closedir(dir);
  return names;
}

// Whether the target runs `arg`: no way out of the folder, no standard
// input, no number that asks for long work.
bool runnable(const std::string& arg) {
  if (arg == "-" || (arg.size() >= 2 && arg.compare(arg.size() - 2, 2, "=-") == 0)) return false;
  const std::size_t slash = arg.find('/');
  if (slash != std::string::npos) {
    // --shard I/N, each of one or two digits.
    const std::string value =
        arg.substr(arg.rfind('=', slash) == std::string::npos ? 0 : arg.rfind('=', slash) + 1);
    const std::size_t at = value.find('/');
    if (at == 0 || at > 2 || value.size() - at - 1 == 0 || value.size() - at - 1 > 2) return false;
    for (std::size_t k = 0; k < value.size(); ++k)
      if (k != at && (value[k] < '0' || value[k] > '9')) return false;
  }
  std::size_t digits = 0;
  for (const char c : arg) {
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    if (digits > 2) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folder& scratch = folder();
  const std::vector<std::string> lines = splitLines(std::string(reinterpret_cast<const char*>(data), size));
  if (lines.empty()) return 0;
  int (*command)(const gatekit::Arguments&, std::ostream&, std::ostream&) = nullptr;
  for (const gatekit::Command& known : gatekit::kCommands)
    if (lines[0] == known.name) command = known.run;
  if (command == nullptr) return 0;
  const gatekit::Arguments args(lines.begin() + 1, lines.end());
  bool binary = false;
  for (const std::string& arg : args) {
    if (!runnable(arg)) return 0;
    binary |= arg.find("aig") != std::string::npos && arg.find("aag") == std::string::npos;
  }

  for (const auto& [name, text] : scratch.files) writeWhole(name, text);
  std::ostringstream out, err;
  const int status = command(args, out, err);
  for (const std::string& name : filesPresent()) {
    bool kept = false;
    for (const auto& file : scratch.files) kept |= file.first == name;
    if (!kept) std::remove(name.c_str());
  }

  require(status >= 0 && status <= 5, "a command ends with one of its documented statuses");
  require(wholeLines(err.str()), "messages are whole lines");
  require(binary || wholeLines(out.str()), "text output is whole lines");
  if (status == 2 && lines[0] != "check")  // check's 2 is a refused report, after its verdict text
    require(out.str().empty() && !err.str().empty(),
            "a wrong command line writes only why, on standard error");
  return 0;
}
