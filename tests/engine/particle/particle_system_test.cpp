/*
 * Runs particle systems built from small property lists in a headless scene and compares particle
 * counts, motion and draw commands with values worked out by hand. Each test writes its keys to a
 * file, loads it into a new running scene, then moves time on by seconds or by frames of 1/60 s.
 * Counts follow from rate, lifetime, duration and pool size, so most cases use round numbers such
 * as 10 particles a second. Where chance matters, the random source is scripted before the
 * particle is born.
 */
#include "engine/particle/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/scene/director.h"
#include "tests/engine/particle/particle_fixture.h"

namespace {

using particle_fixture::keys;
using particle_fixture::pair;
using particle_fixture::real;
using ParticleSystemTest = particle_fixture::ParticleTest;

TEST_F(ParticleSystemTest, EmitsAtTheRateUpToMaxParticles) {
  struct Case {
    const char* name;
    int maxParticles;
    double lifetime;
    std::optional<double> rate;  // none: the default maxParticles / lifetime
    double seconds;
    std::size_t alive;
  };
  // The count is the rate times the shorter of elapsed time and lifetime, held to maxParticles: 10
  // per second with a life of 0.5 s leaves 5 alive after 2 s, and 30 per second into 20 places
  // leaves 20.
  const Case cases[] = {
      {"half a second at 10 per second", 100, 5, 10, 0.5, 5},
      {"a second at 10 per second", 100, 5, 10, 1, 10},
      {"three seconds at 10 per second", 100, 5, 10, 3, 30},
      {"capped by maxParticles", 20, 5, 30, 1, 20},
      {"the cap frees room as particles die", 5, 1, 10, 3, 5},
      {"lifetime bounds those alive", 100, 0.5, 10, 2, 5},
      {"default rate 50 / 2", 50, 2, std::nullopt, 1, 25},
      {"rate 0", 50, 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    particle_fixture::Keys more;
    // The key is left out altogether when there is no rate, since writing 0 would mean no
    // emission, as the last row shows.
    if (c.rate) {
      more.emplace_back("emissionRate", real(*c.rate));
    }
    engine::ParticleSystem& system = running(keys(c.maxParticles, c.lifetime, more));
    advance(c.seconds);
    EXPECT_EQ(system.getParticleCount(), c.alive);
    EXPECT_TRUE(system.isActive());
  }
}

// The tiny lifetime is given as ready-made XML that replaces the earlier key, because real()
// prints six decimals and would turn 1e-16 into 0.
TEST_F(ParticleSystemTest, MoreDueThanASystemHoldsFillsItWithoutOverflowingTheCount) {
  // A life of 1e-16 s makes the default rate 10000 / 1e-16 per second: within a fifth of a
  // second more particles are due than a 64-bit count holds. The system fills up every frame.
  engine::ParticleSystem& tiny = running(keys(10000, 1, {{"lifetime", "<real>1e-16</real>"}}));
  for (int frame = 0; frame < 30; ++frame) {
    frames(1);
    EXPECT_EQ(tiny.getParticleCount(), 10000u) << "frame " << frame;
  }
  // A long step at an ordinary rate: the overflowed count starts afresh and the rate holds after.
  engine::ParticleSystem& slow = running(keys(100, 1, {{"emissionRate", real(10)}}));
  // A billion seconds at 10 per second makes 1e10 particles due for 100 places.
  slow.update(1.0e9f);
  EXPECT_EQ(slow.getParticleCount(), 100u);
  // Two seconds outlast the one-second life of those 100, leaving the 10 born in the last second.
  // A surplus carried over would keep the pool full instead.
  advance(2);
  EXPECT_EQ(slow.getParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, DurationEndsEmissionAndThenTheParticlesDie) {
  engine::ParticleSystem& system =
      running(keys(100, 2, {{"emissionRate", real(10)}, {"duration", real(0.5)}}));
  advance(0.25);
  EXPECT_TRUE(system.isActive());
  // Reaches the duration of 0.5 s exactly, which already counts as its end: 0.5 s at 10 per second
  // gave 5 particles.
  advance(0.25);
  EXPECT_FALSE(system.isActive());
  EXPECT_EQ(system.getParticleCount(), 5u);
  advance(1);
  EXPECT_EQ(system.getParticleCount(), 5u);  // none born after the duration
  advance(1);                                // the last was born at 0.5 s with a life of 2 s
  EXPECT_EQ(system.getParticleCount(), 0u);

  // start() emits again for a whole duration.
  system.start();
  EXPECT_TRUE(system.isActive());
  // Twice the duration, so emission has ended again with 5 born. The time already emitted has to
  // start from zero in start(), or none would appear.
  advance(1);
  EXPECT_EQ(system.getParticleCount(), 5u);
  EXPECT_FALSE(system.isActive());
}

TEST_F(ParticleSystemTest, StopLetsTheLivingParticlesFinishTheirLives) {
  engine::ParticleSystem& system = running(keys(100, 1, {{"emissionRate", real(10)}}));
  advance(1);
  ASSERT_EQ(system.getParticleCount(), 10u);
  system.stop();
  EXPECT_FALSE(system.isActive());
  std::size_t before = system.getParticleCount();
  // 60 frames make one second, a whole life, so even a particle born just before stop() is gone at
  // the end. Until then the count may fall but not rise.
  for (int frame = 0; frame < 60; ++frame) {
    frames(1);
    EXPECT_LE(system.getParticleCount(), before);
    before = system.getParticleCount();
  }
  EXPECT_EQ(system.getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetDropsTheParticlesAndEmitsAnew) {
  engine::ParticleSystem& system =
      running(keys(100, 5, {{"emissionRate", real(10)}, {"duration", real(1)}}));
  advance(2);
  ASSERT_FALSE(system.isActive());
  // The 10 particles have a life of 5 s and are still alive here, so the count of 0 below comes
  // from the reset and not from age.
  system.resetSystem();
  EXPECT_TRUE(system.isActive());
  EXPECT_EQ(system.getParticleCount(), 0u);
  advance(0.5);
  EXPECT_EQ(system.getParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, PauseFreezesTheSimulation) {
  engine::ParticleSystem& system =
      running(keys(100, 1, {{"emissionRate", real(10)}, {"speed", real(100)}}));
  advance(0.5);
  // A copy, because the system's own particles would change along with anything that merely refers
  // to them.
  const std::vector<engine::Particle> before(system.particles().begin(), system.particles().end());
  engine::Director::instance().pause();
  advance(2);
  // Checked first so that the indexing below stays within both lists.
  ASSERT_EQ(system.getParticleCount(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(system.particles()[i].position, before[i].position);
  }
  engine::Director::instance().resume();
  advance(0.5);
  EXPECT_EQ(system.getParticleCount(), 10u);  // a second of life: none has died yet
}

TEST_F(ParticleSystemTest, SpeedAngleAndGravityMoveParticlesAsTheNumbersSay) {
  struct Case {
    const char* name;
    double speed, angle;
    engine::Vec2 gravity;
    engine::Vec2 start;  // sourcePosition
    engine::Vec2 after;  // one second after birth
  };
  // After one second the offset is velocity plus half the gravity. Thrown up at 100 with gravity
  // (10, -50) gives x = 10 / 2 = 5 and y = 100 - 50 / 2 = 75.
  const Case cases[] = {
      {"right", 100, 0, {0, 0}, {0, 0}, {100, 0}},
      {"up, counter-clockwise", 100, 90, {0, 0}, {0, 0}, {0, 100}},
      {"left", 50, 180, {0, 0}, {0, 0}, {-50, 0}},
      {"thrown up, falling back", 100, 90, {10, -50}, {0, 0}, {5, 75}},
      {"dropped from a source position", 0, 0, {0, -200}, {30, 40}, {30, -60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One particle, born in the first frame (60 a second).
    engine::ParticleSystem& system =
        running(keys(1, 10,
                     {{"emissionRate", real(60)},
                      {"speed", real(c.speed)},
                      {"angle", real(c.angle)},
                      {"gravity", pair(c.gravity.x, c.gravity.y)},
                      {"sourcePosition", pair(c.start.x, c.start.y)}}));
    frames(1);
    ASSERT_EQ(system.getParticleCount(), 1u);
    // In the frame of its birth a particle is still at its source; the second of movement is
    // counted from there.
    EXPECT_NEAR(system.particles()[0].position.x, c.start.x, 1e-3);
    EXPECT_NEAR(system.particles()[0].position.y, c.start.y, 1e-3);
    frames(60);
    // The tolerance also tests how motion is stepped: adding velocity once per frame in simple
    // Euler steps would miss by about 0.4 at a gravity of -50.
    EXPECT_NEAR(system.particles()[0].position.x, c.after.x, 1e-2);
    EXPECT_NEAR(system.particles()[0].position.y, c.after.y, 1e-2);
  }
}

// The order of the draws is part of what is tested: taking them in another order would hand each
// property the wrong value. 0 stands for -1, the largest value for +1 and the middle one for 0.
TEST_F(ParticleSystemTest, VariancesDrawFromTheRandomSourceInOrder) {
  // lifetime -1 x 1, speed +1 x 50, angle 0 x 90, x +1 x 10, y -1 x 20, start size +1 x 4.
  scriptRandom({0, 0xFFFFFFFF, 0x80000000, 0xFFFFFFFF, 0, 0xFFFFFFFF});
  engine::ParticleSystem& system = running(keys(1, 3,
                                                {{"emissionRate", real(60)},
                                                 {"lifetimeVariance", real(1)},
                                                 {"speed", real(100)},
                                                 {"speedVariance", real(50)},
                                                 {"angleVariance", real(90)},
                                                 {"sourcePositionVariance", pair(10, 20)},
                                                 {"startSize", real(32)},
                                                 {"startSizeVariance", real(4)}}));
  frames(1);
  ASSERT_EQ(system.getParticleCount(), 1u);
  // The expected values are 3 - 1 for the life, 100 + 50 for the speed along angle 0, 0 + 10 and 0
  // - 20 for the position, and 32 + 4 for the size.
  const engine::Particle& particle = system.particles()[0];
  EXPECT_NEAR(particle.lifetime, 2, 1e-6);
  EXPECT_NEAR(particle.velocity.x, 150, 1e-3);
  EXPECT_NEAR(particle.velocity.y, 0, 1e-3);
  EXPECT_NEAR(particle.position.x, 10, 1e-4);
  EXPECT_NEAR(particle.position.y, -20, 1e-4);
  EXPECT_NEAR(particle.startSize, 36, 1e-4);
  EXPECT_NEAR(particle.endSize, 36, 1e-4);  // endSize -1: the start size throughout
}

TEST_F(ParticleSystemTest, DrawsUnrotatedPicturesWithSizeAndColourOverTheLife) {
  engine::ParticleSystem& system =
      running(keys(1, 2,
                   {{"emissionRate", real(60)},
                    {"startSize", real(32)},
                    {"endSize", real(64)},
                    {"sourcePosition", pair(10, 0)},
                    {"startColor", "<array>" + real(1) + real(0) + real(0) + real(1) + "</array>"},
                    {"endColor", "<array>" + real(0) + real(0) + real(1) + real(0) + "</array>"},
                    {"blendAdditive", "<true/>"}}));
  system.setPosition(300, 200);
  system.setRotation(45);  // turns where particles are, never the pictures
  frames(1 + 60);          // born, then half its life
  engine::DrawList list;
  engine::Director::instance().drawScene(list);
  // One living particle gives one command; the assertion guards the index below.
  ASSERT_EQ(list.commands().size(), 1u);
  const engine::DrawCommand& command = list.commands()[0];
  EXPECT_EQ(command.picture, system.getPicture());
  // Holds although the node is turned by 45 degrees, since the turn moves the particle's place and
  // not its picture.
  EXPECT_TRUE(command.transform.isAxisAligned());
  EXPECT_TRUE(command.additive);
  EXPECT_NEAR(command.size.width, 48, 0.05);   // half way from 32 to 64
  // The texture is 16 x 8, so the height is half the width: 48 * 8 / 16 = 24.
  EXPECT_NEAR(command.size.height, 24, 0.05);  // in the texture's proportion
  // Centred on (10, 0) turned 45 degrees clockwise about the system's origin.
  const engine::Vec2 centre =
      command.transform.apply(engine::Vec2{command.size.width / 2, command.size.height / 2});
  // The turn takes (10, 0) to about (7.07, -7.07), and the node's position then gives about
  // (307.07, 192.93).
  EXPECT_NEAR(centre.x, 300 + 10 / std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(centre.y, 200 - 10 / std::sqrt(2.0f), 1e-3);
  // Half way between 0 and 255 is 127.5, so either rounding is accepted. Green is 0 at both ends
  // and has to be exact.
  EXPECT_NEAR(command.color.r, 128, 1);
  EXPECT_EQ(command.color.g, 0);
  EXPECT_NEAR(command.color.b, 128, 1);
  EXPECT_NEAR(command.color.a, 128, 1);
}

TEST_F(ParticleSystemTest, StartsAgainAfterTheNodeIsRemovedAndAddedBack) {
  engine::ParticleSystem& system = running(keys(100, 5, {{"emissionRate", real(10)}}));
  // A second owner, because the scene may hold the last reference and removal would then destroy
  // the system.
  auto kept = std::static_pointer_cast<engine::ParticleSystem>(system.shared_from_this());
  advance(0.5);
  kept->removeFromParent();  // with cleanup: its step stops
  advance(0.5);
  // Out of the scene it neither emits nor ages, so the half second leaves the count at 5.
  EXPECT_EQ(kept->getParticleCount(), 5u);
  // Adding it back is enough to carry on, without start(). With a life of 5 s the first 5 are
  // still alive when the next 5 join them.
  runScene().addChild(kept);
  advance(0.5);
  EXPECT_EQ(kept->getParticleCount(), 10u);
}

}  // namespace
