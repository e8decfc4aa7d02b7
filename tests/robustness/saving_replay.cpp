#include "tests/robustness/saving_replay.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string_view>

#include "app/game_application.h"
#include "engine/core/random.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/store/settings_store.h"
#include "engine/ui/pressable.h"
#include "engine/ui/widget.h"
#include "sdl/replay.h"

namespace robustness {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// A memory store that keeps what it held at every flush.
class SnapshotStore : public engine::MemoryStore {
 public:
  bool flush() override {
    saves.push_back(entries());
    return MemoryStore::flush();
  }
  std::vector<Entries> saves;
};

class Player {
 public:
  explicit Player(std::ostream& record) : record_(record) {}

  void wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds + 0.5); ++i) {
      engine::Director::instance().mainLoop(kFrameSeconds);
      ++frame_;
    }
  }

  void tapAt(engine::Vec2 point) {
    touch(engine::TouchPhase::Began, point);
    wait(kFrameSeconds);
    touch(engine::TouchPhase::Ended, point);
  }

  void press(std::string_view name, double settle) {
    const engine::Scene* scene = engine::Director::instance().getRunningScene();
    const engine::Widget* widget = scene ? engine::pressable(*scene, name) : nullptr;
    if (!widget) {
      ADD_FAILURE() << "no pressable " << name << " at frame " << frame_;
      return;
    }
    const engine::Rect box = widget->getWorldBoundingBox();
    tapAt({box.midX(), box.midY()});
    wait(settle);
  }

  std::uint64_t frame() const { return frame_; }

 private:
  void touch(engine::TouchPhase phase, engine::Vec2 point) {
    sdl::writeRecordedEvent(record_, {frame_, sdl::TouchInput{phase, 0, point}});
    engine::Director::instance().dispatchTouch(phase, 0, point);
  }

  std::ostream& record_;
  std::uint64_t frame_ = 0;
};

}  // namespace

SavingReplay planSavingReplay(const engine::MemoryStore::Entries& start, std::uint64_t seed) {
  SnapshotStore store;
  store.replaceEntries(start);
  engine::setSettingsStore(&store);
  engine::seedRandom(seed);
  // The desktop program's headless window, so that the screens lay out as they will there.
  engine::Director::instance().setView(
      std::make_unique<engine::View>("PawSprint", engine::Size{1280, 720}));

  std::ostringstream record;
  sdl::writeRecordHeader(record, seed);
  Player player(record);
  const auto application = pawsprint::startGameApplication();
  application->setCurrentLanguageCode("en");
  EXPECT_TRUE(application->applicationDidFinishLaunching());

  player.wait(2.5);                 // the splash fades in
  player.tapAt({1024, 768});        // any touch leaves it
  player.wait(3.5);                 // curtain, title animation, login bonus popup
  player.press("btnPopupOk", 1.0);  // the bonus was paid and saved as it opened
  player.press("btnShop", 2.0);     // the title saves as it is left
  for (const char* item : {"btnAqua", "btnPink"}) {
    player.press(item, 0.5);
    player.press("btnItemBuy", 0.8);
    player.press("btnPopupYes", 3.0);  // the purchase saves; trophies may slide in
  }
  player.press("btnPopView", 2.0);
  // One switch a visit, so that every visit saves a state of its own.
  for (const char* checkbox : {"cboxChara", "cboxTenkou", "cboxShake", "cboxChara"}) {
    player.press("btnOption", 2.0);
    player.press(checkbox, 0.5);
    player.press("btnBack", 2.0);  // the options save; the title opens again
  }
  player.wait(1.0);

  engine::Director::instance().reset();
  engine::setSettingsStore(nullptr);
  return {record.str(), player.frame(), store.saves};
}

}  // namespace robustness
