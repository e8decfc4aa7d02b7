/*
 * Holds one process-wide pointer in a function-local static and hands out a static memory store
 * for as long as that pointer is null.
 */
#include "engine/store/settings_store.h"

#include "engine/store/memory_store.h"

namespace engine {
namespace {

SettingsStore*& installed() {
  static SettingsStore* store = nullptr;
  return store;
}

}  // namespace

SettingsStore& settingsStore() {
  static MemoryStore fallback;
  SettingsStore* store = installed();
  return store ? *store : fallback;
}

void setSettingsStore(SettingsStore* store) { installed() = store; }

}  // namespace engine
