// The ranking panel as a player meets it: the ranking button of the title and of a run's result
// opens it through the desktop's host method, over the real touch dispatcher, the SDL translation
// and the session; it shows the rows of the ranking file (older and current lines), closes by its
// button, Escape or B, blocks every touch under it and leaves the player data and the ranking
// file as they were. With an online ranking (here a stub source) it shows each board's top ten
// and the player's place, follows new standings, says when it is offline, and its name picker
// takes only allowed names.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_screens.h"
#include "app/ranking_name_popup.h"
#include "app/ranking_panel.h"
#include "app/ranking_standings_source.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "desktop/browser_launcher.h"
#include "desktop/host_methods.h"
#include "engine/core/files.h"
#include "engine/host/host_bridge.h"
#include "engine/input/text_entry.h"
#include "engine/scene/director.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/glyph_pages.h"
#include "engine/ui/pressable.h"
#include "engine/ui/widget_search.h"
#include "game/run_tables.h"
#include "game/scene_game.h"
#include "host/ranking_boards.h"
#include "host/ranking_panel_feed.h"
#include "menu/scene_main.h"
#include "ranking/client/async_ranking.h"
#include "sdl/sdl_input.h"
#include "sdl/session.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/temp_folder.h"

namespace {

using pawsprint::RankingPanel;

// A ranking file as players have it: an older version's two-field lines beside this version's.
constexpr const char* kRankingFile =
    "# PawSprint ranking boards: BOARD BEST\n"
    "0 300\n"
    "2 1234 2026-12-20 1000\n"
    "7 12 2026-11-02 -\n";

// Standings as a client would hand them, changed by the test as fetches "arrive".
class StubStandings : public pawsprint::StandingsSource {
 public:
  std::optional<ranking::GlobalStandings> standings() const override { return standings_; }
  std::uint64_t standingsVersion() const override { return version_; }
  bool standingsFailed() const override { return failed_; }
  std::string displayName() const override { return name_; }
  void setDisplayName(std::string name) override { name_ = std::move(name); }

  void arrive(ranking::GlobalStandings standings) {
    standings_ = std::move(standings);
    failed_ = false;
    ++version_;
  }
  void fail() { failed_ = true; }

 private:
  std::optional<ranking::GlobalStandings> standings_;
  std::uint64_t version_ = 0;
  bool failed_ = false;
  std::string name_ = "Tama";
};

// Board b: `count` players ranked 1.., the player fourth when `count` > 3.
ranking::GlobalStandings standingsOf(int count) {
  ranking::GlobalStandings standings{};
  for (int board = 0; board < ranking::kBoardCount; ++board) {
    ranking::GlobalBoard& shown = standings[static_cast<std::size_t>(board)];
    shown.board = board;
    shown.players = 340;
    for (int place = 1; place <= count; ++place) {
      const bool you = place == 4;
      shown.rows.push_back({place, you ? "Tama" : "Cat" + std::to_string(board * 100 + place),
                            100'000 - place * 1000 - board, you});
    }
    if (count > 3) {
      shown.yourRank = 4;
      shown.yourValue = 100'000 - 4000 - board;
    }
  }
  return standings;
}

class RankingPanelTest : public testing_support::GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    pawsprint::registerGameScreens();
    quietTitle();
    pawsprint::Common::getInstance()->mLanguageJp = false;
    {
      std::ofstream file(rankingPath);
      file << kRankingFile;
    }
    desktop::registerHostMethods(bridge, pawsprint::host_activity::kClassName, browser, boards,
                                 nullptr);
    engine::setHostBridge(&bridge);
    ASSERT_TRUE(
        bridge.callStaticVoidMethod(pawsprint::host_activity::kClassName, "initLobi", "()V", {}));
  }

  void TearDown() override {
    engine::Director::instance().reset();
    engine::setHostBridge(nullptr);
    GameHarness::TearDown();
  }

  void submit(const SDL_Event& event) { session.submit(translator.translate(event, window)); }
  void key(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    submit(event);
    event.type = SDL_KEYUP;
    submit(event);
    step(2);
  }
  void pad(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    submit(event);
    step(2);
  }
  void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    submit(event);
    step(1);
  }
  void step(int count) {
    for (int i = 0; i < count; ++i) session.step();
  }
  // A finger's tap at the centre of the topmost pressable widget `name`, through the session.
  void tapOn(std::string_view name) {
    const engine::Widget* widget = engine::pressable(screen(), name);
    ASSERT_NE(widget, nullptr) << name;
    const engine::Rect box = widget->getWorldBoundingBox();
    tapAt({box.midX(), box.midY()});
  }
  void tapAt(engine::Vec2 point) {
    session.submit({{0, sdl::TouchInput{engine::TouchPhase::Began, 0, point}},
                    {1, sdl::TouchInput{engine::TouchPhase::Ended, 0, point}}});
    step(3);
  }

