#include "app/stored_wait.h"

#include <memory>

#include "core/common.h"
#include "engine/store/settings_store.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UISaving";

bool stillWriting() {
  return engine::settingsStore().flushState() == engine::FlushState::Writing;
}

// Blocks the screen's touches at once; the plate on it shows only once the write is slow.
class StoredWait : public engine::Node {
 public:
  explicit StoredWait(std::function<void()> then) : then_(std::move(then)) {}

  void start() {
    std::shared_ptr<engine::Widget> layer =
        engine::loadLayout(Common::getInstance()->getLayoutPath(kLayout));
    plate_ = engine::findWidgetByName(*layer, "imgSaving");
    if (plate_) {
      plate_->setVisible(false);
    }
    addChild(std::move(layer));
    schedule([this](float seconds) { step(seconds); }, "stored");
  }

 private:
  void step(double seconds) {
    waited_ += seconds;
    if (stillWriting()) {
      if (plate_) {
        plate_->setVisible(waited_ >= kSavingPlateDelaySeconds);
      }
      return;
    }
    unschedule("stored");
    auto then = std::move(then_);
    // Removed before `then` runs: it may start another wait on the same screen.
    std::shared_ptr<engine::Node> keep = shared_from_this();
    removeFromParent();
    then();
  }

  std::function<void()> then_;
  engine::Widget* plate_ = nullptr;
  double waited_ = 0;
};

}  // namespace

void whenStored(engine::Node& screen, std::function<void()> then) {
  if (!stillWriting()) {
    then();
    return;
  }
  auto wait = std::make_shared<StoredWait>(std::move(then));
  StoredWait* started = wait.get();
  screen.addChild(std::move(wait), kSavingZOrder, kSavingTag);
  started->start();
}

}  // namespace pawsprint
