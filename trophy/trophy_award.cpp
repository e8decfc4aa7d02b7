// The award check: one pass over the catalogue in id order, paying as it goes, so that fish paid
// for one trophy and trophies earned earlier in the pass count toward the later ones.
#include <string>

#include "core/common.h"
#include "core/counter.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "trophy/trophy_award_popup.h"
#include "trophy/trophy_catalogue.h"

namespace pawsprint {

int Common::addLayoutTrophyGet(engine::Node& layer, int zOrder) {
  CustomUserDefault& data = *CustomUserDefault::getInstance();
  int height = 0;
  int awarded = 0;
  auto* band = dynamic_cast<TrophyGetBand*>(&layer);
  for (int id = 0; id < static_cast<int>(kTrophies.size()); ++id) {
    bool& earned = data.mTrophyFlag[static_cast<std::size_t>(id)];
    if (earned || !isTrophyDue(id, data, mSecretMode)) {
      continue;
    }
    earned = true;

    std::shared_ptr<engine::Widget> popup = makeTrophyGetPopup(id);
    engine::Widget& shown = *popup;
    layer.addChild(std::move(popup), zOrder, "layoutTrophyGet" + std::to_string(id));
    if (band) {
      runTrophyGetSlide(shown, band->bookTurn(), 0);  // one after another in the band
    } else {
      runTrophyGetSlide(shown, kTrophyGetStagger * awarded, height);
    }

    const int bonus = getTropyFishBonus(id);
    addToCounter(data.mCurrentCatfood, bonus);
    addToCounter(data.mTotalCatfood, bonus);

    height = static_cast<int>(static_cast<float>(height) + shown.getContentSize().height);
    ++awarded;
  }
  data.saveAll();  // also when nothing is new: the callers rely on this save point
  if (band && band->getChildren().empty()) {
    band->removeFromParent();  // a band made for this check and given nothing is not left behind
  }
  if (awarded > 0) {
    SoundBgm::getInstance()->playSoundPeya();
  }
  return awarded;
}

}  // namespace pawsprint
