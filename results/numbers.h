// Numbers in the programs' outputs: plain decimal numbers in Gatewright's
// report and entry numbers in Gatescribe's. Node numbers in names are read
// by the filters' own rule, `nodeNumberOf` (tree/names.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace results {

// The largest node number: node numbers fit a signed 32-bit integer.
inline constexpr std::uint64_t kMaxNodeNumber = 0x7fffffff;

// Digits only, nothing around them; false when `text` is not such a number
// or does not fit 64 bits.
bool readUnsigned(std::string_view text, std::uint64_t& value);
// The same with one optional leading '-', fitting a signed 32-bit integer.
bool readSigned32(std::string_view text, std::int32_t& value);

}  // namespace results
