#include "web/browser_store.h"

#include <emscripten.h>

#include <array>

#include "app/save_notice.h"

namespace web {
namespace {

// The page's persistSaves (page/save_folder.js) queues the write behind one under way.
EM_JS(void, askPageToPersist, (), { Module.persistSaves(); });

// 0: stored (or this tab does not save), 1: on its way, 2: failed and due again.
EM_JS(int, pageSaveProgress, (), { return Module.saveProgress ? Module.saveProgress() : 0; });

// clang-format off
EM_JS(int, pageSaveNoticesWaiting, (), {
  return Module.saveNoticesWaiting ? Module.saveNoticesWaiting() : 0;
});

// Whether the page had the notice `name` for the player (it is taken).
EM_JS(int, takePageSaveNotice, (const char* name), {
  return Module.takeSaveNotice && Module.takeSaveNotice(UTF8ToString(name)) ? 1 : 0;
});
// clang-format on

// The page's words for its notices (save_folder.js) and the game's.
constexpr std::array<std::pair<const char*, pawsprint::SaveNotice>, 5> kPageNotices{{
    {"not-written", pawsprint::SaveNotice::NotWritten},
    {"not-kept", pawsprint::SaveNotice::NotKept},
    {"not-read", pawsprint::SaveNotice::NotRead},
    {"other-tab", pawsprint::SaveNotice::OtherTab},
    {"restored", pawsprint::SaveNotice::Restored},
}};

}  // namespace

void persistSaveFolder() {
  askPageToPersist();
}

void passPageSaveNotices() {
  if (pageSaveNoticesWaiting() == 0) {
    return;
  }
  for (const auto& [name, notice] : kPageNotices) {
    if (takePageSaveNotice(name) != 0) {
      pawsprint::tellAboutSave(notice);
    }
  }
}

bool BrowserStore::flush() {
  const bool written = engine::FileStore::flush();
  if (written) {
    persistSaveFolder();
  }
  return written;
}

engine::FlushState BrowserStore::flushState() const {
  if (engine::FileStore::flushState() == engine::FlushState::Failed) {
    return engine::FlushState::Failed;
  }
  switch (pageSaveProgress()) {
    case 1:
      return engine::FlushState::Writing;
    case 2:
      return engine::FlushState::Failed;
    default:
      return engine::FlushState::Stored;
  }
}

}  // namespace web
