/*
 * Follows an armature from its registered JSON file to its poses and draw commands. The fixture
 * registers one test cat, playingCat() puts an instance into the running scene and starts an
 * animation, and frames() moves the clock on. Tests then read bone poses through pose() or draw
 * the scene into a list. A pose is the bone's rest transform combined with the key frames sampled
 * at the current frame, so expected values are rest plus offset. The store and the picture cache
 * are shared by the process, which is why the store is cleared around each fixture test.
 */
#include "engine/armature/armature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/armature/armature_data_store.h"
#include "engine/armature/bone_pose.h"
#include "engine/core/diagnostics.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "tests/support/temp_asset_folder.h"
#include "tests/support/headless_app.h"

namespace {

// body (root, z 2) carries head (z 3); tail is a root bone drawn first; shadow has no picture.
// "Run" loops over 24 frames; "Damage" is a one-shot of 30 frames whose head track starts late.
constexpr std::string_view kCatFile = R"({
  "format": "pawsprint-armature", "version": 1, "frameRate": 60,
  "armature": {
    "name": "ANIMTestCat", "size": [200, 100],
    "bones": [
      { "name": "body", "picture": "data/pic/cat/body.png", "anchor": [0.5, 0],
        "x": 100, "y": 50, "z": 2 },
      { "name": "head", "parent": "body", "picture": "data/pic/cat/head.png", "y": 30, "z": 3 },
      { "name": "tail", "picture": "data/pic/cat/tail.png", "x": 20, "y": 10, "z": 1,
        "rotation": 10, "scaleX": 2 },
      { "name": "shadow", "picture": null }
    ],
    "animations": [
      { "name": "Run", "duration": 24, "loop": true, "tracks": {
          "body": [ { "frame": 0, "y": 0 }, { "frame": 12, "y": 12 }, { "frame": 24, "y": 0 } ],
          "head": [ { "frame": 0, "rotation": -4 }, { "frame": 12, "rotation": 4 },
                    { "frame": 24, "rotation": -4 } ] } },
      { "name": "Damage", "duration": 30, "loop": false, "tracks": {
          "body": [ { "frame": 0 }, { "frame": 30, "rotation": -30, "opacity": 160 } ],
          "head": [ { "frame": 10 }, { "frame": 20, "x": 10, "scaleY": 3 } ] } }
    ]
  }
})";

constexpr const char* kCatPath = "data/pic/ANIMTestCat.ExportJson";

class ArmatureTest : public testing_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    engine::ArmatureDataStore::instance().clear();
    assets.makeDataDirectory();
    // The pictures come before the registration because registering the file already loads them:
    // the cache holds three before a test makes any armature.
    assets.write("data/pic/cat/body.png", testing_support::pngHeader(40, 20));
    assets.write("data/pic/cat/head.png", testing_support::pngHeader(20, 20));
    assets.write("data/pic/cat/tail.png", testing_support::pngHeader(10, 30));
    assets.write(kCatPath, kCatFile);
    ASSERT_TRUE(engine::ArmatureDataStore::instance().addArmatureFile(kCatPath));
  }
  void TearDown() override {
    engine::ArmatureDataStore::instance().clear();
    HeadlessApp::TearDown();
  }

  // A cat in the running scene, playing `animation`.
  engine::Armature& playingCat(std::string_view animation) {
    // May be called repeatedly in one test: each call makes a new cat whose animation starts at
    // frame 0.
    auto cat = engine::Armature::create("ANIMTestCat");
    engine::Armature& armature = *cat;
    runScene().addChild(std::move(cat));
    armature.play(animation);
    return armature;
  }

  static const engine::BoneTransform& pose(const engine::Armature& armature,
                                           std::string_view bone) {
    const engine::Bone* found = armature.getBone(bone);
    EXPECT_NE(found, nullptr) << bone;
    // A missing bone is recorded as a failure, and this default pose gives the returned reference
    // something lasting to point to.
    static const engine::BoneTransform none;
    return found ? found->getTransform() : none;
  }

  test_assets::TempAssetFolder assets{"armature"};
};