  static engine::Node& screen() {
    return *engine::Director::instance().getRunningScene()->getChildren().front();
  }
  static RankingPanel* panel() {
    return dynamic_cast<RankingPanel*>(screen().getChildByTag(pawsprint::kRankingPanelTag));
  }
  static std::string text(std::string_view name) {
    const auto* label = engine::findWidgetByName<engine::DigitLabel>(panel()->layout(), name);
    return label != nullptr ? label->getString() : "(missing)";
  }
  static bool shown(std::string_view name) {
    const engine::Widget* widget = engine::findWidgetByName(panel()->layout(), name);
    return widget != nullptr && engine::shownAndEnabled(*widget);
  }

  void openTitle() {
    engine::Director::instance().runWithScene(pawsprint::SCENEMain::createScene());
    step(240);  // the title animation and the opening curtain
  }
  void openResult() {
    engine::Director::instance().runWithScene(pawsprint::SCENEGame::createScene());
    step(260);  // the opening and the start of the run
    auto* game = dynamic_cast<pawsprint::SCENEGame*>(&screen());
    ASSERT_NE(game, nullptr);
    game->stateForTesting().mActionState = pawsprint::run::ActionState::Hit;
    game->mDlabMeter->setString("0");
    game->mDlabFish->setString("0");
    game->showResult();
    step(400);  // the count-up, until its buttons take touches
  }
  // The panel over the title with the stub's standings, on its global page.
  void openWithStub() {
    openTitle();
    pawsprint::openRankingPanel(host::localRanking(boards), &stub);
    step(30);
    ASSERT_NE(panel(), nullptr);
    tapOn("btnRankingGlobal");
  }

  const testing_support::TempFolder folder;
  const std::string rankingPath = folder.file("ranking.txt");
  host::RankingBoards boards{rankingPath};
  desktop::Browser browser{[](const std::vector<std::string>&) { return true; }};
  engine::HostBridge bridge;
  StubStandings stub;
  engine::View view{"test", {1280, 720}};
  const sdl::WindowGeometry window{1280, 720, &view};
  sdl::Session session;
  sdl::InputTranslator translator;
};

// ---- Opening and the local rows ---------------------------------------------------------------

TEST_F(RankingPanelTest, OpensFromTheTitleAndTheResultWithTheRowsOfTheFile) {
  for (const bool fromResult : {false, true}) {
    SCOPED_TRACE(fromResult ? "result" : "title");
    if (fromResult) {
      openResult();
    } else {
      openTitle();
    }
    ASSERT_EQ(panel(), nullptr);
    tapOn("btnRanking");
    step(20);
    ASSERT_NE(panel(), nullptr);
    // An older line: the best alone.
    EXPECT_EQ(text("dlabRankingBest0"), "300");
    EXPECT_EQ(text("dlabRankingDate0"), "-");
    EXPECT_EQ(text("dlabRankingPrevious0"), "-");
    // This version's line: the date and the best it beat.
    EXPECT_EQ(text("dlabRankingBest2"), "1,234");
    EXPECT_EQ(text("dlabRankingDate2"), "2026-12-20");
    EXPECT_EQ(text("dlabRankingPrevious2"), "1,000");
    EXPECT_EQ(text("dlabRankingBest7"), "12");
    EXPECT_EQ(text("dlabRankingPrevious7"), "-");
    EXPECT_EQ(text("dlabRankingBest5"), "-");
    // Without an online ranking there is one page and no tabs.
    EXPECT_TRUE(shown("layerRankingLocal"));
    EXPECT_FALSE(shown("layerRankingGlobal"));
    EXPECT_FALSE(shown("btnRankingGlobal"));
    // The way back closes the panel first, not the screen under it (the result's is the title).
    const std::string screenName(screen().getName());
    key(SDLK_ESCAPE);
    step(30);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(screen().getName(), screenName);
  }
}

