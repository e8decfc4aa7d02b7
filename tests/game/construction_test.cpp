// The run screen's construction and frame step: its tree of layers with their z-orders and tags,
// the background sets of each quality and roll, the weather roll, the layouts, the ground
// segments, and what leaving the screen releases.
#include <gtest/gtest.h>

#include "app/screen_registry.h"
#include "core/common.h"
#include "engine/armature/armature_data_store.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/digit_label.h"
#include "tests/game/run_fixture.h"

namespace {

using ConstructionTest = testing_support::RunScreenTest;

// Gives an empty string both for a missing sprite and for one without a picture, so that an empty
// name in a case table can be compared directly with a layer that a quality leaves out.
std::string picturePath(const engine::Sprite* sprite) {
  return sprite != nullptr && sprite->getPicture() != nullptr ? sprite->getPicture()->path() : "";
}

// A search that, unlike the game's lookup, counts no miss.
bool hasNodeNamed(const engine::Node& root, const std::string& name) {
  // Goes down through the whole tree and stops at the first match. The root's own name is not
  // looked at.
  return std::ranges::any_of(root.getChildren(), [&](const auto& child) {
    return child->getName() == name || hasNodeNamed(*child, name);
  });
}

TEST_F(ConstructionTest, TheScreenLayerAndItsLayers) {
  pawsprint::SCENEGame& run = build();
  EXPECT_EQ(run.getName(), "SCENEGame");
  // Pairs are z-order first, tag second. The child is found by its tag and its z-order is then
  // compared.
  const std::vector<std::tuple<int, int>> screenChildren = {{1, 1}, {18, 25}, {23, 31}, {24, 32}};
  for (const auto& [z, tag] : screenChildren) {
    const engine::Node* child = run.getChildByTag(tag);
    ASSERT_NE(child, nullptr) << "tag " << tag;
    EXPECT_EQ(child->getLocalZOrder(), z) << "tag " << tag;
  }
  EXPECT_EQ(run.mLayerGame->getContentSize(), (engine::Size{2048, 1152}));
  EXPECT_EQ(run.mLayerGame->getPosition(), (engine::Vec2{0, 192}));
  EXPECT_FALSE(run.mLayoutPause->isVisible());
  EXPECT_EQ(run.mLayoutPause->getParent(), &run);

  // Tags 13 to 17 are the five ground segments with z-orders falling from 10 to 6, and tag 21 is
  // the cat's box. Tag 8, the weather, is left out because it depends on a roll and has its own
  // test.
  const std::vector<std::tuple<int, int>> gameChildren = {
      {2, 2},  {2, 3},  {3, 6},  {3, 7},  {4, 4},   {4, 5},   {10, 13},
      {9, 14}, {8, 15}, {7, 16}, {6, 17}, {13, 21}, {15, 22}, {16, 23}};
  for (const auto& [z, tag] : gameChildren) {
    const engine::Node* child = run.mLayerGame->getChildByTag(tag);
    ASSERT_NE(child, nullptr) << "tag " << tag;
    EXPECT_EQ(child->getLocalZOrder(), z) << "tag " << tag;
  }
  EXPECT_EQ(run.mLayerGame->getChildByTag(22)->getPosition(), (engine::Vec2{0, 952}));
  // An x of 2048 is the game layer's full width, so the sign waits at the right edge.
  EXPECT_EQ(run.mSpeedUpSign->getPosition(), (engine::Vec2{2048, 852}));
  ASSERT_NE(run.mDlabMeter, nullptr);
  ASSERT_NE(run.mDlabFish, nullptr);
  EXPECT_EQ(run.mDlabMeter->getString(), "0");
  EXPECT_EQ(run.mDlabFish->getString(), "0");
}

TEST_F(ConstructionTest, GroundSegmentsAndTheStartingCourseOfEachDifficulty) {
  // One row for each difficulty, holding what the fifth segment carries at the start. The first
  // four must be empty, which gives the player a free stretch before the first obstacle.
  const std::vector<std::vector<testing_support::PlacedObject>> startObjects = {
      {{9, 0, 150}}, {{3, 220, 150}, {3, 450, 150}}, {{6, 345, 150}}};
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
    pawsprint::SCENEGame& run = build({.difficulty = difficulty});
    for (int i = 0; i < 5; ++i) {
      const engine::Layer& segment = *run.mLayerObjectRoot[static_cast<std::size_t>(i)];
      // The step equals the segment's width, so the segments join without a gap: -370, 370, 1110,
      // 1850 and 2590. The last one begins beyond the 2048 wide layer, so its objects are out of
      // view at the start.
      EXPECT_EQ(segment.getPosition(), (engine::Vec2{-370.0f + 740.0f * static_cast<float>(i), 0}));
      EXPECT_EQ(segment.getLocalZOrder(), 10 - i);
      EXPECT_EQ(segment.getContentSize(), (engine::Size{740, 1152}));
      if (i < 4) {
        EXPECT_TRUE(objectsOn(segment).empty()) << "segment " << i;
      }
    }
    EXPECT_EQ(objectsOn(*run.mLayerObjectRoot[4]),
              startObjects[static_cast<std::size_t>(difficulty)]);
  }
}

