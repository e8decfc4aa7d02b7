#include "tests/memory/screen_tour.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_application.h"
#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/host/host_bridge.h"
#include "engine/platform/view.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/store/settings_store.h"
#include "engine/ui/pressable.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_search.h"
#include "story/scene_story.h"

// The sanitizer's allocator keeps its own count of the bytes in use, which glibc's does not see;
// without a sanitizer the symbol stays unresolved and glibc's figures serve.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace memory_testing {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A run left to itself ends at its first obstacle or gap; a revival adds a few seconds.
constexpr double kLongestRunSeconds = 90;
// Curtains, title animation, popups: every hand-over of a screen settles well inside this.
constexpr double kHandOverSeconds = 6;

std::size_t heapInUse() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return __sanitizer_get_current_allocated_bytes();
  }
  return mallinfo2().uordblks;
}

// The layer of the screen on show: the running scene's first child, named after its class.
const engine::Node* screenLayer() {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene == nullptr || scene->getChildren().empty()) {
    return nullptr;
  }
  return scene->getChildren().front().get();
}

std::string generatedDataFolder() {
  if (const char* data = std::getenv("PAWSPRINT_DATA")) {
    return data;
  }
  // build/<preset>/bench/program or build/<preset>/tests/memory/program: data/ is in the build.
  std::error_code error;
  auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (; !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
    if (std::filesystem::is_directory(folder / "data")) {
      return (folder / "data").string();
    }
  }
  return "data";
}

void resetGameState() {
  pawsprint::Common::resetInstanceForTesting();
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  pawsprint::SoundBgm::resetInstanceForTesting();
  pawsprint::clearScreenRegistry();
}

}  // namespace

MemoryUse measureMemory() {
  MemoryUse use;
  use.heapBytes = heapInUse();
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  if (statm >> pages >> resident) {
    use.residentBytes = resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  }
  return use;
}

std::string_view destinationName(Destination destination) {
  switch (destination) {
    case Destination::Run:
      return "run";
    case Destination::Tutorial:
      return "tutorial";
    case Destination::Shop:
      return "shop";
    case Destination::Options:
      return "options";
    case Destination::Story:
      return "story";
    case Destination::Trophies:
      return "trophies";
  }
  return "?";
}

ScreenTour::ScreenTour() {
  engine::setDataDirectory(generatedDataFolder());
  engine::Director& director = engine::Director::instance();
  director.reset();
  engine::PictureCache::instance().clear();
  director.setView(std::make_unique<engine::View>("PawSprint", engine::Size{1280, 720}));
  engine::seedRandom(20261223);
  engine::setSettingsStore(&store_);
  engine::setAudioEngine(&audio_);
  engine::setHostBridge(&bridge_);
  resetGameState();
}

ScreenTour::~ScreenTour() {
  engine::Director::instance().reset();
  engine::PictureCache::instance().clear();
  application_.reset();
  resetGameState();
  engine::setHostBridge(nullptr);
  engine::setAudioEngine(nullptr);
  engine::setSettingsStore(nullptr);
}

bool ScreenTour::launch() {
  application_ = pawsprint::startGameApplication();
  application_->setCurrentLanguageCode("en");
  if (!application_->applicationDidFinishLaunching()) {
    return fail("the application did not launch");
  }
  // The first chapter of the story open, so that the comic can be read.
  pawsprint::CustomUserDefault::getInstance()
      ->mTrophyFlag[pawsprint::SCENEStory::kFirstChapterTrophy] = true;
  step(static_cast<int>(2.5 / kFrameSeconds));  // the splash fades in; any touch leaves it
  const engine::Vec2 middle{1024, 768};
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Began, 0, middle);
  step();
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Ended, 0, middle);
  if (!waitForScreen("SCENEMain", kHandOverSeconds)) {
    return false;
  }
  step(static_cast<int>(3.0 / kFrameSeconds));  // the title animation, then the login bonus
  closeTitlePopups();
  return true;
}

bool ScreenTour::startRunToResult() {
  if (!press("btnGameStart")) return false;
  step(static_cast<int>(0.5 / kFrameSeconds));
  if (!press("btnGameModeOn")) return false;
  step(static_cast<int>(0.8 / kFrameSeconds));
  if (!press("btnEasy") || !waitForScreen("SCENEGame", kHandOverSeconds)) return false;
  return playUntilResult();
}

bool ScreenTour::retryToResult() {
  // The skip button acts as the finger goes down; the retry button comes with the last figure.
  pressIfShown("btnSkip");
  if (!waitFor([] { return engine::pressable(*screenLayer(), "btnRetry") != nullptr; },
               kHandOverSeconds, "the retry button")) {
    return false;
  }
  if (!press("btnRetry")) return false;
  // The result leaves behind the curtain, and the fresh run opens.
  if (!waitFor([] { return engine::searchWidgetByName(*screenLayer(), "btnRetry") == nullptr; },
               kHandOverSeconds, "the retry curtain")) {
    return false;
  }
  return playUntilResult();
}

bool ScreenTour::resultToTitle() {
  pressIfShown("btnSkip");
  if (!waitFor([] { return engine::pressable(*screenLayer(), "btnGameOverBackMain") != nullptr; },
               kHandOverSeconds, "the way back to the title")) {
    return false;
  }
  if (!press("btnGameOverBackMain") || !waitForScreen("SCENEMain", kHandOverSeconds)) {
    return false;
  }
  step(static_cast<int>(0.5 / kFrameSeconds));
  closeTitlePopups();
  return true;
}

