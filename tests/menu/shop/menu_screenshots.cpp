// Screenshots of the shop and the options for the README, drawn by the desktop renderer without a
// window: menu_screenshots DATA_DIR OUT_DIR [ja|en] [popups]. Writes shop-LANG.png and
// options-LANG.png (1280 x 720) for a player who owns a few items, with the green cat in the
// shop's detail and the options as stored at first run; "popups" adds the buy popup and the
// flick popup (shop-buy-LANG.png, options-flick-LANG.png) for review.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "desktop/headless.h"
#include "engine/core/files.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"
#include "engine/ui/widget_search.h"
#include "menu/option/scene_option.h"
#include "menu/shop/scene_shop.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

void runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    engine::Director::instance().mainLoop(1.0 / 60.0);
  }
}

/// Taps the middle of the widget `name` below `root`, as a finger would.
void tapWidget(const engine::Node& root, std::string_view name) {
  if (const engine::Widget* widget = engine::findWidgetByName(root, name)) {
    const engine::Rect box = widget->getWorldBoundingBox();
    engine::Director& director = engine::Director::instance();
    director.dispatchTouch(engine::TouchPhase::Began, 0, {box.midX(), box.midY()});
    runFrames(1);
    director.dispatchTouch(engine::TouchPhase::Ended, 0, {box.midX(), box.midY()});
  }
}

bool shoot(desktop::OffscreenCanvas& canvas, const std::string& path) {
  canvas.renderer().drawScene(*engine::Director::instance().getView());
  return canvas.renderer().saveScreenshot(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR [ja|en]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[2];
  engine::setDataDirectory(argv[1]);
  engine::MemoryStore store;
  engine::setSettingsStore(&store);
  const std::string language = argc < 4 || std::string(argv[3]) != "en" ? "ja" : "en";
  pawsprint::Common::getInstance()->mLanguageJp = language == "ja";

  pawsprint::CustomUserDefault& player = *pawsprint::CustomUserDefault::getInstance();
  player.mCurrentCatfood = 42'180;
  player.setBuyChara(true, 1);
  player.setBuyChara(true, 2);
  player.setBuyRide(true, 2);

  const auto canvas = desktop::OffscreenCanvas::create(kWidth, kHeight);
  if (!canvas) {
    return 1;
  }
  engine::Director& director = engine::Director::instance();
  director.setView(std::make_unique<engine::View>(
      "PawSprint", engine::Size{static_cast<float>(kWidth), static_cast<float>(kHeight)}));

  auto shopScene = pawsprint::SCENEShop::createScene();
  const auto& shop = dynamic_cast<const pawsprint::SCENEShop&>(*shopScene->getChildren().front());
  director.runWithScene(std::move(shopScene));
  runFrames(30);
  tapWidget(*shop.itemLists[0], "btnGreen");
  runFrames(20);
  bool saved = shoot(*canvas, out + "/shop-" + language + ".png");
  const bool popups = argc > 4 && std::string(argv[4]) == "popups";
  if (popups) {
    tapWidget(*shop.detailLayout, "btnItemBuy");
    runFrames(20);
    saved = shoot(*canvas, out + "/shop-buy-" + language + ".png") && saved;
  }

  auto optionScene = pawsprint::SCENEOption::createScene();
  director.replaceScene(std::move(optionScene));
  runFrames(30);
  saved = shoot(*canvas, out + "/options-" + language + ".png") && saved;
  if (popups) {
    const auto& options = dynamic_cast<const pawsprint::SCENEOption&>(
        *director.getRunningScene()->getChildren().front());
    tapWidget(*options.getChildByTag(pawsprint::SCENEOption::kTagOptionLayout), "btnTestFlick");
    runFrames(2);
    saved = shoot(*canvas, out + "/options-flick-" + language + ".png") && saved;
  }
  return saved ? 0 : 1;
}
