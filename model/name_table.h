// The names of a model as the readers meet them, each given the next number
// on first use. A model of a million nodes looks a name up several million
// times at random places, so the table probes an open-addressed array of
// 16-byte slots that hold a short name whole: a lookup of a name of up to 11
// bytes (most gene and protein names) touches one cache line, where a table
// of strings took several. Longer names are compared with their copy in one
// character array. Used by the model readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

class NameTable {
 public:
  // The number of `name`: the one it got first, or size() for a new name.
  std::uint32_t intern(std::string_view name);
  std::string_view name(std::uint32_t number) const {
    return std::string_view(chars_).substr(starts_[number], starts_[number + 1] - starts_[number]);
  }
  std::size_t size() const { return starts_.size() - 1; }

 private:
  static constexpr std::size_t kInline = 11;
  struct Slot {
    std::uint32_t number;  // the name's number plus one; 0: an empty slot
    std::uint8_t length;   // the name's length, at most 255 (longer: 255)
    char head[kInline];    // the name's first bytes, zero after its end
  };
  static Slot slotOf(std::string_view name, std::uint32_t number);
  void grow();

  std::string chars_;                   // every name, one after the other
  std::vector<std::size_t> starts_{0};  // name k is chars_[starts_[k], starts_[k + 1])
  std::vector<Slot> slots_;
};

}  // namespace model