bool ScreenTour::roundTrip(Destination destination) {
  if (!visit(destination) || !waitForScreen("SCENEMain", kHandOverSeconds)) {
    return fail("the round trip to the " + std::string(destinationName(destination)) +
                " did not come back to the title");
  }
  step(static_cast<int>(0.5 / kFrameSeconds));
  closeTitlePopups();
  return true;
}

bool ScreenTour::visit(Destination destination) {
  constexpr int kSettle = 40;  // frames to let a screen's opening curtain clear
  switch (destination) {
    case Destination::Run:
      // Into a run and out again through the pause panel while it is going.
      return press("btnGameStart") && pressAfter(30, "btnGameModeOn") &&
             pressAfter(48, "btnEasy") && waitForScreen("SCENEGame", kHandOverSeconds) &&
             pressAfter(static_cast<int>(4.5 / kFrameSeconds), "btnPause") &&
             pressAfter(2, "btnPauseBackMain");
    case Destination::Tutorial:
      // Into the tutorial and out again through its pause panel while it runs.
      return press("btnGameStart") && pressAfter(30, "btnGameModeOn") &&
             pressAfter(48, "btnTutorial") && waitForScreen("SCENETutorial", kHandOverSeconds) &&
             pressAfter(static_cast<int>(4.5 / kFrameSeconds), "btnPause") &&
             pressAfter(2, "btnPauseBackMain");
    case Destination::Shop:
      return press("btnShop") && waitForScreen("SCENEShop", kHandOverSeconds) &&
             pressAfter(kSettle, "btnPopView");
    case Destination::Options:
      return press("btnOption") && waitForScreen("SCENEOption", kHandOverSeconds) &&
             pressAfter(kSettle, "btnBack");
    case Destination::Story: {
      // The chapters, the first chapter's comic page after page until it hands back to them.
      if (!press("btnStory") || !waitForScreen("SCENEStory", kHandOverSeconds) ||
          !pressAfter(kSettle, "btnStory01") || !waitForScreen("SCENEStory2", kHandOverSeconds)) {
        return false;
      }
      for (int page = 0; page < 40 && !onScreen("SCENEStory"); ++page) {
        step(kSettle);
        pressIfShown("btn");
      }
      return waitForScreen("SCENEStory", kHandOverSeconds) && pressAfter(kSettle, "btnBack");
    }
    case Destination::Trophies:
      // The title's trophy list opens over the title and closes again.
      return press("btnTrophy") && pressAfter(30, "btnBack");
  }
  return false;
}

void ScreenTour::step(int count) {
  for (int i = 0; i < count; ++i) {
    engine::Director::instance().mainLoop(kFrameSeconds);
    ++frames_;
    if (drawInterval_ > 0 && draw_ && frames_ % static_cast<std::size_t>(drawInterval_) == 0) {
      draw_();
    }
  }
}

bool ScreenTour::waitFor(const std::function<bool()>& done, double seconds, std::string_view what) {
  for (int frame = 0; frame < static_cast<int>(seconds / kFrameSeconds); ++frame) {
    if (screenLayer() != nullptr && done()) {
      return true;
    }
    step();
  }
  return fail("waited " + std::to_string(seconds) + " s in vain for " + std::string(what));
}

bool ScreenTour::waitForScreen(std::string_view layerName, double seconds) {
  const bool arrived =
      waitFor([this, layerName] { return onScreen(layerName); }, seconds, layerName);
  step(2);  // the curtain has started moving
  return arrived;
}

bool ScreenTour::onScreen(std::string_view layerName) const {
  const engine::Node* layer = screenLayer();
  return layer != nullptr && layer->getName() == layerName;
}

bool ScreenTour::press(std::string_view name) {
  if (!pressIfShown(name)) {
    const engine::Node* layer = screenLayer();
    return fail("no pressable " + std::string(name) + " on " +
                (layer != nullptr ? layer->getName() : std::string("no screen")) + " at frame " +
                std::to_string(frames_));
  }
  return true;
}

bool ScreenTour::pressAfter(int frames, std::string_view name) {
  step(frames);
  return press(name);
}

bool ScreenTour::pressIfShown(std::string_view name) {
  const engine::Scene* scene = engine::Director::instance().getRunningScene();
  const engine::Widget* widget = scene != nullptr ? engine::pressable(*scene, name) : nullptr;
  if (widget == nullptr) {
    return false;
  }
  const engine::Rect box = widget->getWorldBoundingBox();
  const engine::Vec2 middle{box.midX(), box.midY()};
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Began, 0, middle);
  step();
  engine::Director::instance().dispatchTouch(engine::TouchPhase::Ended, 0, middle);
  step();
  return true;
}

void ScreenTour::closeTitlePopups() {
  // The login bonus, the review request and what they lead to: each answered, then folded.
  for (int popup = 0; popup < 6; ++popup) {
    if (!pressIfShown("btnPopupOk") && !pressIfShown("btnPopupNo")) {
      return;
    }
    step(static_cast<int>(0.5 / kFrameSeconds));
  }
}

bool ScreenTour::playUntilResult() {
  return waitFor([] { return engine::pressable(*screenLayer(), "btnSkip") != nullptr; },
                 kLongestRunSeconds, "the run to end by itself");
}

bool ScreenTour::fail(std::string message) {
  problems_.push_back(std::move(message));
  return false;
}

}  // namespace memory_testing
