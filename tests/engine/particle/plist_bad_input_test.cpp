// Broken particle files, each loaded through ParticleSystem::create: a diagnostic, a usable system
// that runs and draws, and never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/diagnostics.h"
#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "tests/engine/particle/particle_fixture.h"

namespace {

using particle_fixture::keys;
using particle_fixture::plist;
using particle_fixture::real;

// Writes each broken plist to one shared path, creates a particle system from it, puts that system
// in a scene, advances half a second and draws. Only then does the case's own check run, so it
// sees a system that has already been used. A fault that spoils the whole file is expected to
// leave a system with no config and no particles, while a fault in one optional value should leave
// it running on the default for that value. A texture that cannot be found costs only the picture.
class PlistBadInputTest : public particle_fixture::ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    allowMissingAssets();
  }
};

TEST_F(PlistBadInputTest, EachGivesADiagnosticAndAUsableSystem) {
  using Check = std::function<void(const engine::ParticleSystem&)>;
  // No config at all is expected, not a half-filled one: a bad maxParticles or lifetime rejects
  // the whole file.
  const auto empty = [](const engine::ParticleSystem& system) {
    EXPECT_EQ(system.getConfig(), nullptr);
    EXPECT_FALSE(system.isActive());
    EXPECT_EQ(system.getParticleCount(), 0u);
  };
  // A usable system whose `read` value took the default `expected`.
  const auto defaulted = [](float (*read)(const engine::ParticleConfig&), float expected) {
    // Captures by value because the returned check outlives this call. The ASSERT leaves only this
    // lambda when the config is null, which keeps the next line from dereferencing it. A particle
    // count above zero shows that the rest of the file was still used.
    return [read, expected](const engine::ParticleSystem& system) {
      ASSERT_NE(system.getConfig(), nullptr);
      EXPECT_FLOAT_EQ(read(*system.getConfig()), expected);
      EXPECT_GT(system.getParticleCount(), 0u);
    };
  };
  const auto speed = [](const engine::ParticleConfig& config) { return config.speed; };
  const auto good = plist(keys(10, 1, {{"speed", real(5)}}));
  std::string dangling = plist(keys(10, 1, {}));
  // The key goes in just before the first closing tag, so no value follows it.
  dangling.insert(dangling.find("</dict>"), "<key>speed</key>");
  // An absent file and an empty one are different cases, which is why the text is optional and not
  // just an empty string.
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    Check check;
  };
  // The random bytes are given with their length, 7, because the string holds a zero byte that
  // would otherwise end it after three. The huge speed, 1e300, fits a double but is far beyond a
  // float, so it must be refused, not narrowed.
  const Case cases[] = {
      {"no file", std::nullopt, empty},
      {"empty file", "", empty},
      {"truncated", good.substr(0, good.size() / 2), empty},
      {"random bytes", std::string("\x01\xff<\0\x7f>>", 7), empty},
      {"no plist", "<?xml version=\"1.0\"?><dict/>", empty},
      {"a value where a key belongs", "<plist><dict><real>1</real></dict></plist>", empty},
      {"no texture", plist({{"maxParticles", "<integer>10</integer>"}, {"lifetime", real(1)}}),
       empty},
      {"texture a number", plist(keys(10, 1, {{"texture", "<integer>4</integer>"}})), empty},
      {"maxParticles not numeric", plist(keys(10, 1, {{"maxParticles", "<integer>ten</integer>"}})),
       empty},
      {"maxParticles a string", plist(keys(10, 1, {{"maxParticles", "<string>10</string>"}})),
       empty},
      {"maxParticles 0", plist(keys(0, 1, {})), empty},
      {"maxParticles negative", plist(keys(-5, 1, {})), empty},
      {"maxParticles huge", plist(keys(1000000000, 1, {})), empty},
      {"maxParticles not whole", plist(keys(10, 1, {{"maxParticles", real(2.5)}})), empty},
      {"lifetime 0", plist(keys(10, 0, {})), empty},
      {"lifetime negative", plist(keys(10, -1, {})), empty},
      {"lifetime inf", plist(keys(10, 1, {{"lifetime", "<real>inf</real>"}})), empty},
      {"lifetime nan", plist(keys(10, 1, {{"lifetime", "<real>nan</real>"}})), empty},
      {"lifetime with trailing text", plist(keys(10, 1, {{"lifetime", "<real>1s</real>"}})), empty},
      {"key without a value", dangling, defaulted(speed, 0)},
      {"speed not numeric", plist(keys(10, 1, {{"speed", "<real>fast</real>"}})),
       defaulted(speed, 0)},
      {"speed a flag", plist(keys(10, 1, {{"speed", "<true/>"}})), defaulted(speed, 0)},
      {"speed huge", plist(keys(10, 1, {{"speed", real(1e300)}})), defaulted(speed, 0)},
      {"negative start size", plist(keys(10, 1, {{"startSize", real(-4)}})),
       defaulted([](const engine::ParticleConfig& config) { return config.startSize; }, 32)},
      {"negative end size", plist(keys(10, 1, {{"endSize", real(-4)}})),
       defaulted([](const engine::ParticleConfig& config) { return config.endSize; }, -1)},
      {"negative emission rate", plist(keys(10, 1, {{"emissionRate", real(-10)}})),
       defaulted([](const engine::ParticleConfig& config) { return config.emissionRate; }, 10)},
      {"duration -3", plist(keys(10, 1, {{"duration", real(-3)}})),
       defaulted([](const engine::ParticleConfig& config) { return config.duration; }, -1)},
      {"gravity of three",
       plist(keys(10, 1,
                  {{"gravity",
                    "<array><real>1</real><real>2</real>"
                    "<real>3</real></array>"}})),
       defaulted([](const engine::ParticleConfig& config) { return config.gravity.y; }, 0)},
      {"colour with text",
       plist(keys(10, 1,
                  {{"startColor",
                    "<array><real>1</real><real>x</real><real>1</real>"
                    "<real>1</real></array>"}})),
       defaulted([](const engine::ParticleConfig& config) { return config.startColor.g; }, 1)},
      {"missing texture file",
       plist(keys(10, 1, {{"texture", "<string>data/pic/Particle/none.png</string>"}})),
       [](const engine::ParticleSystem& system) {
         EXPECT_EQ(system.getPicture(), nullptr);
         // Active even without a picture, unlike the cases with no texture key.
         EXPECT_TRUE(system.isActive());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, a diagnostic from an earlier case would satisfy the count below.
    engine::Diagnostics::instance().reset();
    const char* path = "data/pic/Particle/broken/particle_texture.plist";
    if (c.file) {
      assets.write(path, *c.file);
    } else {
      assets.remove(path);
    }
    auto system = engine::ParticleSystem::create(path);
    ASSERT_NE(system, nullptr);
    // Expected even when the file is found and only one value in it is bad.
    EXPECT_GE(engine::Diagnostics::instance().missingFileCount(), 1u);
    // Taken before the move: afterwards the scene owns the system and the local pointer is empty.
    engine::ParticleSystem& shown = *system;
    runScene().addChild(std::move(system));
    // Half a second lies within the lifetime of 1 used by the running cases, so particles are
    // still alive when they are counted.
    advance(0.5);
    engine::DrawList list;
    engine::Director::instance().drawScene(list);
    c.check(shown);
  }
}

}  // namespace
