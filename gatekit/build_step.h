// Gatewright's step of `Gatekit convert`: the project's own network builder,
// run in this process on texts in memory. The only part of Gatekit that
// calls into builder/.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace gatekit {

// Builds the AND-NOT network of `input` (Gatewright's input): `report` and
// `log` receive what Gatewright writes on standard output and into
// Gatewright.log, `err` its messages. True when the run was complete with
// every line accepted (Gatewright's status 0).
bool buildAndNotNetwork(std::string_view input, std::string& report, std::string& log, std::ostream& err);

}  // namespace gatekit
