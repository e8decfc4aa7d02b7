// The save notices and the wait for a save to land, on small layouts of the popup's names.
#include "app/save_notice.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "app/stored_wait.h"
#include "engine/core/files.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"
#include "engine/ui/widget_search.h"
#include "tests/support/game_harness.h"
#include "tests/support/png_header.h"
#include "tests/support/temp_folder.h"

namespace {

using pawsprint::SaveNotice;

// Both noticeLayout() and shownPicture() go through this list, so a new notice's picture has to be
// added here to be laid out and checked. Its order is also the order in which shownPicture() joins
// names.
constexpr std::array<const char*, 6> kNoticePictures{"imgExpSaveNotWritten", "imgExpSaveNotKept",
                                                     "imgExpSaveNotRead",    "imgExpSaveOtherTab",
                                                     "imgExpSaveSetAside",   "imgExpSaveRestored"};

// The popup: the panel, one explanation picture per notice and the OK button.
std::string noticeLayout() {
  // Each entry ends with a comma, which stays valid JSON because the OK button always follows the
  // pictures.
  std::string pictures;
  for (const char* name : kNoticePictures) {
    pictures += std::string(R"({ "type": "image", "name": ")") + name +
                R"(", "position": [600, 430], "picture": "data/pic/text.png" },)";
  }
  return R"({ "format": "pawsprint-layout", "version": 1,
  "root": { "type": "panel", "name": "layerPopup", "size": [2048, 1536], "touchEnabled": true,
    "children": [
      { "type": "panel", "name": "layerPopupBg", "position": [1024, 768], "anchor": [0.5, 0.5],
        "size": [1200, 760], "children": [ )" +
         pictures + R"(
          { "type": "button", "name": "btnPopupOk", "position": [600, 130],
            "anchor": [0.5, 0.5], "normal": "data/pic/button.png" } ] } ] } })";
}

constexpr const char* kSavingLayout = R"({
  "format": "pawsprint-layout", "version": 1,
  "root": { "type": "panel", "name": "layerSaving", "size": [2048, 1536], "touchEnabled": true,
    "children": [
      { "type": "image", "name": "imgSaving", "position": [1024, 768],
        "picture": "data/pic/text.png" } ] } })";

// A store whose writes land when the test says so.
class SlowStore : public engine::MemoryStore {
 public:
  // Only the reported state is replaced; values are still kept by MemoryStore. It starts as
  // Stored, so nothing seems to be on its way until a test sets Writing.
  engine::FlushState flushState() const override { return state; }
  engine::FlushState state = engine::FlushState::Stored;
};

class SaveNoticeTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    testing_support::writePictureHeader(temp.path() / "pic" / "button.png", 200, 100);
    testing_support::writePictureHeader(temp.path() / "pic" / "text.png", 1000, 300);
    // The fixture does not choose a language, so the layouts are written under both file names,
    // with and without the _en ending.
    for (const char* language : {"", "_en"}) {
      std::ofstream(temp.path() / "pic" / ("UIPopupSave" + std::string(language) + ".json"))
          << noticeLayout();
      std::ofstream(temp.path() / "pic" / ("UISaving" + std::string(language) + ".json"))
          << kSavingLayout;
    }
    engine::setDataDirectory(temp.path().string());
    // The store is installed by address and belongs to the fixture, so TearDown() has to take it
    // out again before the fixture is destroyed.
    engine::setSettingsStore(&store);
  }
  void TearDown() override {
    engine::setSettingsStore(nullptr);
    GameHarness::TearDown();
  }

  // The one explanation picture the open notice shows.
  std::string shownPicture(const engine::Node& screen) {
    const engine::Node* popup = screen.getChildByTag(pawsprint::kSaveNoticeTag);
    if (!popup) return "";
    std::string shown;
    for (const char* name : kNoticePictures) {
      // Two visible pictures would give two names with a space between them, so comparing with a
      // single name also proves that no other picture shows. Each name must exist in the layout,
      // as the search result is used unchecked.
      if (engine::findWidgetByName(*popup, name)->isVisible())
        shown += (shown.empty() ? "" : " ") + std::string(name);
    }
    return shown;
  }

  // Closes the open notice with its OK button and lets the next frame open the next one.
  void pressOk(engine::Node& screen) {
    // The first wait lets the notice finish opening before the tap, the second lets it go away
    // before the next is asked for, because showToldSaveNotices() opens nothing while one is still
    // up. A notice must be open when this is called.
    advance(0.3);
    tapWidget(*screen.getChildByTag(pawsprint::kSaveNoticeTag), "btnPopupOk");
    advance(0.3);
    pawsprint::showToldSaveNotices();
  }

  testing_support::TempFolder temp{"pawsprint-save-notice"};
  SlowStore store;
};