// ---- Closing, and what it leaves ----------------------------------------------------------------

enum class Way { CloseButton, Escape, PadB, FocusAndReturn };

TEST_F(RankingPanelTest, ClosesByItsButtonEscapeOrBAndLeavesTheSaveAsItWas) {
  for (const Way way : {Way::CloseButton, Way::Escape, Way::PadB, Way::FocusAndReturn}) {
    SCOPED_TRACE(static_cast<int>(way));
    openTitle();
    const auto entries = store.entries();
    const std::size_t flushes = store.flushCount();
    const auto file = engine::readFile(rankingPath);
    tapOn("btnRanking");
    step(20);
    ASSERT_NE(panel(), nullptr);
    switch (way) {
      case Way::CloseButton:
        tapOn("btnRankingClose");
        break;
      case Way::Escape:
        key(SDLK_ESCAPE);
        break;
      case Way::PadB:
        pad(SDL_CONTROLLER_BUTTON_B);
        break;
      case Way::FocusAndReturn:
        for (int tries = 0;
             tries < 10 && (session.focus().focused() == nullptr ||
                            session.focus().focused()->getName() != "btnRankingClose");
             ++tries) {
          key(SDLK_TAB);
        }
        ASSERT_NE(session.focus().focused(), nullptr);
        EXPECT_EQ(session.focus().focused()->getName(), "btnRankingClose");
        key(SDLK_RETURN);
        break;
    }
    step(30);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(screen().getName(), "SCENEMain") << "the way back closed the panel, not the title";
    // The title's own sends on the button press may write the store; the panel never does.
    EXPECT_EQ(store.entries(), entries);
    EXPECT_EQ(store.flushCount(), flushes);
    EXPECT_EQ(engine::readFile(rankingPath), file);
  }
}

TEST_F(RankingPanelTest, TakesEveryTouchAndKeyUnderIt) {
  openTitle();
  // The title's shop button will lie under the panel: a finger there reaches nothing.
  const engine::Widget* shop = engine::pressable(screen(), "btnShop");
  ASSERT_NE(shop, nullptr);
  const engine::Rect box = shop->getWorldBoundingBox();
  tapOn("btnRanking");
  step(20);
  ASSERT_NE(panel(), nullptr);
  tapAt({box.midX(), box.midY()});
  step(60);
  EXPECT_EQ(screen().getName(), "SCENEMain");
  EXPECT_NE(panel(), nullptr);
  // The focus reaches only the panel's own buttons.
  for (const engine::FocusTarget& target : engine::FocusNavigator::targetsInReach(screen())) {
    bool inPanel = false;
    for (const engine::Node* at = target.widget; at; at = at->getParent()) {
      inPanel = inPanel || at == panel();
    }
    EXPECT_TRUE(inPanel) << target.widget->getName();
  }
}

// ---- The online rows
// -----------------------------------------------------------------------------

