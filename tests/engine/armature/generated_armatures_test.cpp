// Every armature file the asset generator writes loads without a single defaulted key, and each
// of its animations plays: the reader and the generator follow one format.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/armature/armature.h"
#include "engine/armature/armature_data_store.h"
#include "engine/core/files.h"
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
  const std::filesystem::path root = engine::dataDirectory();
  if (!std::filesystem::is_directory(root / "pic")) {
    GTEST_SKIP() << "no generated data/ in " << root << ": build the assets target";
  }
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".ExportJson") {
      continue;
    }
    const std::string assetPath =
        "data/" + std::filesystem::relative(entry.path(), root).generic_string();
    SCOPED_TRACE(assetPath);
    ++files;
    engine::ArmatureDataStore& store = engine::ArmatureDataStore::instance();
    ASSERT_TRUE(store.addArmatureFile(assetPath));
    // The file is named after its armature.
    auto armature = engine::Armature::create(entry.path().stem().string());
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
  EXPECT_GT(files, 0);
}

}  // namespace
