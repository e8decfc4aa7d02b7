// The settings store in the browser: the desktop's file store, on a folder that the page keeps in
// IndexedDB (read before the game starts, page/save_folder.js). After every flush the folder is
// written back in one IndexedDB transaction, so a tab closed in the middle of it leaves the last
// save that completed; a damaged file is set aside by the file store as on the desktop. Whether
// the last flush has landed is the page's answer.
#pragma once

#include <string>

#include "engine/store/file_store.h"

namespace web {

/// The folder the page mounts from IndexedDB, holding the save and the ranking boards.
inline constexpr const char* kSaveFolder = "/save";

/// Writes the save folder back to IndexedDB. Saves made while one write is under way are
/// written after it, in order, so the last one always reaches the database.
void persistSaveFolder();

/// Hands what the page has to tell the player about the saves (a write that failed, no
/// IndexedDB, a store that could not be read, another tab) to the game's save notices.
void passPageSaveNotices();

class BrowserStore : public engine::FileStore {
 public:
  explicit BrowserStore(std::string path) : engine::FileStore(std::move(path)) {}

  bool flush() override;
  engine::FlushState flushState() const override;
};

}  // namespace web