TEST_F(RankingPanelTest, ShowsTheGlobalRowsFromTheSourceAndFollowsNewStandings) {
  openWithStub();
  ASSERT_EQ(panel()->page(), RankingPanel::Page::Global);
  // Nothing fetched yet: the waiting line, no rows.
  EXPECT_TRUE(shown("imgRankingWaiting"));
  EXPECT_FALSE(shown("layerRankingYou"));
  EXPECT_EQ(text("dlabRankingGlobal0"), "");

  stub.arrive(standingsOf(10));
  step(2);
  EXPECT_FALSE(shown("imgRankingWaiting"));
  EXPECT_TRUE(shown("layerRankingYou"));
  EXPECT_EQ(text("dlabRankingYou"), "#4 / 340  96,000");
  EXPECT_EQ(text("dlabRankingGlobal0"), "     1. Cat1");
  EXPECT_EQ(text("dlabRankingGlobalValue0"), "99,000");
  EXPECT_EQ(text("dlabRankingGlobal3"), "     4. Tama");
  EXPECT_EQ(text("dlabRankingGlobalValue3"), "96,000");
  EXPECT_EQ(text("dlabRankingGlobal9"), "    10. Cat10");
  EXPECT_EQ(text("dlabRankingGlobalValue9"), "90,000");
  EXPECT_TRUE(shown("imgRankingYouMark"));
  EXPECT_EQ(engine::findWidgetByName(panel()->layout(), "imgRankingYouMark")->getPositionY(),
            engine::findWidgetByName(panel()->layout(), "dlabRankingGlobal3")->getPositionY());

  // Another board: its own rows.
  tapOn("btnRankingBoard2");
  EXPECT_EQ(panel()->selectedBoard(), 2);
  EXPECT_EQ(text("dlabRankingGlobal0"), "     1. Cat201");
  EXPECT_EQ(text("dlabRankingGlobalValue0"), "98,998");

  // A fetch with fewer players: the rows below are empty, the mark gone with the player's row.
  stub.arrive(standingsOf(2));
  step(2);
  EXPECT_EQ(text("dlabRankingGlobal1"), "     2. Cat202");
  EXPECT_EQ(text("dlabRankingGlobalValue1"), "97,998");
  EXPECT_EQ(text("dlabRankingGlobal2"), "");
  EXPECT_FALSE(shown("imgRankingYouMark"));
  EXPECT_EQ(text("dlabRankingYou"), "- / 340");

  // The next fetch fails: the offline line, the last rows kept.
  stub.fail();
  step(2);
  EXPECT_TRUE(shown("imgRankingOffline"));
  EXPECT_FALSE(shown("layerRankingYou"));
  EXPECT_EQ(text("dlabRankingGlobal0"), "     1. Cat201");
  EXPECT_EQ(text("dlabRankingGlobalValue0"), "98,998");

  // The local page is one tab away.
  tapOn("btnRankingLocal");
  EXPECT_TRUE(shown("layerRankingLocal"));
  EXPECT_FALSE(shown("layerRankingGlobal"));
}

// A transport to a plain file server: every request answers 404, later, when the test says.
class PlainFileServer : public ranking::AsyncTransport {
 public:
  void fetch(const ranking::HttpRequest&, std::function<void(ranking::HttpAnswer)> done) override {
    waiting_.push_back(std::move(done));
  }
  void after(std::chrono::milliseconds, std::function<void()> then) override {
    timers_.push_back(std::move(then));
  }
  void answerAll() {
    auto waiting = std::move(waiting_);
    for (auto& done : waiting) done({404, "<html>not found</html>", ""});
    auto timers = std::move(timers_);
    for (auto& then : timers) then();
  }

 private:
  std::vector<std::function<void(ranking::HttpAnswer)>> waiting_;
  std::vector<std::function<void()>> timers_;
};

