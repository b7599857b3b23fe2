// The command line of the two filters, which read standard input and take no
// arguments: --help (or -h) and --version print their text and end the run,
// and any other argument is refused with the usage. main calls
// answerCommandLine before anything else, so that a wrong command line reads
// no input and opens no file.
#pragma once

#include <optional>

namespace runtime {

// Exit statuses of a run that the command line ends. No run over standard
// input ends with kStatusBadCommandLine.
constexpr int kStatusPrinted = 0;  // --help or --version printed
constexpr int kStatusBadCommandLine = 7;

// "<program>: unexpected argument '<argument>'", then the usage.
constexpr const char* kUnexpectedArgument = ": unexpected argument '";

// What one program prints, and how it reports a failed write on standard
// output. The help, usage and version texts come from the program's manual
// page source.
struct CommandLineTexts {
  const char* program;      // the name before a message
  const char* usage;        // the synopsis, after an unexpected argument
  const char* help;         // --help
  const char* version;      // --version
  const char* writeFailed;  // the program's message for a failed write; the reason follows
  int writeFailedStatus;
};

// The exit status when the arguments end the run (--help, -h or --version
// alone, or anything else); nothing when there are no arguments and the
// program goes on to read standard input.
std::optional<int> answerCommandLine(int argc, const char* const* argv, const CommandLineTexts& texts);

}  // namespace runtime