TEST_F(SaveNoticeTest, NoticesWaitForAScreenAndComeOneAtATimeEachWithItsOwnLine) {
  pawsprint::tellAboutSave(SaveNotice::NotRead);
  pawsprint::tellAboutSave(SaveNotice::SetAside);
  pawsprint::tellAboutSave(SaveNotice::NotRead);  // already waiting: told once
  pawsprint::showToldSaveNotices();               // no screen yet: they wait
  engine::Scene& screen = runScene();
  // The notices open on this child of the scene and not on the scene itself, so shownPicture() and
  // pressOk() are given the layer.
  auto layer = std::make_shared<engine::Node>();
  screen.addChild(layer);
  pawsprint::showToldSaveNotices();
  EXPECT_EQ(pawsprint::openSaveNotice(), SaveNotice::NotRead);
  EXPECT_EQ(shownPicture(*layer), "imgExpSaveNotRead");
  pawsprint::showToldSaveNotices();  // one at a time
  EXPECT_EQ(shownPicture(*layer), "imgExpSaveNotRead");

  pressOk(*layer);
  EXPECT_EQ(pawsprint::openSaveNotice(), SaveNotice::SetAside);
  EXPECT_EQ(shownPicture(*layer), "imgExpSaveSetAside");
  pressOk(*layer);
  // Three calls made two notices: had the repeated NotRead been queued, it would be open here.
  EXPECT_EQ(pawsprint::openSaveNotice(), std::nullopt);
  EXPECT_EQ(layer->getChildByTag(pawsprint::kSaveNoticeTag), nullptr);
}

TEST_F(SaveNoticeTest, ADoneChangeWaitsForItsWriteToLandOrFailShowingThePlateOnlyWhenSlow) {
  engine::Scene& screen = runScene();
  int shown = 0;
  // The store reports Stored, so the callback runs inside the call, before a frame has passed.
  pawsprint::whenStored(screen, [&] { ++shown; });
  EXPECT_EQ(shown, 1) << "a store with nothing on its way shows the change at once";

  // Failed has to end the wait just as Stored does, or a write that cannot land would hold the
  // screen for good.
  for (const engine::FlushState end : {engine::FlushState::Stored, engine::FlushState::Failed}) {
    SCOPED_TRACE(end == engine::FlushState::Stored ? "landed" : "failed");
    shown = 0;
    // Must be set before whenStored() is called, which otherwise runs the callback at once and
    // adds no waiting node.
    store.state = engine::FlushState::Writing;
    pawsprint::whenStored(screen, [&] { ++shown; });
    engine::Node* wait = screen.getChildByTag(pawsprint::kSavingTag);
    ASSERT_NE(wait, nullptr);
    // The plate belongs to the waiting node, so this reference is good only until the write ends
    // and the node is removed.
    const engine::Widget& plate = *engine::findWidgetByName(*wait, "imgSaving");
    advance(0.05);
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(plate.isVisible()) << "a quick write shows no plate";
    // The plate's delay lies between the two checks: hidden after 0.05 seconds, visible after
    // 0.35.
    advance(0.3);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(plate.isVisible()) << "a slow write shows the plate";
    store.state = end;
    advance(0.05);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(screen.getChildByTag(pawsprint::kSavingTag), nullptr);
    // More frames pass with the write finished, which would show a wait that goes on calling back
    // after it has ended.
    advance(0.2);
    EXPECT_EQ(shown, 1) << "shown once";
  }
}

}  // namespace