// From a page whose server has no ranking service (the browser client found none), the WORLD
// tab says this page has no online ranking, not that the ranking cannot be reached; in both
// languages.
TEST_F(RankingPanelTest, TheWorldTabOfAServerWithoutTheServiceSaysThePageHasNone) {
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "ja" : "en");
    pawsprint::Common::getInstance()->mLanguageJp = japanese;
    auto transport = std::make_unique<PlainFileServer>();
    PlainFileServer& server = *transport;
    ranking::AsyncRankingSettings settings;
    settings.identity = {"0123456789abcdef0123456789abcdef", "Tama"};
    ranking::AsyncRanking client(std::move(settings), std::move(transport));
    pawsprint::StandingsSourceOf<ranking::AsyncRanking> source(client);

    openTitle();
    pawsprint::openRankingPanel(host::localRanking(boards), &source);
    client.requestStandings();
    step(30);
    ASSERT_NE(panel(), nullptr);
    tapOn("btnRankingGlobal");
    server.answerAll();  // the service lookup: 404
    server.answerAll();
    step(2);
    EXPECT_TRUE(source.serviceAbsent());
    EXPECT_TRUE(shown("imgRankingNoService"));
    EXPECT_FALSE(shown("imgRankingOffline")) << "the device is online";
    EXPECT_FALSE(shown("imgRankingWaiting"));
    testing_support::drawOffscreen(std::string("ranking-no-service-") + (japanese ? "ja" : "en") +
                                   ".png");
    engine::Director::instance().runWithScene(pawsprint::SCENEMain::createScene());
    step(2);  // the panel goes with the screen, before the client does
  }
  // A source that only failed (a service that does not answer) still says offline.
  openWithStub();
  stub.fail();
  step(2);
  EXPECT_TRUE(shown("imgRankingOffline"));
  EXPECT_FALSE(shown("imgRankingNoService"));
}

TEST_F(RankingPanelTest, DrawsNamesOnlyAsPlainCells) {
  ranking::GlobalStandings standings = standingsOf(3);
  standings[0].rows[0].name = "ねこ";                              // kana, from the wide glyphs
  standings[0].rows[1].name = "<b>\x1b[2J</b>";                    // markup and a terminal control
  standings[0].rows[2].name = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";  // longer than any name may be
  openWithStub();
  stub.arrive(standings);
  step(2);
  EXPECT_EQ(text("dlabRankingGlobal0"), "     1. ねこ");
  EXPECT_EQ(text("dlabRankingGlobal1"), "     2. <b>?[2J</b>");
  // Squeezed into its column rather than over the values.
  const auto* longest =
      engine::findWidgetByName<engine::DigitLabel>(panel()->layout(), "dlabRankingGlobal2");
  ASSERT_NE(longest, nullptr);
  EXPECT_LE(longest->getContentSize().width, 690.0f);
  const auto* value =
      engine::findWidgetByName<engine::DigitLabel>(panel()->layout(), "dlabRankingGlobalValue2");
  ASSERT_NE(value, nullptr);
  EXPECT_LE(longest->getWorldBoundingBox().maxX(), value->getWorldBoundingBox().minX());
}

TEST_F(RankingPanelTest, NamesOfKanaAndCommonKanjiHaveGlyphs) {
  const auto glyphs = engine::GlyphPages::load("data/pic/picCommon/fontWide.txt");
  ASSERT_NE(glyphs, nullptr);
  for (const char32_t code : {U'ね', U'コ', U'ー', U'猫', U'田', U'Ｍ', U'９'}) {
    EXPECT_TRUE(glyphs->find(code).has_value()) << static_cast<std::uint32_t>(code);
  }
  // Rarer kanji and anything else a name cannot hold are drawn as '?'.
  for (const char32_t code : {U'𠮷', U'A', U'、', U'鶫'}) {
    EXPECT_FALSE(glyphs->find(code).has_value()) << static_cast<std::uint32_t>(code);
  }
}

// ---- The name picker
// -----------------------------------------------------------------------------

struct NameCase {
  const char* typed;  // after erasing the old name
  bool kept;
};

