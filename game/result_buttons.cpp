// The result screen's ways on: a fresh run in the same screen behind a curtain, the ranking and
// the trophy list. The way back to the title is the pause panel's.
#include "app/screen_table.h"
#include "core/native_lobi.h"
#include "core/sound_bgm.h"
#include "engine/action/actions.h"
#include "engine/scene/sprite.h"
#include "game/scene_game.h"
#include "trophy/trophy_list.h"

namespace pawsprint {
namespace {

constexpr const char* kRetryCurtainPicture = "data/pic/picCommon/pushViewAnimeStart.png";
constexpr engine::Vec2 kRetryCurtainStart{3298, 768};
constexpr engine::Vec2 kRetryCurtainEnd{798, 768};
constexpr double kRetryCurtainSeconds = 0.3;
constexpr double kRetryHoldSeconds = 0.5;
constexpr int kZTrophyList = 19;

constexpr Slot retryCurtainSlot() {
  return kScreenElements[2].closingCurtain;
}
static_assert(kScreenElements[2].screen == Screen::Game);

}  // namespace

void SCENEGame::btnactRetry(engine::Widget* sender, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended || getChildByTag(retryCurtainSlot().tag) != nullptr) {
    return;  // a curtain is closing already: this retry's or the way to the title
  }
  mSoundManager->playSoundKettei();
  if (sender != nullptr) {
    sender->setTouchEnabled(false);  // one retry per result
  }
  auto curtain = engine::Sprite::create(kRetryCurtainPicture);
  curtain->setPosition(kRetryCurtainStart);
  curtain->runAction(engine::sequence(engine::moveTo(kRetryCurtainSeconds, kRetryCurtainEnd),
                                      engine::delay(kRetryHoldSeconds),
                                      engine::call([this] { retryBehindCurtain(); })));
  addChild(std::move(curtain), retryCurtainSlot().z, retryCurtainSlot().tag);
}

void SCENEGame::retryBehindCurtain() {
  unscheduleUpdate();
  for (engine::Layer* segment : mLayerObjectRoot) {
    deleteFieldObject(*segment);
  }
  resetGame();
  mLayerGame->removeChildByTag(kTagResult, true);
  mLayerGame->removeChildByTag(kTrophyListTag, true);
  removeChildByTag(retryCurtainSlot().tag, true);
  pushViewEnd();
}

void SCENEGame::btnactRanking(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended) {
    return;
  }
  mSoundManager->playSoundKettei();
  NativeLobi::showRankingLobi();
}

void SCENEGame::btnactTrophy(engine::Widget*, engine::TouchEventType type) {
  if (type != engine::TouchEventType::Ended || mLayerGame->getChildByTag(kTrophyListTag)) {
    return;
  }
  openTrophyList(*mLayerGame, kZTrophyList,
                 [this](engine::Widget* sender, engine::TouchEventType phase) {
                   btnactTrophyBack(sender, phase);
                 });
}

void SCENEGame::btnactTrophyBack(engine::Widget*, engine::TouchEventType type) {
  if (type == engine::TouchEventType::Ended) {
    closeTrophyList(*mLayerGame);
  }
}

}  // namespace pawsprint
