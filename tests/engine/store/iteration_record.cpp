/*
 * Derives all entries of an iteration from its number alone, so a reader can rebuild the expected
 * set and compare it with what a store holds.
 */
#include "tests/engine/store/iteration_record.h"

#include <cstddef>

namespace store_test {
namespace {

// The length moves in steps of 5: iteration 1 gives 2005 bytes, 996 gives 6980, and 997 starts
// again at 2000.
std::string payloadOf(int iteration) {
  // Begins with a zero byte and runs through high bytes: the text must survive byte for byte.
  const std::size_t length = 2000 + static_cast<std::size_t>(iteration % 997) * 5;
  std::string text(1, '\0');
  text += std::to_string(iteration);
  for (std::size_t i = text.size(); i < length; ++i) {
    text.push_back(static_cast<char>((static_cast<std::size_t>(iteration) * 31 + i) & 0xFF));
  }
  return text;
}

engine::MemoryStore::Entries entriesOf(int iteration) {
  return {{"iteration", iteration},
          {"negated", -iteration},
          {"odd", iteration % 2 == 1},
          {"payload", payloadOf(iteration)}};
}

}  // namespace

void storeIteration(engine::MemoryStore& store, int iteration) {
  store.replaceEntries(entriesOf(iteration));
}

std::variant<int, std::string> iterationHeld(const engine::MemoryStore& store) {
  if (store.entries().empty()) {
    return 0;
  }
  const int iteration = store.getInt("iteration");
  // A missing entry or one of another kind reads as 0, so it ends here and is not mistaken for an
  // empty store.
  if (iteration < 1) {
    return "no valid iteration entry among " + std::to_string(store.entries().size()) + " entries";
  }
  if (store.entries() != entriesOf(iteration)) {
    return "entries disagree with iteration " + std::to_string(iteration);
  }
  return iteration;
}

}  // namespace store_test
