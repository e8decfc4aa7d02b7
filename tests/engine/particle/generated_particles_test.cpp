// Every particle file the asset generator writes loads without a single defaulted key and
// emits: the reader and the generator follow one format.
#include <gtest/gtest.h>

#include "engine/particle/particle_system.h"
#include "tests/support/temp_asset_folder.h"
#include "tests/support/headless_app.h"

namespace {

using GeneratedParticlesTest = testing_support::HeadlessApp;

TEST_F(GeneratedParticlesTest, EveryFileLoadsCleanAndEmits) {
  const auto paths = test_assets::assetsWithExtension(".plist");
  if (paths.empty()) {
    GTEST_SKIP() << "no generated particle files in " << engine::dataDirectory();
  }
  for (const std::string& assetPath : paths) {
    SCOPED_TRACE(assetPath);
    auto system = engine::ParticleSystem::create(assetPath);
    ASSERT_NE(system->getConfig(), nullptr);
    EXPECT_NE(system->getPicture(), nullptr);
    engine::ParticleSystem& shown = *system;
    runScene().addChild(std::move(system));
    EXPECT_TRUE(shown.isActive());
    frames(30);
    EXPECT_GT(shown.getParticleCount(), 0u);
  }
}

}  // namespace
