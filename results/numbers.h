// Numbers in the programs' outputs: plain decimal numbers in Gatewright's
// report, node numbers in the names of its tree log and entry numbers in
// Gatescribe's, read the way each is written.
#pragma once

#include <cstdint>
#include <string_view>

// The largest node number: node numbers fit a signed 32-bit integer.
inline constexpr std::uint64_t kMaxNodeNumber = 0x7fffffff;

// Digits only, nothing around them; false when `text` is not such a number
// or does not fit 64 bits.
bool readUnsigned(std::string_view text, std::uint64_t& value);
// The same with one optional leading '-', fitting a signed 32-bit integer.
bool readSigned32(std::string_view text, std::int32_t& value);

// The node that a name of Gatewright's reads, by the filters' own rule: the
// first character dropped, the rest read as a decimal number (0 when there
// is none, or when it does not fit 32 bits).
std::int32_t nodeOfName(std::string_view name);
