/*
 * Keeps settings in a map from key to bool, int or text. The typed getters and setters go through
 * get and set, so a key that is missing or holds another type reads as false, 0 or an empty
 * string.
 */
#include "engine/store/memory_store.h"

namespace engine {

template <typename T>
T MemoryStore::get(std::string_view key) const {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) {
    return T{};
  }
  if (const T* value = std::get_if<T>(&entry->second)) {
    return *value;
  }
  return T{};
}

void MemoryStore::set(std::string_view key, Value value) {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    // The type may change too: after setInt over a bool, getBool returns false.
    entry->second = std::move(value);
  }
}

bool MemoryStore::getBool(std::string_view key) const { return get<bool>(key); }
int MemoryStore::getInt(std::string_view key) const { return get<int>(key); }
std::string MemoryStore::getString(std::string_view key) const { return get<std::string>(key); }

void MemoryStore::setBool(std::string_view key, bool value) { set(key, value); }
void MemoryStore::setInt(std::string_view key, int value) { set(key, value); }
void MemoryStore::setString(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

bool MemoryStore::flush() {
  ++flushCount_;
  return true;
}

}  // namespace engine
