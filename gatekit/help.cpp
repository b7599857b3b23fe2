// Both texts go to standard output, which is flushed here so that a write
// that fails is reported with the command's prefix.
#include "gatekit/help.h"

#include <ostream>

#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "help/gatekit.h"

namespace gatekit {

int answerHelp(CommandLine line, const char* help, const char* prefix, std::ostream& out, std::ostream& err) {
  out << (line == CommandLine::Help ? help : help::gatekit::kVersion);
  return files::flushStandardOutput(out, prefix, err) ? kStatusOk : kStatusIo;
}

}  // namespace gatekit
