// The recorder of the golden replays: plays each scenario through real touches (buttons found by
// name and pressed at their centre where they are on screen at that moment, runs played by the
// autopilot), writes replays/NAME.replay (and NAME.save, the save file a scenario starts from),
// then plays the new record back through the replay player and requires the same final state.
// `scripts/golden --record [NAME...]` runs it into tests/golden/replays and blesses the results;
// CTest runs the scenarios that check what they did (GoldenRecord.*) into the build tree.
// A new scenario is one more TEST_F below; its name in the file is the test's name in lower case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include "autopilot/autopilot.h"
#include "core/custom_user_default.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/store/settings_file.h"
#include "engine/ui/pressable.h"
#include "engine/ui/widget.h"
#include "game/run_tables.h"
#include "game/scene_game.h"
#include "game/tutorial/scene_tutorial.h"
#include "menu/option/option_tables.h"
#include "sdl/replay.h"
#include "story/scene_story.h"
#include "tests/golden/golden_world.h"

namespace golden {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 20260115;

// Where the records go: the committed folder, unless PAWSPRINT_GOLDEN_RECORD_INTO names another
// (CTest records into the build tree, leaving the blessed files alone).
std::filesystem::path recordFolder() {
  const char* into = std::getenv("PAWSPRINT_GOLDEN_RECORD_INTO");
  if (into == nullptr || *into == '\0') return replayFolder();
  std::filesystem::create_directories(into);
  return into;
}

const engine::Widget* pressableNow(std::string_view name) {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  return scene ? engine::pressable(*scene, name) : nullptr;
}

template <typename Screen>
const Screen* screenOnShow() {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) return nullptr;
  return dynamic_cast<const Screen*>(scene->getChildren().front().get());
}

// Plays frame by frame as the replay player will: the events of a frame go in before it runs.
class Player {
 public:
  explicit Player(std::ostream& record) : record_(record) {}

  std::uint64_t frame() const { return frame_; }

  void step() {
    if (autopilot_) autopilot_->play();
    engine::Director::instance().mainLoop(kFrameSeconds);
    ++frame_;
  }

  void wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds + 0.5); ++i) step();
  }

  /// Runs frames until `done` holds; a failure after `limit` seconds.
  void waitUntil(const std::function<bool()>& done, double limit, std::string_view what) {
    const std::uint64_t end = frame_ + static_cast<std::uint64_t>(limit / kFrameSeconds);
    while (!done()) {
      if (frame_ >= end) {
        ADD_FAILURE() << "no " << what << " within " << limit << " s (frame " << frame_ << ")";
        return;
      }
      step();
    }
  }

  void touch(engine::TouchPhase phase, engine::Vec2 point, int id = 0) {
    sdl::writeRecordedEvent(record_, {frame_, sdl::TouchInput{phase, id, point}});
    engine::Director::instance().dispatchTouch(phase, id, point);
  }

  void tapAt(engine::Vec2 point) {
    touch(engine::TouchPhase::Began, point);
    step();
    touch(engine::TouchPhase::Ended, point);
  }

  /// Taps the widget `name` at `fraction` of its width (the middle unless told), then waits.
  void press(std::string_view name, double settle, float fraction = 0.5f) {
    const engine::Widget* widget = pressableNow(name);
    if (!widget) {
      ADD_FAILURE() << "no pressable " << name << " at frame " << frame_;
      return;
    }
    const engine::Rect box = widget->getWorldBoundingBox();
    tapAt({box.minX() + box.size.width * fraction, box.midY()});
    wait(settle);
  }

  /// Presses `name` when it is there (a popup that may or may not open); says whether it was.
  bool pressIfShown(std::string_view name, double settle) {
    if (!pressableNow(name)) return false;
    press(name, settle);
    return true;
  }

  void host(sdl::HostAction action) {
    sdl::writeRecordedEvent(record_, {frame_, action});
    engine::Application* application = engine::Application::instance();
    if (action == sdl::HostAction::EnterBackground) application->applicationDidEnterBackground();
    if (action == sdl::HostAction::EnterForeground) application->applicationWillEnterForeground();
  }

  /// The autopilot plays the run on screen from now on (or stops, for nullptr).
  void pilot(const pawsprint::SCENEGame* game) {
    autopilot_ = game ? std::make_unique<testing_support::Autopilot>(
                            *game, [this](engine::TouchPhase phase, int id,
                                          engine::Vec2 point) { touch(phase, point, id); })
                      : nullptr;
  }

 private:
  std::ostream& record_;
  std::uint64_t frame_ = 0;
  std::unique_ptr<testing_support::Autopilot> autopilot_;
};

