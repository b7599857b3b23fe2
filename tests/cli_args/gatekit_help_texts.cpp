// Prints one text of Gatekit's help header, for gatekit_texts.cmake:
//   gatekit_help_texts usage | help | commands
//   gatekit_help_texts COMMAND usage | help
#include <cstdio>
#include <cstring>

#include "help/gatekit.h"

namespace {

// Any word other than "usage" or "help" gives nullptr, which main turns into exit status 2.
const char* pick(const char* which, const char* usage, const char* help) {
  if (std::strcmp(which, "usage") == 0) return usage;
  if (std::strcmp(which, "help") == 0) return help;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const char* text = nullptr;
  if (argc == 2 && std::strcmp(argv[1], "commands") == 0) {
    for (const auto& command : help::gatekit::kCommands) std::printf("%s\n", command.name);
    return 0;
  }
  if (argc == 2) text = pick(argv[1], help::gatekit::kUsage, help::gatekit::kHelp);
  if (argc == 3)
    for (const auto& command : help::gatekit::kCommands)
      if (std::strcmp(command.name, argv[1]) == 0) text = pick(argv[2], command.usage, command.help);
  // Still null after a wrong argument count, an unknown command or an unknown text name: nothing
  // is printed.
  if (text == nullptr) return 2;
  // Unlike puts, fputs adds no newline, so the output ends just as the header's text does.
  std::fputs(text, stdout);
  return 0;
}
