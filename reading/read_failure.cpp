// Puts a failure's place in front of its message, with every byte outside
// printable ASCII escaped: names and messages quote the file's own bytes.
#include "reading/read_failure.h"

#include "reading/messages.h"

namespace reading {

std::string locate(const ReadFailure& failure) {
  std::string text = failure.file;
  if (failure.line > 0) text += ":" + std::to_string(failure.line);
  if (failure.column > 0) text += ":" + std::to_string(failure.column);
  return msg::escaped(text + ": " + failure.message);
}

}  // namespace reading