class Record : public GoldenWorld {
 protected:
  /// Starts the game on the save file `startSave` (none: a first start) and leaves the splash;
  /// the title is open and settled, its login bonus taken, when it returns.
  Player& start(std::optional<std::string> startSave = std::nullopt) {
    startSave_ = std::move(startSave);
    openSave(startSave_);
    engine::seedRandom(kSeed);
    sdl::writeRecordHeader(record_, kSeed);
    engine::Director::instance().setView(std::make_unique<engine::View>(
        "PawSprint", engine::Size{static_cast<float>(kWidth), static_cast<float>(kHeight)}));
    EXPECT_TRUE(launch());
    player_.wait(2.5);           // the splash fades in
    player_.tapAt({1024, 768});  // any touch leaves it
    player_.wait(3.5);           // curtain, title animation, login bonus popup
    player_.pressIfShown("btnPopupOk", 1.0);
    return player_;
  }

  /// A save file made by the player data itself after `change`, for a scenario to start from.
  /// It keeps the first start's login time, so that a day-one bonus is due whatever the clock:
  /// the replay plays the same in `pawsprint --replay`, which reads the real one.
  std::string saveOf(const std::function<void(pawsprint::CustomUserDefault&)>& change) {
    auto& data = *pawsprint::CustomUserDefault::getInstance();
    change(data);
    EXPECT_TRUE(data.saveAll());
    const std::string bytes = engine::writeSettingsFile(store.entries()).value_or("");
    pawsprint::CustomUserDefault::resetInstanceForTesting();  // the game reads the file afresh
    return bytes;
  }

  /// The player data as the next start reads it from the save file the world ended with.
  pawsprint::PlayerData storedPlayer() {
    EXPECT_TRUE(fileStore->flush());
    engine::FileStore reread(fileStore->path());
    engine::setSettingsStore(&reread);
    pawsprint::CustomUserDefault::resetInstanceForTesting();
    const pawsprint::PlayerData data = *pawsprint::CustomUserDefault::getInstance();
    pawsprint::CustomUserDefault::resetInstanceForTesting();
    engine::setSettingsStore(fileStore.get());
    return data;
  }

  /// Steps an equipment arrow until the equipped item is `wanted`.
  void equip(std::string_view arrow, const std::function<int()>& equipped, int wanted) {
    for (int step = 0; step < 10 && equipped() != wanted; ++step) player_.press(arrow, 0.2);
    EXPECT_EQ(equipped(), wanted) << arrow;
  }

  /// From the title: the cat and ride equipped, then a run of `difficulty` ("btnEasy"...) on.
  const pawsprint::SCENEGame& startRun(int cat, int ride, std::string_view difficulty) {
    auto& data = *pawsprint::CustomUserDefault::getInstance();
    player_.press("btnGameStart", 1.0);
    equip(
        "btnCharaLeft", [&data] { return data.mSelectedCat; }, cat);
    equip(
        "btnRideLeft", [&data] { return data.mSelectedRide; }, ride);
    player_.press("btnGameModeOn", 1.0);
    player_.press(difficulty, 0.1);
    player_.waitUntil([] { return screenOnShow<pawsprint::SCENEGame>() != nullptr; }, 5, "run");
    return *screenOnShow<pawsprint::SCENEGame>();
  }

  /// The autopilot plays the run for `seconds` once the cat runs, then lets go.
  void autopilot(const pawsprint::SCENEGame& run, double seconds) {
    player_.waitUntil(
        [&run] { return run.state().mActionState == pawsprint::run::ActionState::Running; }, 10,
        "start");
    player_.pilot(&run);
    player_.wait(seconds);
    player_.pilot(nullptr);
  }

  /// With no one playing, the cat runs into what comes: each life is lost and revived until the
  /// last, and the result counts up.
  void crashThroughLives(const pawsprint::SCENEGame& run) {
    const int lives = run.totals().mLife;
    EXPECT_GE(lives, 2) << "the equipment gives no spare life";
    player_.waitUntil([&run, lives] { return run.totals().mLife < lives; }, 30, "life lost");
    player_.waitUntil([&run] { return run.totals().mLife < 1; }, 60, "last life lost");
    player_.waitUntil(
        [&run] {
          return run.mLayerGame->getChildByTag(pawsprint::SCENEGame::kTagResult) != nullptr;
        },
        10, "result");
  }

