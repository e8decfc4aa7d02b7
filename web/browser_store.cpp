#include "web/browser_store.h"

#include <emscripten.h>

namespace web {
namespace {

// The page's persistSaves (page/page.js) queues the write behind one under way.
EM_JS(void, askPageToPersist, (), { Module.persistSaves(); });

}  // namespace

void persistSaveFolder() {
  askPageToPersist();
}

bool BrowserStore::flush() {
  const bool written = engine::FileStore::flush();
  if (written) {
    persistSaveFolder();
  }
  return written;
}

}  // namespace web
