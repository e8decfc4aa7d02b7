// Stepping through the owned items of one kind on the equipment panel: unowned items are skipped,
// and the ends wrap around, so the arrows only ever show what the player has.
#pragma once

#include <concepts>
#include <optional>

namespace pawsprint {

/// The next owned item after `start` going by `step` (+1 or -1) among ids 0 to `count` - 1,
/// wrapping at both ends; std::nullopt when no other item is owned.
template <std::predicate<int> Owned>
std::optional<int> stepToOwnedItem(int start, int step, int count, Owned&& owned) {
  if (count <= 0) {
    return std::nullopt;
  }
  int item = start;
  // At most count - 1 other items; an out-of-range start still reaches every item once.
  for (int tries = 0; tries < count; ++tries) {
    item = ((item + step) % count + count) % count;
    if (item == start) {
      return std::nullopt;
    }
    if (owned(item)) {
      return item;
    }
  }
  return std::nullopt;
}

}  // namespace pawsprint
