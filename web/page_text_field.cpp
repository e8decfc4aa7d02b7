/*
 * Compares the engine's text-entry state with the last one sent to the page and calls the page's
 * hook only on a change.
 */
#include "web/page_text_field.h"

#include <emscripten.h>

#include "engine/input/text_entry.h"

namespace web {
namespace {

EM_JS(void, tellPageTextEntry, (int open), {
  if (Module.textEntryChanged) Module.textEntryChanged(!!open);
});

}  // namespace

void PageTextField::follow() {
  const bool open = engine::TextEntry::instance().active();
  if (open != shown_) {
    shown_ = open;
    tellPageTextEntry(open ? 1 : 0);
  }
}

}  // namespace web
