// Every text of the expression converter. The texts both filters write are
// in tree/messages.h; leading and trailing blanks are part of the texts.
// Which stop writes which text, with which status, is the table in
// converter/exit_status.h.
#pragma once

#include "tree/messages.h"

namespace gatescribe {

constexpr const char* kNotOverVariable = "There is not variable after NOT ";

}  // namespace gatescribe
