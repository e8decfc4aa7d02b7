// Feeds arbitrary bytes to the particle plist reader, then runs and draws a system of what it
// read, so emission, motion and drawing run on odd values too. Beyond "no crash, no sanitizer
// report": an unusable file must say why, and no system holds more than its maxParticles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/random.h"
#include "engine/particle/particle_system.h"
#include "engine/particle/plist_reader.h"
#include "engine/render/draw_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const engine::ParticleFileContent content = engine::readParticleFile(bytes);
  if (!content.config) {
    if (content.problems.empty()) {
      std::abort();  // an unusable file without a reason
    }
    return 0;
  }
  engine::seedRandom(size);  // the same input always runs the same way
  static const auto picture =
      std::make_shared<const engine::Picture>("data/pic/particle.png", engine::Size{16, 8});
  const auto system = engine::ParticleSystem::create(*content.config, picture);
  engine::DrawList list;
  for (const float seconds : {1.0f / 60, 1.0f / 60, 0.25f, 1.0f / 60, 30.0f, 1.0f / 60}) {
    system->update(seconds);
    if (system->getParticleCount() > static_cast<std::size_t>(content.config->maxParticles)) {
      std::abort();
    }
    list.clear();
    system->visit(list, engine::Transform{2, 0, 0, 2, 100, 100}, 1);
  }
  system->stop();
  system->resetSystem();
  system->update(1.0f / 60);
  return 0;
}
