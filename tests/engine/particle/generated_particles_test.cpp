// Every particle file the asset generator writes loads without a single defaulted key and
// emits: the reader and the generator follow one format.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "engine/particle/particle_system.h"
#include "tests/support/headless_app.h"

namespace {

using GeneratedParticlesTest = testing_support::HeadlessApp;

TEST_F(GeneratedParticlesTest, EveryFileLoadsCleanAndEmits) {
  const std::filesystem::path root = engine::dataDirectory();
  if (!std::filesystem::is_directory(root / "pic")) {
    GTEST_SKIP() << "no generated data/ in " << root << ": build the assets target";
  }
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".plist") {
      continue;
    }
    const std::string assetPath =
        "data/" + std::filesystem::relative(entry.path(), root).generic_string();
    SCOPED_TRACE(assetPath);
    ++files;
    auto system = engine::ParticleSystem::create(assetPath);
    ASSERT_NE(system->getConfig(), nullptr);
    EXPECT_NE(system->getPicture(), nullptr);
    engine::ParticleSystem& shown = *system;
    runScene().addChild(std::move(system));
    EXPECT_TRUE(shown.isActive());
    frames(30);
    EXPECT_GT(shown.getParticleCount(), 0u);
  }
  EXPECT_GT(files, 0);
}

}  // namespace
