/*
 * Queues notices about the save and shows them one at a time as a popup over the running screen.
 * tellAboutSave only appends to a shared queue; showToldSaveNotices, run repeatedly, first notices
 * that the open popup has gone, then opens the next one once a screen runs and the title's data is
 * in. A popup closed by its button and one lost with its screen are both detected by looking for
 * its tag.
 */
#include "app/save_notice.h"

#include <array>
#include <deque>

#include "app/popup.h"
#include "app/screen_data.h"
#include "engine/core/data_parts.h"
#include "engine/scene/director.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UIPopupSave";

struct NoticeRow {
  SaveNotice notice;
  const char* picture;
};

constexpr std::array<NoticeRow, 6> kNotices{{
    {SaveNotice::NotWritten, "imgExpSaveNotWritten"},
    {SaveNotice::NotKept, "imgExpSaveNotKept"},
    {SaveNotice::NotRead, "imgExpSaveNotRead"},
    {SaveNotice::OtherTab, "imgExpSaveOtherTab"},
    {SaveNotice::SetAside, "imgExpSaveSetAside"},
    {SaveNotice::Restored, "imgExpSaveRestored"},
}};

// `openIn` is only compared with the running screen, never dereferenced, so it may outlast that
// screen. It is non-null whenever `open` is set, which keeps a null `screen` from being
// dereferenced in the check for a closed popup.
struct Told {
  std::deque<SaveNotice> waiting;
  std::optional<SaveNotice> open;
  engine::Node* openIn = nullptr;
};

Told& told() {
  static Told state;
  return state;
}

engine::Node* runningScreen() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) {
    return nullptr;
  }
  return scene->getChildren().front().get();
}

}  // namespace

void tellAboutSave(SaveNotice notice) {
  Told& state = told();
  // Only waiting notices are compared: one already open has left the queue, so telling it again
  // queues it once more.
  for (const SaveNotice waiting : state.waiting) {
    if (waiting == notice) {
      return;
    }
  }
  state.waiting.push_back(notice);
}

void showToldSaveNotices() {
  Told& state = told();
  engine::Node* screen = runningScreen();
  // A notice closed, or gone with its screen, makes way for the next one.
  if (state.open && (screen != state.openIn || !screen->getChildByTag(kSaveNoticeTag))) {
    state.open.reset();
    state.openIn = nullptr;
  }
  // The popup's pictures come with the title's part of the data.
  if (state.open || state.waiting.empty() || !screen ||
      !engine::dataPartsInPlace(dataPartsOf(Screen::Main))) {
    return;
  }
  const SaveNotice notice = state.waiting.front();
  state.waiting.pop_front();
  engine::Widget* popup = openPopup(*screen, kLayout, kSaveNoticeZOrder, kSaveNoticeTag,
                                    {.ok = [screen] { closePopup(*screen, kSaveNoticeTag); }});
  // The layout holds a picture for each notice; exactly the matching one is left visible.
  for (const NoticeRow& row : kNotices) {
    if (engine::Widget* picture = engine::searchWidgetByName(*popup, row.picture)) {
      picture->setVisible(row.notice == notice);
    }
  }
  state.open = notice;
  state.openIn = screen;
}

std::optional<SaveNotice> openSaveNotice() {
  return told().open;
}

}  // namespace pawsprint
