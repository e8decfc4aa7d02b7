/*
 * Sets up a run screen for the tests and reads back what happens on it. build() puts the player's
 * choices into shared objects, creates the scene and keeps its screen in `game`; it has to come
 * first, as scrollOnly() and recycle() work through that pointer. objectsOn() and
 * callsContaining() then turn a segment's children and the recorded audio calls into values a test
 * can compare.
 */
#include "tests/game/run_fixture.h"

#include <algorithm>
#include <ostream>

#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/core/random.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "game/run_tables.h"

namespace testing_support {

std::ostream& operator<<(std::ostream& out, const PlacedObject& object) {
  return out << "kind " << object.kind << " at (" << object.x << ", " << object.y << ")";
}

pawsprint::SCENEGame& RunScreenTest::build(const RunSetup& setup) {
  pawsprint::Common& common = *pawsprint::Common::getInstance();
  // createScene() takes no arguments, so the choices have to be in the shared objects before it is
  // called.
  common.mDifficulty = setup.difficulty;
  common.mSecretMode = setup.secret;
  common.mLanguageJp = setup.languageJp;
  pawsprint::CustomUserDefault& player = *pawsprint::CustomUserDefault::getInstance();
  player.mOptionBgQuality = setup.quality;
  player.mOptionFlagTenkouEffect = setup.weather;
  player.mOptionFlagCharaEffect = setup.charaEffect;
  player.mSelectedCat = setup.cat;
  player.mSelectedRide = setup.ride;

  auto scene = pawsprint::SCENEGame::createScene();
  // A plain pointer, looked up before the scene is moved into the director.
  game = dynamic_cast<pawsprint::SCENEGame*>(scene->getChildByName("SCENEGame"));
  engine::Director::instance().runWithScene(std::move(scene));
  return *game;
}

void RunScreenTest::scrollOnly() {
  game->stateForTesting().mActionState = pawsprint::run::ActionState::Running;
  game->mCharaNode->setPosition(pawsprint::run::kCharaX, 100000);
}

engine::Node& RunScreenTest::recycle(int index, std::vector<std::uint32_t> script) {
  engine::Node& segment = *game->mLayerObjectRoot[static_cast<std::size_t>(index)];
  segment.setPositionX(pawsprint::run::kRecycleX);
  // Drops leftover values, so that `script` supplies the first draws.
  engine::clearScriptedRandom();
  engine::scriptRandom(std::move(script));
  // Speed times this is 1: at 820 the step lasts 1/820 s.
  const float dt = 1.0f / game->state().mSpeed;  // one unit further left
  game->updatelayerObjectRoot(segment, dt);
  // Unused values must not reach later draws.
  engine::clearScriptedRandom();
  return segment;
}

std::vector<PlacedObject> RunScreenTest::objectsOn(const engine::Node& segment) {
  std::vector<PlacedObject> objects;
  for (const auto& child : segment.getChildren()) {
    if (child->getTag() != pawsprint::run::kTagGround) {
      objects.push_back({child->getTag(), child->getPositionX(), child->getPositionY()});
    }
  }
  std::ranges::sort(objects, [](const PlacedObject& a, const PlacedObject& b) {
    return std::tie(a.x, a.y, a.kind) < std::tie(b.x, b.y, b.kind);
  });
  return objects;
}

int RunScreenTest::callsContaining(const std::string& text) const {
  const auto texts = audio.callTexts();
  return static_cast<int>(std::ranges::count_if(
      texts, [&](const std::string& call) { return call.find(text) != std::string::npos; }));
}

}  // namespace testing_support
