// Every text of the expression converter, and the ways a run can stop before
// its end. The texts both filters write are in tree/messages.h; leading and
// trailing blanks are part of the texts. The statuses are in
// converter/exit_status.h.
#pragma once

#include "tree/messages.h"

namespace gatescribe {

// The stops of a run. A NOT over anything but a variable is reported on
// standard output, after the entries of the lines before; a failed read or
// write on standard error, followed by the system's reason.
enum class Stop { NotOverVariable, ReadFailed, WriteFailed };

constexpr const char* messageOf(Stop stop) {
  switch (stop) {
    case Stop::NotOverVariable:
      return "There is not variable after NOT ";
    case Stop::ReadFailed:
      return kReadFailed;
    case Stop::WriteFailed:
      return kWriteFailed;
  }
  return "";
}

}  // namespace gatescribe