TEST(BonePose, InterpolatesLinearlyAndHoldsOutsideTheKeyFrames) {
  // Fields left out take their defaults, such as scale 1. Two keys share frame 20, so a span ends
  // on the first of them and the next starts from the second.
  const std::vector<engine::KeyFrame> keys = {
      {.frame = 10, .x = 0, .opacity = 255},
      {.frame = 20, .x = 10, .rotation = 90, .scaleX = 3, .opacity = 55},
      {.frame = 20, .x = 40},  // a jump at frame 20
      {.frame = 30, .x = 60},
  };
  struct Case {
    double frame;
    float x, rotation, scaleX, opacity;
  };
  // Frame 17.5 is three quarters of the way from 10 to 20: x 7.5, rotation 67.5, scale 1 + 0.75 *
  // 2 = 2.5, opacity 255 - 0.75 * 200 = 105. At 19.99 the values still approach the first key at
  // 20; at 20 exactly x is already 40.
  const Case cases[] = {
      {0, 0, 0, 1, 255},  // before the first: the first
      {10, 0, 0, 1, 255},          {15, 5, 45, 2, 155},
      {17.5, 7.5, 67.5, 2.5, 105}, {19.99, 9.99f, 89.91f, 2.998f, 55.2f},
      {20, 40, 0, 1, 255},  // the later of two key frames at one frame
      {25, 50, 0, 1, 255},         {30, 60, 0, 1, 255},
      {1000, 60, 0, 1, 255},  // after the last: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const engine::KeyFrame key = engine::sampleKeys(keys, c.frame);
    EXPECT_NEAR(key.x, c.x, 1e-3);
    EXPECT_NEAR(key.rotation, c.rotation, 1e-3);
    EXPECT_NEAR(key.scaleX, c.scaleX, 1e-3);
    EXPECT_NEAR(key.opacity, c.opacity, 1e-2);
  }
}

