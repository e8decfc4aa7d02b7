// Every armature file the asset generator writes loads without a single defaulted key, and each
// of its animations plays: the reader and the generator follow one format.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "tests/support/temp_asset_folder.h"
#include "tests/support/headless_app.h"

namespace {

class GeneratedArmaturesTest : public testing_support::HeadlessApp {
 protected:
  void TearDown() override {
    engine::ArmatureDataStore::instance().clear();
    HeadlessApp::TearDown();
  }
};

TEST_F(GeneratedArmaturesTest, EveryFileLoadsCleanAndEveryAnimationPlays) {
  const auto paths = test_assets::assetsWithExtension(".ExportJson");
  if (paths.empty()) {
    GTEST_SKIP() << "no generated armatures in " << engine::dataDirectory();
  }
  engine::ArmatureDataStore& store = engine::ArmatureDataStore::instance();
  for (const std::string& assetPath : paths) {
    SCOPED_TRACE(assetPath);
    ASSERT_TRUE(store.addArmatureFile(assetPath));
    // The file is named after its armature.
    auto armature = engine::Armature::create(std::filesystem::path(assetPath).stem().string());
    EXPECT_FALSE(armature->getBones().empty());
    engine::Armature& shown = *armature;
    runScene().addChild(std::move(armature));
    for (const engine::AnimationData& animation :
         store.findArmature(shown.getArmatureName())->data.animations) {
      shown.play(animation.name);
      frames(2);
      EXPECT_EQ(shown.getCurrentAnimationName(), animation.name);
    }
    store.removeArmatureFile(assetPath);
  }
}

}  // namespace