TEST_F(RankingPanelTest, TheNamePickerKeepsOnlyAllowedNames) {
  const NameCase cases[] = {
      {"Mike", true},   {"ねこ 2", true},  {"", false},
      {" Mike", false}, {"Mi  ke", false}, {"<script>", false},
      {"Mike!", false}, {"a.b-c_d", true}, {"ＭＩＫＥ", true},
  };
  openWithStub();
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    stub.setDisplayName("Tama");
    tapOn("btnRankingName");
    step(20);
    ASSERT_TRUE(engine::TextEntry::instance().active());
    EXPECT_EQ(pawsprint::namePickerText(*panel()), "Tama");
    for (int i = 0; i < 4; ++i) key(SDLK_BACKSPACE);
    type(c.typed);
    key(SDLK_RETURN);
    step(20);
    EXPECT_EQ(stub.displayName(), c.kept ? c.typed : "Tama");
    if (c.kept) {
      EXPECT_EQ(text("dlabRankingName"), c.typed);
      EXPECT_FALSE(engine::TextEntry::instance().active());
    } else {
      // Refused: the picker stays with its reason; Escape leaves it with the old name.
      ASSERT_NE(panel()->getChildByTag(pawsprint::kRankingNamePopupTag), nullptr);
      const engine::Widget* refused = engine::findWidgetByName(
          *panel()->getChildByTag(pawsprint::kRankingNamePopupTag), "imgExpNameRefused");
      ASSERT_NE(refused, nullptr);
      EXPECT_TRUE(refused->isVisible());
      key(SDLK_ESCAPE);
      step(20);
      EXPECT_EQ(stub.displayName(), "Tama");
    }
    EXPECT_EQ(panel()->getChildByTag(pawsprint::kRankingNamePopupTag), nullptr);
    EXPECT_NE(panel(), nullptr) << "the picker's way back is not the panel's";
  }
}

TEST_F(RankingPanelTest, TheNamePickerStopsAtSixteenCharactersAndSpaceIsText) {
  openWithStub();
  tapOn("btnRankingName");
  step(20);
  for (int i = 0; i < 4; ++i) key(SDLK_BACKSPACE);
  key(SDLK_SPACE);  // typed text, not a press of the focused button
  EXPECT_NE(panel()->getChildByTag(pawsprint::kRankingNamePopupTag), nullptr);
  type("Tora ");
  type("ねこねこねこ");
  type("ねこねこねこ");  // only what fits the sixteen
  EXPECT_EQ(pawsprint::namePickerText(*panel()), "Tora ねこねこねこねこねこね");
  type("x");
  EXPECT_EQ(pawsprint::namePickerText(*panel()), "Tora ねこねこねこねこねこね");
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);  // a whole character, not a byte of it
  EXPECT_EQ(pawsprint::namePickerText(*panel()), "Tora ねこねこねこねこね");
}

// ---- Drawn
// ------------------------------------------------------------------------------------------

class RankingPanelPicture : public RankingPanelTest, public testing::WithParamInterface<bool> {
 protected:
  // The frame as the desktop's software renderer draws it; saved when a folder is given.
  std::vector<unsigned char> draw(const std::string& name) {
    auto frame = testing_support::drawOffscreen(
        name.empty() ? name : name + (GetParam() ? "-ja" : "-en") + ".png");
    EXPECT_FALSE(frame.empty());
    return frame;
  }
  static double changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    return testing_support::changedShare(a, b);
  }
};

TEST_P(RankingPanelPicture, CoversTheScreenAndDrawsEachPage) {
  pawsprint::Common::getInstance()->mLanguageJp = GetParam();
  openTitle();
  const auto title = draw("ranking-title");
  pawsprint::openRankingPanel(host::localRanking(boards), &stub);
  step(30);
  const auto local = draw("ranking-local");
  EXPECT_GT(changed(title, local), 0.6) << "the panel covers most of the title";

  stub.arrive(standingsOf(10));
  tapOn("btnRankingGlobal");
  step(2);
  const auto global = draw("ranking-global");
  EXPECT_GT(changed(local, global), 0.05) << "the rows changed";
  EXPECT_LT(changed(local, global), 0.6) << "the box and title stayed";

  // The name picker over the page, with a name being typed.
  tapOn("btnRankingName");
  type("Mi");
  step(20);
  const auto picker = draw("ranking-name");
  EXPECT_GT(changed(global, picker), 0.2);
  key(SDLK_ESCAPE);
  step(20);

  // The other language draws other words in the same box.
  pawsprint::Common::getInstance()->mLanguageJp = !GetParam();
  pawsprint::openRankingPanel(host::localRanking(boards), &stub);
  step(30);
  const auto otherLanguage = draw("");
  EXPECT_GT(changed(local, otherLanguage), 0.005);
  EXPECT_LT(changed(local, otherLanguage), 0.3);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RankingPanelPicture, testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace
