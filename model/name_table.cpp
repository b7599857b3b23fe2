// Linear probing over a power-of-two array, kept at most half full. A slot
// matches a name when its length and head match; a name longer than the
// head is then compared whole.
#include "model/name_table.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace model {

namespace {

std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

NameTable::Slot NameTable::slotOf(std::string_view name, std::uint32_t number) {
  Slot slot{};
  slot.number = number + 1;
  slot.length = static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255));
  std::memcpy(slot.head, name.data(), std::min(name.size(), kInline));
  return slot;
}

std::uint32_t NameTable::intern(std::string_view name) {
  if ((size() + 1) * 2 > slots_.size()) grow();
  const Slot key = slotOf(name, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.number == 0) {
      const auto number = static_cast<std::uint32_t>(size());
      slots_[i] = slotOf(name, number);
      chars_.append(name);
      starts_.push_back(chars_.size());
      return number;
    }
    if (slot.length == key.length && std::memcmp(slot.head, key.head, kInline) == 0 &&
        (name.size() <= kInline || this->name(slot.number - 1) == name))
      return slot.number - 1;
  }
}

void NameTable::grow() {
  std::vector<Slot> slots(slots_.empty() ? 1024 : slots_.size() * 2, Slot{});
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t number = 0; number < size(); ++number) {
    std::size_t i = hashOf(name(number)) & mask;
    while (slots[i].number != 0) i = (i + 1) & mask;
    slots[i] = slotOf(name(number), number);
  }
  slots_.swap(slots);
}

}  // namespace model