  /// Writes the record and its start save, then checks that the replay player ends where the
  /// recording did.
  void writeReplay(double settle = 1.0) {
    player_.wait(settle);
    const Outcome recorded = finish();
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::ostringstream text;
    text << record_.str() << "# frames " << player_.frame() << '\n';
    std::ofstream(recordFolder() / (name + ".replay"), std::ios::trunc) << text.str();
    const auto startFile = recordFolder() / (name + ".save");
    if (startSave_) {
      std::ofstream(startFile, std::ios::binary | std::ios::trunc) << *startSave_;
    } else {
      std::filesystem::remove(startFile);
    }
    std::cout << name << ": " << player_.frame() << " frames (" << player_.frame() / 60.0
              << " s)\n";

    // The same again from the file, in a world as fresh as the test's.
    GoldenWorld::TearDown();
    GoldenWorld::SetUp();
    const std::optional<GoldenReplay> replay = loadReplay(name, recordFolder());
    ASSERT_TRUE(replay);
    const Outcome replayed = play(*replay);
    EXPECT_EQ(replayed.stateHash(), recorded.stateHash()) << name << " does not replay exactly";
    EXPECT_EQ(replayed.saveHash(), recorded.saveHash()) << name << " does not replay exactly";
    if (replayed.dump != recorded.dump) {
      const std::filesystem::path folder = PAWSPRINT_GOLDEN_OUT;
      std::filesystem::create_directories(folder);
      std::ofstream(folder / (name + ".recorded.dump")) << recorded.dump;
      std::ofstream(folder / (name + ".replayed.dump")) << replayed.dump;
      ADD_FAILURE() << "compare the dumps in " << folder.string();
    }
  }

  std::ostringstream record_;
  Player player_{record_};
  std::optional<std::string> startSave_;
};

// The title and its panels: the equipment panel and its arrows, the difficulty panel and the
// secret question, the trophy list, the ranking and share buttons, and back each time.
TEST_F(Record, Menus) {
  Player& player = start();
  player.press("btnGameStart", 1.0);
  for (const char* arrow : {"btnCharaRight", "btnRideRight", "btnBgmRight", "btnSoundRight"}) {
    player.press(arrow, 0.3);
  }
  player.press("btnGameModeOn", 1.0);
  player.press("btnSecret", 0.6);
  player.press("btnPopupNo", 0.6);
  player.press("btnBack", 1.0);
  player.press("btnBack", 1.0);
  player.press("btnTrophy", 1.0);
  player.press("btnBack", 1.0);
  player.press("btnRanking", 0.5);
  player.press("btnTwitter", 0.6);
  player.press("btnPopupNo", 0.6);
  writeReplay();
}

// Easy with the tricolour cat, owned from the start, whose skill is one spare life; back to the
// title from the result.
TEST_F(Record, RunEasy) {
  start();
  const pawsprint::SCENEGame& run = startRun(8, 0, "btnEasy");
  autopilot(run, 6);
  crashThroughLives(run);
  player_.waitUntil([] { return pressableNow("btnGameOverBackMain") != nullptr; }, 15,
                    "result buttons");
  player_.press("btnGameOverBackMain", 3.0);
  writeReplay();
}

// Normal on the broom (a spare life of the ride's), sent to the background and back on the way,
// which pauses the run until the pause panel's resume; the result is skipped.
TEST_F(Record, RunNormal) {
  start();
  const pawsprint::SCENEGame& run = startRun(0, 5, "btnNormal");
  autopilot(run, 3);
  player_.host(sdl::HostAction::EnterBackground);
  player_.wait(0.5);
  player_.host(sdl::HostAction::EnterForeground);
  player_.wait(0.5);
  player_.press("btnPauseEnd", 0.2);
  autopilot(run, 3);
  crashThroughLives(run);
  player_.waitUntil([] { return pressableNow("btnSkip") != nullptr; }, 10, "skip");
  player_.press("btnSkip", 1.0);
  writeReplay();
}

// Hard with the tricolour cat on the broom: two spare lives, two revivals; ends on the result.
TEST_F(Record, RunHard) {
  start();
  const pawsprint::SCENEGame& run = startRun(8, 5, "btnHard");
  autopilot(run, 4);
  crashThroughLives(run);
  writeReplay(6.0);
}

// The tutorial from the difficulty panel: every page read, every lesson answered with its
// gesture (the jumps with a tap), until the hit, the last page and the title.
TEST_F(Record, Tutorial) {
  Player& player = start();
  player.press("btnGameStart", 1.0);
  player.press("btnGameModeOn", 1.0);
  player.press("btnTutorial", 0.1);
  player.waitUntil([] { return screenOnShow<pawsprint::SCENETutorial>() != nullptr; }, 5,
                   "tutorial");
  const auto flick = [&player](engine::Vec2 by) {
    const engine::Vec2 from{1024, 700};
    player.touch(engine::TouchPhase::Began, from);
    player.step();
    player.touch(engine::TouchPhase::Moved, from + by);
    player.step();
    player.touch(engine::TouchPhase::Ended, from + by);
  };
  player.waitUntil(
      [&] {
        const auto* tutorial = screenOnShow<pawsprint::SCENETutorial>();
        if (tutorial == nullptr) {
          return true;
        }
        if (tutorial->mWaitJump) {
          player.tapAt({1024, 700});
        } else if (tutorial->mWaitSliding) {
          flick({0, -300});
        } else if (tutorial->mWaitAttack) {
          flick({300, 0});
        } else if (tutorial->mWaitDeffense) {
          flick({-300, 0});
        } else if (tutorial->state().mActionState == pawsprint::run::ActionState::PageOpen) {
          player.pressIfShown("btnPopupOk", 0.4);
        }
        return false;
      },
      90, "the tutorial's end");
  writeReplay(2.0);  // back on the title
}

