// A steady particle system allocates nothing: its pool is sized once to maxParticles. Counted
// through the sanitizer's allocation hooks, so the test runs in the sanitizer builds (as CI
// builds them) and is skipped elsewhere.
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/particle/particle_system.h"
#include "engine/render/draw_list.h"

// From the sanitizer runtime; weak, so a build without sanitizers still links (and skips).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*))
    __attribute__((weak));

namespace {

std::size_t allocations = 0;

void countAllocation(const volatile void*, std::size_t) {
  ++allocations;
}

void ignoreFree(const volatile void*) {}

TEST(ParticleAllocation, ASteadySystemSimulatesAndDrawsWithoutAllocating) {
  if (!__sanitizer_install_malloc_and_free_hooks) {
    GTEST_SKIP() << "needs the sanitizer runtime: build with the asan preset";
  }
  __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);

  engine::ParticleConfig config;
  config.texture = "data/pic/Particle/test/particle_texture.png";
  config.maxParticles = 200;
  config.lifetime = 1;
  config.lifetimeVariance = 0.5f;
  config.emissionRate = 400;  // more than the pool holds: emission runs into the cap too
  config.speed = 300;
  config.speedVariance = 100;
  config.angleVariance = 180;
  config.gravity = {0, -100};
  config.endSize = 4;
  config.startColorVariance = {0.2f, 0.2f, 0.2f, 0.2f};
  auto picture = std::make_shared<const engine::Picture>(config.texture, engine::Size{16, 16});
  auto system = engine::ParticleSystem::create(config, picture);
  engine::DrawList list;
  const auto frame = [&] {
    system->update(1.0f / 60);
    list.clear();
    system->visit(list, engine::Transform::identity(), 1);
  };
  for (int i = 0; i < 120; ++i) {  // fill the pool and the draw list to their steady sizes
    frame();
  }
  ASSERT_EQ(system->getParticleCount(), 200u);
  const std::size_t before = allocations;
  for (int i = 0; i < 600; ++i) {
    frame();
  }
  EXPECT_EQ(allocations - before, 0u);
  EXPECT_GT(list.commands().size(), 100u);
}

}  // namespace
