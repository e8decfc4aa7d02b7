/*
 * Builds the ranking panel over the running screen: a page of the player's own records and, when a
 * StandingsSource is given, one of online boards with the display name. The local page is filled
 * once, at construction; the online page is refilled when a board is chosen and when update()
 * finds that the source's version or failure flag differs from what was last drawn. The source is
 * borrowed, and null means no online ranking; fillGlobal and fillName dereference it unchecked, so
 * their callers must rule null out first.
 */
#include "app/ranking_panel.h"

#include "app/data_wait.h"
#include "app/screen_data.h"
#include "engine/core/data_parts.h"

#include <string>

#include "app/button_wiring.h"
#include "app/popup.h"
#include "app/ranking_name_popup.h"
#include "core/common.h"
#include "core/sound_bgm.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UIRanking";
constexpr std::size_t kGlobalRows = 10;

std::string numbered(std::string_view name, std::size_t index) {
  return std::string(name) + std::to_string(index);
}

// A label the layout lacks is passed over, so the fill methods need not know which elements a
// layout has.
void setText(const engine::Node& root, std::string_view name, const std::string& text) {
  if (auto* label = engine::findWidgetByName<engine::DigitLabel>(root, name)) {
    label->setString(text);
  }
}

void setShown(const engine::Node& root, std::string_view name, bool shown) {
  if (engine::Widget* widget = engine::findWidgetByName(root, name)) {
    widget->setVisible(shown);
  }
}

}  // namespace

RankingPanel::RankingPanel(LocalRanking local, StandingsSource* online)
    : local_(std::move(local)), online_(online) {
  // The panel holds its own share of the layout beside the child list's, so layout_ stays valid as
  // long as the panel lives.
  layoutHolder_ = engine::loadLayout(Common::getInstance()->getLayoutPath(kLayout));
  layout_ = layoutHolder_.get();
  addChild(layoutHolder_);
  wire();
  fillLocal();
  if (online_ != nullptr) {
    fillGlobal();
    fillName();
  }
  // Both pages are filled by now, so changing tabs only switches visibility and asks the source
  // for nothing.
  showPage(Page::Local);
  scheduleUpdate();
}

RankingPanel::~RankingPanel() = default;

void RankingPanel::wire() {
  onPress(*layout_, "btnRankingClose", [this] { close(); });
  onPress(*layout_, "btnRankingLocal", [this] {
    SoundBgm::getInstance()->playSoundKettei();
    showPage(Page::Local);
  });
  onPress(*layout_, "btnRankingGlobal", [this] {
    SoundBgm::getInstance()->playSoundKettei();
    showPage(Page::Global);
  });
  onPress(*layout_, "btnRankingName", [this] { openNamePicker(); });
  for (int board = 0; board < ranking::kBoardCount; ++board) {
    // The board number is captured by value, so each button keeps its own; the button names count
    // from 0 as the boards do.
    onPress(*layout_, numbered("btnRankingBoard", static_cast<std::size_t>(board)), [this, board] {
      SoundBgm::getInstance()->playSoundKettei();
      selectBoard(board);
    });
  }
}

void RankingPanel::fillLocal() {
  for (std::size_t board = 0; board < local_.size(); ++board) {
    const RankingRow& row = local_[board];
    setText(*layout_, numbered("dlabRankingBest", board), valueText(row.value));
    // A date appears only beside a value: a row with no value, or with an empty date, shows a
    // dash.
    setText(*layout_, numbered("dlabRankingDate", board),
            row.value && !row.date.empty() ? atlasText(row.date) : "-");
    setText(*layout_, numbered("dlabRankingPrevious", board), valueText(row.previous));
  }
}

void RankingPanel::fillGlobal() {
  // Stored on each fill so that update() can tell whether the source has moved on since; without
  // this it would refill on every call.
  shownVersion_ = online_->standingsVersion();
  shownFailed_ = online_->standingsFailed();
  const auto standings = online_->standings();
  const bool absent = online_->serviceAbsent();
  // Waiting means that there are no standings and nothing yet explains why. Absence outranks
  // failure: with both set, only the no-service picture shows.
  const bool waiting = !standings && !shownFailed_ && !absent;
  setShown(*layout_, "imgRankingOffline", shownFailed_ && !absent);
  setShown(*layout_, "imgRankingNoService", absent);
  setShown(*layout_, "imgRankingWaiting", waiting);
  // After a failure, standings the source still holds fill the rows below, but the player's own
  // place is hidden.
  setShown(*layout_, "layerRankingYou", standings && !shownFailed_);
  // Hidden first and shown again only when a row turns out to be the player's, so the mark does
  // not linger from the board shown before.
  setShown(*layout_, "imgRankingYouMark", false);
  std::vector<RankingRow> top;
  if (standings) {
    const auto boards = globalRows(*standings);
    // The index is not checked here; selectBoard lets through only 0 to kBoardCount - 1.
    const GlobalRankingBoard& board = boards[static_cast<std::size_t>(board_)];
    setText(*layout_, "dlabRankingYou", ownPlaceText(board));
    top = board.top;
  }
  // Goes through all ten rows, not just the filled ones, to clear what a longer board left behind:
  // with three entries, rows 3 to 9 become empty.
  for (std::size_t at = 0; at < kGlobalRows; ++at) {
    const std::string name = numbered("dlabRankingGlobal", at);
    setText(*layout_, name, at < top.size() ? placeText(top[at]) : "");
    setText(*layout_, numbered("dlabRankingGlobalValue", at),
            at < top.size() ? valueText(top[at].value) : "");
    if (at < top.size() && top[at].you) {
      engine::Widget* mark = engine::findWidgetByName(*layout_, "imgRankingYouMark");
      const engine::Widget* label = engine::findWidgetByName(*layout_, name);
      if (mark && label) {
        mark->setPositionY(label->getPositionY());
        mark->setVisible(true);
      }
    }
  }
  // Done whether or not there are standings, so the chosen board is marked even while the panel
  // waits for them.
  const engine::Widget* selected = engine::findWidgetByName(
      *layout_, numbered("btnRankingBoard", static_cast<std::size_t>(board_)));
  engine::Widget* boardMark = engine::findWidgetByName(*layout_, "imgRankingBoardMark");
  if (selected && boardMark) {
    boardMark->setPosition(selected->getPosition());
  }
}