// Purchases in the shop: a player with fish buys the aqua cat and the skate.
TEST_F(Record, Shop) {
  Player& player = start(saveOf([](pawsprint::CustomUserDefault& data) {
    data.mCurrentCatfood = 5000;
    data.mTotalCatfood = 5000;
  }));
  player.press("btnShop", 2.0);
  for (const auto& [tab, item] :
       {std::pair{"btnChara", "btnAqua"}, std::pair{"btnRide", "btnSkate"}}) {
    player.press(tab, 0.5);
    player.press(item, 0.5);
    player.press("btnItemBuy", 0.8);
    player.press("btnPopupYes", 3.0);
    player.pressIfShown("btnPopupOk", 1.0);
  }
  writeReplay();  // in the shop, where the fish left and the items owned show
}

// The options: both volumes, every switch, a background quality and the flick lengths; Back
// stores them, and the next start reads them from the save file.
TEST_F(Record, Options) {
  Player& player = start();
  const pawsprint::PlayerData before = *pawsprint::CustomUserDefault::getInstance();
  player.press("btnOption", 2.0);
  player.press("sliBgm", 0.3, 0.25f);
  player.press("sliSound", 0.3, 0.8f);
  for (const char* box : {"cboxShake", "cboxChara", "cboxTenkou", "cboxBg01"}) {
    player.press(box, 0.3);
  }
  player.press("btnTestFlick", 0.8);
  for (const char* step : {"btnFlickUpUp", "btnFlickUpUp", "btnFlickRightDown", "btnPopupDetail",
                           "btnFlickLeftUp", "btnFlickDownDown"}) {
    player.press(step, 0.2);
  }
  player.press("btnPopupOk", 0.8);
  player.press("btnBack", 2.5);
  writeReplay();

  const pawsprint::PlayerData stored = storedPlayer();
  EXPECT_NEAR(stored.mOptionBgmVol, 25, 3) << "the music slider, tapped at a quarter";
  EXPECT_NEAR(stored.mOptionSoundVol, 80, 3) << "the sound slider, tapped at four fifths";
  EXPECT_NE(stored.mOptionFlagTapJump, before.mOptionFlagTapJump);
  EXPECT_NE(stored.mOptionFlagCharaEffect, before.mOptionFlagCharaEffect);
  EXPECT_NE(stored.mOptionFlagTenkouEffect, before.mOptionFlagTenkouEffect);
  EXPECT_EQ(stored.mOptionBgQuality, 0) << "the first quality box";
  const auto& length = stored.mOptionFlickLength;
  const auto& was = before.mOptionFlickLength;
  EXPECT_EQ(length[0], was[0] + 2 * pawsprint::option_tables::kCoarseStep)
      << "up: two coarse steps up";
  EXPECT_EQ(length[1], was[1] - pawsprint::option_tables::kCoarseStep)
      << "right: one coarse step down";
  EXPECT_EQ(length[3], was[3] + pawsprint::option_tables::kFineStep) << "left: one fine step up";
  EXPECT_EQ(length[2], was[2] - pawsprint::option_tables::kFineStep) << "down: one fine step down";
}

// The first story chapter, its lifetime-distance trophy earned, read to the end page by page.
TEST_F(Record, Story) {
  Player& player = start(saveOf([](pawsprint::CustomUserDefault& data) {
    data.mTotalScore = 3200;
    data.mTrophyFlag[4] = true;
  }));
  player.press("btnStory", 2.0);
  player.press("btnStory01", 2.0);
  for (int page = 0; page < 30 && !screenOnShow<pawsprint::SCENEStory>(); ++page) {
    player.tapAt({1024, 768});
    player.wait(1.5);
  }
  EXPECT_TRUE(screenOnShow<pawsprint::SCENEStory>()) << "the chapter did not end";
  writeReplay(1.5);  // on the story menu, which shows the lifetime distance
}

}  // namespace
}  // namespace golden