TEST_F(ConstructionTest, TheGroundsBoxesAreItsSurfaceAndItsFrontFace) {
  pawsprint::SCENEGame& run = build();
  engine::Layer& segment = *run.mLayerObjectRoot[1];
  // Raised by 180 so that the expected boxes show the segment's height being added: the bottom is
  // 180 - 750 = -570, the surface's top -570 + 925 = 355 and the face's top -570 + 875 = 305.
  segment.setPosition(370, 180);
  const engine::Node* ground = segment.getChildByTag(1);
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->getPosition(), (engine::Vec2{0, -750}));
  const auto* surface = ground->getChildByName<engine::LayerColor>("HanteiObj");
  const auto* face = ground->getChildByName<engine::LayerColor>("HanteiObjDamage");
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(face, nullptr);
  // The walking surface lies 175 above the segment's height; the face ends 50 below it.
  EXPECT_EQ(run.hitBoxInLayerGame(*surface), (engine::Rect{395, -570, 740, 925}));
  // Only 1 unit wide and at the same x as the surface's left edge. The 50 units between the two
  // tops are the margin in which a falling cat is lifted onto the surface and not hurt.
  EXPECT_EQ(run.hitBoxInLayerGame(*face), (engine::Rect{395, -570, 1, 875}));
  // Alpha 0 keeps both boxes unseen; they serve collisions only.
  EXPECT_EQ(surface->getFillColor(), (engine::Color4{50, 255, 50, 0}));
  EXPECT_EQ(face->getFillColor(), (engine::Color4{255, 50, 50, 0}));
}

struct BackgroundCase {
  int quality;
  // The order matters, since the construction takes the rolls one after another. Lower qualities
  // have no sky roll, so their lists are one shorter.
  std::vector<std::uint32_t> rolls;  // sky (top quality only), stage, weather
  std::string sky;                   // the 01 picture, empty for none
  std::string back;
  std::string front;
  float backScale;
};

TEST_F(ConstructionTest, BackgroundSetsByQualityAndRolls) {
  const std::string folder = "data/pic/picUIGame/";
  // At top quality sky and stage are rolled apart; below it a single roll picks both, as 1 gives
  // the mountain at night. The closing 9 is a weather roll that brings no weather.
  const std::vector<BackgroundCase> cases = {
      {2, {0, 0, 9}, "GameBgMorning01.jpg", "GameBgCityBack01.png", "GameBgCityFront01.png", 1},
      {2, {1, 2, 9}, "GameBgEvening01.jpg", "GameBgMetalBack01.png", "GameBgMetalFront01.png", 1},
      {2,
       {5, 4, 9},
       "GameBgNight01.jpg",
       "GameBgMountainBack01.png",
       "GameBgMountainFront01.png",
       1},
      {1, {0, 9}, "", "GameBgCityBackMorning01.png", "GameBgCityFront01.png", 2},
      {1, {1, 9}, "", "GameBgMountainBackNight01.png", "GameBgMountainFront01.png", 2},
      {1, {2, 9}, "", "GameBgMetalBackEvening01.png", "GameBgMetalFront01.png", 2},
      {0, {0, 9}, "", "GameBgCityMorning01.png", "", 2},
      {0, {1, 9}, "", "GameBgMountainNight01.png", "", 2},
      {0, {2, 9}, "", "GameBgMetalEvening01.png", "", 2},
  };
  // An empty name stays empty, without the folder, to match what picturePath gives for a missing
  // layer.
  auto path = [&](const std::string& file) { return file.empty() ? file : folder + file; };
  auto second = [&](std::string file) {
    // Without this check an empty name would make find return npos, and replace would throw. The
    // dot in the search text ties the match to the digits before the extension:
    // GameBgCityBack01.png becomes GameBgCityBack02.png.
    if (!file.empty()) {
      file.replace(file.find("01."), 3, "02.");
    }
    return path(file);
  };
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", back " << c.back);
    // Has to come before build, which uses up the rolls.
    scriptRandom(c.rolls);
    pawsprint::SCENEGame& run = build({.quality = c.quality});
    EXPECT_EQ(picturePath(run.mBgSky[0]), path(c.sky));
    EXPECT_EQ(picturePath(run.mBgSky[1]), second(c.sky));
    EXPECT_EQ(picturePath(run.mBgBack[0]), path(c.back));
    EXPECT_EQ(picturePath(run.mBgBack[1]), second(c.back));
    EXPECT_EQ(picturePath(run.mBgFront[0]), path(c.front));
    EXPECT_EQ(picturePath(run.mBgFront[1]), second(c.front));
    // The scaled width checked below is 2048 in every case, so the pictures drawn at scale 2 are
    // 1024 wide themselves.
    EXPECT_FLOAT_EQ(run.mBgBack[0]->getScale(), c.backScale);
    // Each pair takes turns: the 01 picture at 0, the 02 one right after it.
    EXPECT_EQ(run.mBgBack[0]->getPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(run.mBgBack[1]->getPosition(), (engine::Vec2{2047, 0}));
    EXPECT_EQ(run.mBgBack[0]->getBoundingBox().size.width, 2048);  // 1 unit over the partner
  }
}

