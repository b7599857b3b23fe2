// Puts a failure's place in front of its message.
#include "reading/read_failure.h"

std::string locate(const ReadFailure& failure) {
  std::string text = failure.file;
  if (failure.line > 0) text += ":" + std::to_string(failure.line);
  if (failure.column > 0) text += ":" + std::to_string(failure.column);
  return text + ": " + failure.message;
}
