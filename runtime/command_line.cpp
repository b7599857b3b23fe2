// Answers the filters' arguments through the checked streams, so that help
// written to a full device or a closed pipe is reported like any other failed
// write.
#include "runtime/command_line.h"

#include <cstring>
#include <ostream>

#include "runtime/fd_streams.h"

namespace runtime {

namespace {

bool isHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

bool isVersion(const char* arg) { return std::strcmp(arg, "--version") == 0; }

int printText(const char* text, const CommandLineTexts& texts) {
  FdOutBuf outBuf(1, 4096);
  std::ostream out(&outBuf);
  out << text << std::flush;
  if (out) return kStatusPrinted;
  FdOutBuf errBuf(2, 4096);
  std::ostream err(&errBuf);
  err << texts.writeFailed << streamErrorText(out) << std::endl;
  return texts.writeFailedStatus;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, const CommandLineTexts& texts) {
  if (argc <= 1) return std::nullopt;
  const char* first = argv[1];
  if (argc == 2 && isHelp(first)) return printText(texts.help, texts);
  if (argc == 2 && isVersion(first)) return printText(texts.version, texts);
  // Name the first argument out of place: the one after --help or
  // --version, or the first.
  const char* unexpected = isHelp(first) || isVersion(first) ? argv[2] : first;
  FdOutBuf errBuf(2, 4096);
  std::ostream err(&errBuf);
  err << texts.program << kUnexpectedArgument << unexpected << "'\n" << texts.usage << std::flush;
  return kStatusBadCommandLine;
}

}  // namespace runtime
