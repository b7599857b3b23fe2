// Reading a node number back from a name such as x12 or s12: the network
// builder does it for every literal it turns into an edge or renames, and
// Gatekit does it as Gatewright does.
#pragma once

#include <cstdint>
#include <string_view>

namespace filters {

// The node number that a name refers to: the first character is dropped,
// whatever it is, and the rest read as a decimal integer (leading white space
// and one sign allowed, digits up to the first other character). No digit
// gives 0. A number outside the signed 32-bit range also gives 0, so that it
// never matches a node (node numbers start at 1).
std::int32_t nodeNumberOf(std::string_view name);

}  // namespace filters