TEST_F(ArmatureTest, LoopingAnimationWrapsAtItsDuration) {
  struct Case {
    int frames;
    float bodyY;
    float headRotation;
  };
  // Time counts modulo 24: frame 30 looks like 6, and 243 like 3, where the body is up by 3 and
  // the head is at -4 + 8 * 3 / 12 = -2. Frame 24 is shown as frame 0. The row with no frames
  // needs play() to set the first pose at once.
  const Case cases[] = {
      {0, 0, -4}, {3, 3, -2},  {6, 6, 0},  {12, 12, 4},
      {18, 6, 0}, {24, 0, -4}, {30, 6, 0}, {24 * 10 + 3, 3, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    engine::Armature& cat = playingCat("Run");
    frames(c.frames);
    // 50 is the body's rest y; the track's y is added to it.
    EXPECT_NEAR(pose(cat, "body").y, 50 + c.bodyY, 1e-3);
    EXPECT_NEAR(pose(cat, "head").rotation, c.headRotation, 1e-3);
    EXPECT_TRUE(cat.isPlaying());
    EXPECT_EQ(cat.getCurrentAnimationName(), "Run");
  }
}

TEST_F(ArmatureTest, OneShotStopsAtItsEndAndHoldsTheLastPose) {
  struct Case {
    int frames;
    float bodyRotation, bodyOpacity, headX, headScaleY;
    bool playing;
  };
  // The body turns by -1 a frame and loses 95 / 30 of opacity, so frame 5 gives 255 - 15.83 =
  // 239.17. The head moves only between its keys at 10 and 20, is halfway at 15, and then holds
  // while the body goes on. Playing ends at frame 30 itself, not one later.
  const Case cases[] = {
      {0, 0, 255, 0, 1, true},
      {5, -5, 239.1667f, 0, 1, true},  // head: before its first key
      {15, -15, 207.5f, 5, 2, true},
      {20, -20, 191.6667f, 10, 3, true},
      {29, -29, 163.1667f, 10, 3, true},
      {30, -30, 160, 10, 3, false},
      {90, -30, 160, 10, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    engine::Armature& cat = playingCat("Damage");
    frames(c.frames);
    EXPECT_NEAR(pose(cat, "body").rotation, c.bodyRotation, 1e-3);
    EXPECT_NEAR(cat.getBone("body")->getOpacity(), c.bodyOpacity, 1e-2);
    EXPECT_NEAR(pose(cat, "head").x, c.headX, 1e-3);
    EXPECT_NEAR(pose(cat, "head").scaleY, c.headScaleY, 1e-3);
    EXPECT_EQ(cat.isPlaying(), c.playing);
    // The name outlives the end of the animation, so isPlaying() is what tells a finished one from
    // a running one.
    EXPECT_EQ(cat.getCurrentAnimationName(), "Damage");
  }
}

TEST_F(ArmatureTest, BonesWithoutATrackKeepTheirRestTransform) {
  engine::Armature& cat = playingCat("Run");
  frames(7);
  // Run has no track for the tail, so these are the x, rotation and scale from the file's bone
  // entry.
  EXPECT_FLOAT_EQ(pose(cat, "tail").x, 20);
  EXPECT_FLOAT_EQ(pose(cat, "tail").rotation, 10);
  EXPECT_FLOAT_EQ(pose(cat, "tail").scaleX, 2);
  EXPECT_EQ(cat.getBone("nose"), nullptr);
}

TEST_F(ArmatureTest, StopHoldsThePoseAndPlayRestarts) {
  engine::Armature& cat = playingCat("Run");
  frames(6);
  cat.stop();
  // With the clock still running this would be frame 26, shown as frame 2 with y 52, instead of
  // the held 56.
  frames(20);
  EXPECT_FALSE(cat.isPlaying());
  EXPECT_EQ(cat.getCurrentAnimationName(), "Run");
  EXPECT_NEAR(pose(cat, "body").y, 56, 1e-3);

  // Played and stopped at once, an animation holds its first pose.
  cat.play("Damage");
  frames(3);
  cat.stop();
  cat.play("Run");
  cat.stop();
  frames(10);
  EXPECT_NEAR(pose(cat, "body").y, 50, 1e-3);
  // The head's -4 is the telling value: its rest rotation is 0, so Run's first key must have been
  // applied although no frame ran between play and stop. The body's 50 alone would also fit the
  // rest pose.
  EXPECT_NEAR(pose(cat, "head").rotation, -4, 1e-3);
}

TEST_F(ArmatureTest, PauseFreezesTheAnimation) {
  engine::Armature& cat = playingCat("Run");
  frames(3);
  engine::Director::instance().pause();
  // Paused frames do not count. Had they counted, the body would be at frame 33, shown as frame 9
  // with y 59.
  frames(30);
  EXPECT_NEAR(pose(cat, "body").y, 53, 1e-3);
  engine::Director::instance().resume();
  frames(3);
  EXPECT_NEAR(pose(cat, "body").y, 56, 1e-3);
}

TEST_F(ArmatureTest, DrawsEachPictureWithTheBoneChainAndNodeTransform) {
  engine::Armature& cat = playingCat("Damage");
  // With the anchor at the corner, the position (500, 300) is the armature's own origin, and a
  // bone point p lands at position + 2 * p.
  cat.setAnchorPoint({0, 0});
  cat.setPosition(500, 300);
  cat.setScale(2);
  cat.setOpacity(128);
  frames(30);  // body turned 30 degrees anticlockwise, opacity 160

  engine::DrawList list;
  engine::Director::instance().drawScene(list);
  // Four bones give three commands because the shadow has no picture. The order follows z (tail 1,
  // body 2, head 3), not the file, which lists the body first.
  ASSERT_EQ(list.commands().size(), 3u);
  const auto& tail = list.commands()[0];
  const auto& body = list.commands()[1];
  const auto& head = list.commands()[2];
  EXPECT_EQ(tail.picture->path(), "data/pic/cat/tail.png");
  EXPECT_EQ(body.picture->path(), "data/pic/cat/body.png");
  EXPECT_EQ(head.picture->path(), "data/pic/cat/head.png");

  // Body: anchor (0.5, 0) of its 40 x 20 picture on (100, 50) of the armature.
  const engine::Vec2 bodyOrigin = body.transform.apply(engine::Vec2{20, 0});
  // (100, 50) doubled and moved by (500, 300) is (700, 400). The body's turn does not matter here,
  // since it turns about this very point.
  EXPECT_NEAR(bodyOrigin.x, 500 + 2 * 100, 1e-3);
  EXPECT_NEAR(bodyOrigin.y, 300 + 2 * 50, 1e-3);
  // Head: (10, 30) in the turned body (x from the key frame), centred on its origin.
  const float turn = 30 * std::numbers::pi_v<float> / 180;
  // The offset (10, 30) turned by 30 degrees is about (-6.34, 30.98), so the head sits at (93.66,
  // 80.98) in the armature and at (687.32, 461.96) in the scene.
  const engine::Vec2 headInArmature{100 + 10 * std::cos(turn) - 30 * std::sin(turn),
                                    50 + 10 * std::sin(turn) + 30 * std::cos(turn)};
  const engine::Vec2 headCentre = head.transform.apply(engine::Vec2{10, 10});
  EXPECT_NEAR(headCentre.x, 500 + 2 * headInArmature.x, 1e-3);
  EXPECT_NEAR(headCentre.y, 300 + 2 * headInArmature.y, 1e-3);
  // Its own scale 3 in y on top of the node's 2, turned with the body.
  EXPECT_NEAR(head.transform.a, 2 * std::cos(turn), 1e-4);
  // (a, b) is where the picture's x axis goes, with length 2; (c, d) is the y axis, with length 2
  // * 3 = 6.
  EXPECT_NEAR(head.transform.b, 2 * std::sin(turn), 1e-4);
  EXPECT_NEAR(head.transform.c, -6 * std::sin(turn), 1e-4);
  EXPECT_NEAR(head.transform.d, 6 * std::cos(turn), 1e-4);
  // The size stays that of the picture; scaling is carried by the transform alone.
  EXPECT_EQ(head.size, (engine::Size{20, 20}));
  // The bone's world position includes the node's transform and matches the centre that was drawn.
  const engine::Vec2 headPosition = cat.getBone("head")->getWorldPosition();
  EXPECT_NEAR(headPosition.x, headCentre.x, 1e-3);
  EXPECT_NEAR(headPosition.y, headCentre.y, 1e-3);

  // The body's opacity 160 carries into the head; the node's 128 into both; the tail has none.
  EXPECT_EQ(body.color.a, 80);
  // 160 * 128 / 255 is about 80.3, stored as 80. The head's own opacity is full, so it ends up
  // equal to the body's.
  EXPECT_EQ(head.color.a, 80);
  EXPECT_EQ(tail.color.a, 128);
}

TEST_F(ArmatureTest, ReleasingTheFileLetsAPurgeFreeItsPictures) {
  engine::PictureCache& cache = engine::PictureCache::instance();
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.purgeUnused(), 0u);  // the store holds them

  // A node made from the file keeps its pictures after the release, until it goes.
  auto cat = engine::Armature::create("ANIMTestCat");
  engine::Armature* shown = cat.get();
  runScene().addChild(std::move(cat));
  engine::ArmatureDataStore::instance().removeArmatureFile(kCatPath);
  EXPECT_FALSE(engine::ArmatureDataStore::instance().isRegistered(kCatPath));
  // The release drops the store's hold on the pictures, but the node in the scene still has its
  // own, so nothing can be freed yet.
  EXPECT_EQ(cache.purgeUnused(), 0u);
  EXPECT_EQ(cache.size(), 3u);

  // The scene has owned the node since the move, so the pointer is not used after this line.
  shown->removeFromParent();
  frames(1);
  EXPECT_EQ(cache.purgeUnused(), 3u);
  EXPECT_EQ(cache.size(), 0u);

  // Creating an armature whose file was released is an unknown name again, which raises a
  // diagnostic.
  allowMissingAssets();
  EXPECT_TRUE(engine::Armature::create("ANIMTestCat")->getBones().empty());
}

TEST_F(ArmatureTest, AFileIsReadOnceAndTheLatestOfANameWins) {
  engine::ArmatureDataStore& store = engine::ArmatureDataStore::instance();
  std::string other(kCatFile);
  // 18 is the length of the text being replaced, which must match the size entry in kCatFile to
  // the character.
  other.replace(other.find("\"size\": [200, 100]"), 18, "\"size\": [300, 100]");
  assets.write(kCatPath, other);  // changed on disk: a second registration does not read it
  // Registering a known path again succeeds without adding an entry, and the width stays 200
  // although the disk now says 300.
  EXPECT_TRUE(store.addArmatureFile(kCatPath));
  EXPECT_EQ(store.fileCount(), 1u);
  EXPECT_EQ(engine::Armature::create("ANIMTestCat")->getContentSize().width, 200);

  // Every cat has its own file with the same armature names: the latest registered is found.
  assets.write("data/pic/other/ANIMTestCat.ExportJson", other);
  EXPECT_TRUE(store.addArmatureFile("data/pic/other/ANIMTestCat.ExportJson"));
  EXPECT_EQ(engine::Armature::create("ANIMTestCat")->getContentSize().width, 300);
  store.removeArmatureFile("data/pic/other/ANIMTestCat.ExportJson");
  // Removing the newer file uncovers the older registration. The 200 also shows that it still uses
  // the data read in SetUp, as both files on disk now say 300.
  EXPECT_EQ(engine::Armature::create("ANIMTestCat")->getContentSize().width, 200);
}

TEST_F(ArmatureTest, UnknownNamesGiveADiagnosticAndAnEmptyArmature) {
  allowMissingAssets();
  auto nobody = engine::Armature::create("ANIMNobody");
  ASSERT_NE(nobody, nullptr);
  EXPECT_TRUE(nobody->getBones().empty());
  EXPECT_EQ(nobody->getContentSize(), (engine::Size{0, 0}));
  nobody->play("Run");
  // One from create() for the unknown armature and one from play(), which finds no Run in the
  // empty result.
  EXPECT_EQ(engine::Diagnostics::instance().missingFileCount(), 2u);

  engine::Armature& cat = playingCat("Run");
  frames(6);
  cat.play("Fly");  // unknown: the running animation goes on
  frames(6);
  EXPECT_EQ(cat.getCurrentAnimationName(), "Run");
  // Twelve frames without a break bring the body to its peak, 50 + 12. Had the unknown name
  // stopped or restarted Run, y would be 56.
  EXPECT_NEAR(pose(cat, "body").y, 62, 1e-3);
  EXPECT_EQ(engine::Diagnostics::instance().missingFileCount(), 3u);
}

}  // namespace