struct WeatherCase {
  bool option;
  std::uint32_t roll;
  // Only whether this is empty is tested; the name itself is not compared with the loaded effect.
  // Z-order and position tell the kinds apart.
  std::string particle;  // empty for none
  int z;
  engine::Vec2 position;
};

TEST_F(ConstructionTest, WeatherByTheOptionAndOneRollOfTen) {
  // Z-order 14 lies in front of the cat's box at 13, 5 behind it. Clouds and rain start from the
  // layer's top edge at 1152, wonder from the bottom. Roll 11 giving rain fits a remainder of 1
  // after division by ten.
  const std::vector<WeatherCase> cases = {
      {true, 0, "cloudy", 14, {1200, 1152}},
      {true, 11, "rain", 5, {1500, 1152}},
      {true, 2, "wonder", 5, {1024, 0}},
      {true, 3, "", 0, {}},
      {true, 9, "", 0, {}},
      {false, 0, "", 0, {}},
      {false, 1, "", 0, {}},
  };
  for (const WeatherCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << ", roll " << c.roll);
    // The two zeros are taken by the sky and stage rolls, so the case's roll is the third. This
    // relies on the default build having a sky; with a lower quality the weather would get the
    // second zero.
    scriptRandom({0, 0, c.roll});
    pawsprint::SCENEGame& run = build({.weather = c.option});
    const auto* weather = run.mLayerGame->getChildByTag<engine::ParticleSystem>(8);
    ASSERT_EQ(weather != nullptr, !c.particle.empty());
    if (weather != nullptr) {
      EXPECT_EQ(weather->getLocalZOrder(), c.z);
      EXPECT_EQ(weather->getPosition(), c.position);
      // The effect is loaded but not yet running when the construction ends.
      EXPECT_FALSE(weather->isActive());
      EXPECT_NE(weather->getConfig(), nullptr);
    }
  }
}

TEST_F(ConstructionTest, TheSecretVariantShowsItsOwnStatusLayout) {
  // Both variants are checked, so a mark that showed up in the ordinary layout would fail as well.
  for (const bool secret : {false, true}) {
    pawsprint::SCENEGame& run = build({.secret = secret});
    const engine::Node* status = run.mLayerGame->getChildByTag(22);
    ASSERT_NE(status, nullptr);
    // Only the secret layout carries the variant's mark.
    EXPECT_EQ(hasNodeNamed(*status, "imgSecret"), secret);
    // The variant also changes the run's starting values: it begins 450 units per second faster,
    // and its height rate is ten times the ordinary one.
    EXPECT_EQ(run.state().mSpeed, secret ? 1270 : 820);
    EXPECT_EQ(run.course().mRateHeight, secret ? 10000 : 1000);
    EXPECT_EQ(run.course().mRateObstacle, secret ? 10000 : 1500);
    EXPECT_EQ(run.course().mRateFish, secret ? 3500 : 3000);
  }
}

TEST_F(ConstructionTest, TheWarmUpLeavesNothingOnTheCourseButLoadedFiles) {
  pawsprint::SCENEGame& run = build();
  // A test object left behind by the warm-up would stand in the player's way, so the segment must
  // be empty although the files stay loaded.
  EXPECT_TRUE(objectsOn(*run.mLayerObjectRoot[3]).empty());
  // The break effects of both blocks were read during the construction.
  EXPECT_GE(run.particleFiles().readCount(), 2u);
  EXPECT_TRUE(engine::ArmatureDataStore::instance().isRegistered(pawsprint::SCENEGame::kEnemyFile));
  EXPECT_TRUE(
      engine::ArmatureDataStore::instance().isRegistered(pawsprint::SCENEGame::kEnemyFirstFile));
  EXPECT_TRUE(audio.isPreloaded("data/sound/SeSpeedUp.wav"));
}

