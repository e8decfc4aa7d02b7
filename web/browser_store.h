// The settings store in the browser: the desktop's file store, on a folder that the page keeps in
// IndexedDB (mounted and read before the game starts). After every flush the folder is written
// back in one IndexedDB transaction, so a tab closed in the middle of it leaves the last save
// that completed; a damaged file is set aside by the file store as on the desktop.
#pragma once

#include <string>

#include "engine/store/file_store.h"

namespace web {

/// The folder the page mounts from IndexedDB, holding the save and the ranking boards.
inline constexpr const char* kSaveFolder = "/save";

/// Writes the save folder back to IndexedDB. Saves made while one write is under way are
/// written after it, in order, so the last one always reaches the database.
void persistSaveFolder();

class BrowserStore : public engine::FileStore {
 public:
  explicit BrowserStore(std::string path) : engine::FileStore(std::move(path)) {}

  bool flush() override;
};

}  // namespace web
