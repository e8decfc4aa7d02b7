// Particle files written for a test: a plist from a list of keys with their XML values, and a
// 16 x 8 texture.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/particle/particle_system.h"
#include "tests/support/temp_asset_folder.h"
#include "tests/support/headless_app.h"

namespace particle_fixture {

using Keys = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kTexture = "data/pic/Particle/test/particle_texture.png";

/// A plist document of `keys` (each value already in its XML form, "<real>1</real>").
inline std::string plist(const Keys& keys) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : keys) {
    text += "  <key>" + key + "</key>" + value + "\n";
  }
  return text + "</dict>\n</plist>\n";
}

inline std::string real(double value) {
  return "<real>" + std::to_string(value) + "</real>";
}

inline std::string pair(double x, double y) {
  return "<array>" + real(x) + real(y) + "</array>";
}

/// The required keys, then `more` (a later key replaces an earlier one).
inline Keys keys(int maxParticles, double lifetime, const Keys& more) {
  Keys all = {{"texture", std::string("<string>") + kTexture + "</string>"},
              {"maxParticles", "<integer>" + std::to_string(maxParticles) + "</integer>"},
              {"lifetime", real(lifetime)}};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

class ParticleTest : public testing_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    assets.makeDataDirectory();
    assets.write(kTexture, testing_support::pngHeader(16, 8));
  }

  /// A system of these keys in the running scene (a new scene each call).
  engine::ParticleSystem& running(const Keys& fileKeys) {
    assets.write("data/pic/Particle/test/particle_texture.plist", plist(fileKeys));
    auto system = engine::ParticleSystem::create("data/pic/Particle/test/particle_texture.plist");
    engine::ParticleSystem& shown = *system;
    runScene().addChild(std::move(system));
    return shown;
  }

  test_assets::TempAssetFolder assets{"particle"};
};

}  // namespace particle_fixture