TEST_F(ConstructionTest, TheFrameStepMovesTheCourseAndCountsTruncatedMeters) {
  pawsprint::SCENEGame& run = build({.quality = 0});
  scrollOnly();
  // 49.99 m: 4249 units at 820 per second.
  const float dt = 4249.0f / 820.0f / 100;
  for (int i = 0; i < 100; ++i) {
    run.update(dt);
  }
  EXPECT_NEAR(run.state().mMeter, 49.99f, 0.01f);
  EXPECT_EQ(run.mDlabMeter->getString(), "49");
  // The lowest quality has neither front nor sky, so the hundred steps above also show that the
  // frame step copes with null sprites.
  EXPECT_EQ(run.mBgFront[0], nullptr);
  EXPECT_EQ(run.mBgSky[0], nullptr);
  // The back layer moves at a tenth of the course's speed: 4249 / 10 = 424.9.
  EXPECT_NEAR(run.mBgBack[0]->getPositionX(), -424.9f, 0.1f);
  // Adds 8.2 units, which makes 4257.2 / 85 = 50.08 m and takes the label over the boundary.
  run.update(0.01f);
  EXPECT_EQ(run.mDlabMeter->getString(), "50");
}

TEST_F(ConstructionTest, WhileTheHitIsHandledTheCourseStandsStill) {
  pawsprint::SCENEGame& run = build();
  run.stateForTesting().mActionState = pawsprint::run::ActionState::Hit;
  // Copies taken before the step, since the nodes' own positions could change during it.
  const engine::Vec2 segment = run.mLayerObjectRoot[0]->getPosition();
  const engine::Vec2 sky = run.mBgSky[0]->getPosition();
  // Long enough to be unmistakable: at 820 per second a moving course would shift by 410 units.
  run.update(0.5f);
  EXPECT_EQ(run.state().mMeter, 0);
  EXPECT_EQ(run.mLayerObjectRoot[0]->getPosition(), segment);
  EXPECT_EQ(run.mBgSky[0]->getPosition(), sky);
}

TEST_F(ConstructionTest, BackgroundPicturesTakeTurns) {
  pawsprint::SCENEGame& run = build();
  run.stateForTesting().mSpeed = 1000;
  engine::Sprite& front = *run.mBgFront[0];
  front.setPositionX(-2040);
  // The jump is 4094, twice the 2047 between the two pictures. Adding it to the overshot position
  // gives 2024, not a fixed restart point, so the spacing to the partner is kept at any frame
  // length.
  run.updateBgLoop(&front, 0.3f, 0.1f);  // 30 units: past -2047, so forward by 4094
  EXPECT_FLOAT_EQ(front.getPositionX(), -2070 + 4094);
  // A null sprite must simply be ignored, because the lower qualities leave some layers out.
  run.updateBgLoop(nullptr, 0.3f, 0.1f);
}

TEST_F(ConstructionTest, LeavingReleasesTheSoundsAndAnimationFilesAndOpensTheTitle) {
  int titles = 0;
  // Stands in for the title screen and counts how often it is opened, so that leaving can be shown
  // to open it exactly once.
  pawsprint::registerScreen(pawsprint::Screen::Main, [&] {
    ++titles;
    return engine::Scene::create();
  });
  pawsprint::SCENEGame& run = build();
  // A copy, because the path is needed after the screen has been left and run should not be
  // touched any more.
  const std::string chara = run.mCharaArmatureFile;
  advance(0.4);  // the opening curtain has gone
  EXPECT_EQ(run.getChildByTag(30), nullptr);
  // Leaving starts only after the opening curtain is gone, and the 0.6 s that follow give the
  // change of screens time to finish before the releases are checked.
  run.pushViewStart();
  advance(0.6);
  EXPECT_EQ(titles, 1);
  const auto& store = engine::ArmatureDataStore::instance();
  EXPECT_FALSE(store.isRegistered(chara));
  EXPECT_FALSE(store.isRegistered(pawsprint::SCENEGame::kEnemyFile));
  EXPECT_FALSE(store.isRegistered(pawsprint::SCENEGame::kEnemyFirstFile));
  EXPECT_FALSE(audio.isPreloaded("data/sound/SeSpeedUp.wav"));
  EXPECT_FALSE(pawsprint::Common::getInstance()->mReviewPopupPending);
}

}  // namespace