void RankingPanel::fillName() {
  const std::string name = online_->displayName();
  setText(*layout_, "dlabRankingName", name.empty() ? "-" : nameText(name));
}

void RankingPanel::showPage(Page page) {
  // Without an online ranking there is one page: no tabs to press.
  page_ = online_ != nullptr ? page : Page::Local;
  setShown(*layout_, "layerRankingLocal", page_ == Page::Local);
  setShown(*layout_, "layerRankingGlobal", page_ == Page::Global);
  setShown(*layout_, "btnRankingLocal", online_ != nullptr);
  setShown(*layout_, "btnRankingGlobal", online_ != nullptr);
  // Alone on the bar the title sits in its middle; beside the tabs it leaves them room.
  engine::Widget* title = engine::findWidgetByName(*layout_, "imgRankingTitle");
  const engine::Widget* box = engine::findWidgetByName(*layout_, "layerPopupBg");
  if (title && box && online_ == nullptr) {
    title->setPositionX(box->getContentSize().width / 2);
  }
  if (engine::Widget* mark = engine::findWidgetByName(*layout_, "imgRankingTabMark")) {
    mark->setVisible(online_ != nullptr);
    // Only the x position follows the tab; the mark keeps the height the layout gives it.
    if (const engine::Widget* tab = engine::findWidgetByName(
            *layout_, page_ == Page::Local ? "btnRankingLocal" : "btnRankingGlobal")) {
      mark->setPositionX(tab->getPositionX());
    }
  }
}

void RankingPanel::selectBoard(int board) {
  if (board < 0 || board >= ranking::kBoardCount || online_ == nullptr) {
    return;
  }
  board_ = board;
  fillGlobal();
}

void RankingPanel::openNamePicker() {
  if (online_ == nullptr) {
    return;
  }
  // The qualified name is needed to reach the free function, since the member of the same name
  // hides it here. The callback may capture this because the picker is a child of the panel.
  pawsprint::openNamePicker(*this, online_->displayName(), [this](const std::string& name) {
    online_->setDisplayName(name);
    // Reads the name back from the source instead of using the argument, so the label shows what
    // the source now holds.
    fillName();
  });
}

void RankingPanel::close() {
  if (closing_) {
    return;
  }
  // Set before the fold, which ends in removeFromParent(), so that a second press cannot start
  // another.
  closing_ = true;
  SoundBgm::getInstance()->playSoundKettei();
  foldPopupPanel(*layout_, [this] { removeFromParent(); });
}

void RankingPanel::update(float) {
  if (online_ != nullptr && (online_->standingsVersion() != shownVersion_ ||
                             online_->standingsFailed() != shownFailed_)) {
    fillGlobal();
  }
}

RankingPanel* openRankingPanel(const LocalRanking& local, StandingsSource* online) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) {
    return nullptr;
  }
  engine::Node& screen = *scene->getChildren().front();
  // With data missing the caller gets null, and this function runs again once the parts are in,
  // looking up the running scene afresh. The records are copied for that later call, while the
  // source is passed on as a pointer and must outlive the wait.
  if (!engine::dataPartsInPlace(kRankingPanelParts)) {
    whenDataInPlace(screen, kRankingPanelParts,
                    [local, online] { openRankingPanel(local, online); });
    return nullptr;
  }
  // An open panel is replaced rather than kept, because its local page is never refilled and would
  // go on showing the older records.
  if (screen.getChildByTag(kRankingPanelTag) != nullptr) {
    screen.removeChildByTag(kRankingPanelTag);
  }
  SoundBgm::getInstance()->playSoundKettei();
  auto panel = std::make_shared<RankingPanel>(local, online);
  // Remains valid after the move because the screen then holds the panel, but only until the panel
  // is removed, so a caller must not keep the returned pointer beyond that.
  RankingPanel* opened = panel.get();
  screen.addChild(std::move(panel), kRankingPanelZOrder, kRankingPanelTag);
  unfoldPopupPanel(opened->layout());
  return opened;
}

}  // namespace pawsprint
