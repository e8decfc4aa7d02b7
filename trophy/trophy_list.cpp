#include "trophy/trophy_list.h"

#include <algorithm>
#include <string>

#include "app/button_wiring.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "core/widget_util.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/layout_loader.h"
#include "trophy/trophy_catalogue.h"
#include "trophy/trophy_pictures.h"

namespace pawsprint {
namespace {

void setDigits(engine::Node* label, int value) {
  if (auto* digits = dynamic_cast<engine::DigitLabel*>(label)) {
    digits->setString(std::to_string(value));
  }
}

// Puts `picture` where the row's placeholder `name` is, under the same name.
void replacePlaceholder(engine::Node& row, const char* name, const std::string& picture) {
  auto sprite = engine::Sprite::create(picture);
  sprite->setAnchorPoint({0, 0.5f});
  if (engine::Node* placeholder = row.getChildByName(name)) {
    sprite->setPosition(placeholder->getPosition());
    row.removeChild(placeholder, true);
  }
  row.addChild(std::move(sprite), 0, name);
}

void hideChild(engine::Node& row, const char* name) {
  if (engine::Node* child = row.getChildByName(name)) {
    child->setVisible(false);
  }
}

void fillRow(engine::Node& row, int id, bool earned) {
  hideChild(row, earned ? "imgTrophyOff" : "imgTrophyOn");
  setDigits(row.getChildByName("dlabFish"), Common::getTropyFishBonus(id));
  replacePlaceholder(row, "imgExplain", trophyPicturePath(TrophyPicture::Explanation, id));
  replacePlaceholder(
      row, "imgTitle",
      trophyPicturePath(earned ? TrophyPicture::NamePlate : TrophyPicture::LockedNamePlate, id));
  row.setScale(kTrophyRowScale, kTrophyRowScale);
  row.setPosition(trophyRowPosition(id));
}

}  // namespace

void Common::changeLayoutTrophy(engine::Widget& layout) const {
  const CustomUserDefault& data = *CustomUserDefault::getInstance();
  for (int id = 0; id < static_cast<int>(kTrophies.size()); ++id) {
    engine::Widget* row =
        WidgetUtil::getChildByNameRecursion(&layout, "layerTrophy_" + std::to_string(id));
    if (row) {
      fillRow(*row, id, data.mTrophyFlag[static_cast<std::size_t>(id)]);
    }
  }

  // The statistics' dlabFish is met before any row's in the depth-first search.
  const auto stat = [&layout](const char* name, int value) {
    setDigits(WidgetUtil::getChildByNameRecursion(&layout, name), value);
  };
  stat("dlabPlay", data.mTotalPlay);
  stat("dlabFish", data.mTotalCatfood);
  stat("dlabMeter", data.mTotalScore);
  // The secret variant's bests do not count here.
  stat("dlabMeterMax", std::max({data.mMaxMeter[0], data.mMaxMeter[1], data.mMaxMeter[2], 0}));
  stat("dlabJump", data.mTotalJump);
  stat("dlabSliding", data.mTotalSliding);
  stat("dlabAttack", data.mTotalAttack);
  stat("dlabDeffense", data.mTotalDeffense);

  if (engine::Widget* hidden =
          WidgetUtil::getChildByNameRecursion(&layout, mLanguageJp ? "layerEn" : "layerJp")) {
    hidden->setVisible(false);
  }
}

engine::Widget* openTrophyList(engine::Node& parent, int zOrder,
                               engine::Widget::TouchEventCallback onBack) {
  SoundBgm::getInstance()->playSoundKettei();
  std::shared_ptr<engine::Widget> list = engine::loadLayout("data/pic/UITrophy.json");
  Common::getInstance()->changeLayoutTrophy(*list);
  wireWidget(*list, "btnBack", std::move(onBack));
  // The layout covers the whole design area from its origin: wherever the parent lies (the
  // run's layer starts 192 units up), the list lies on the screen as it does over the title.
  list->setPosition(parent.convertToNodeSpace({0, 0}));
  // One list at a time: a second opening (a double tap) replaces the first.
  parent.removeChildByTag(kTrophyListTag, true);
  engine::Widget* opened = list.get();
  parent.addChild(std::move(list), zOrder, kTrophyListTag);
  return opened;
}

void closeTrophyList(engine::Node& parent) {
  SoundBgm::getInstance()->playSoundKettei();
  parent.removeChildByTag(kTrophyListTag, true);
}

}  // namespace pawsprint
