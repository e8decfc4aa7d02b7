// What the kill-test writer stores for its n-th flush: keys of all three kinds that must agree
// with each other, so a file mixing two flushes shows, and a text whose length changes with n so
// that consecutive files differ in size and span several pages.
#pragma once

#include <string>
#include <variant>

#include "engine/store/memory_store.h"

namespace store_test {

/// Sets every entry of iteration `iteration` (1 or more) in `store`.
void storeIteration(engine::MemoryStore& store, int iteration);

/// The iteration `store` holds (0 for an empty store), or what in it disagrees.
std::variant<int, std::string> iterationHeld(const engine::MemoryStore& store);

}  // namespace store_test
