// A particle system node: emits particles at the file's rate into a pool sized once to its
// maxParticles, moves them under constant gravity in its own space and draws each as an unrotated
// picture. It simulates in its scheduled step with the frame time, so the director's pause
// freezes it, and allocates nothing once built.
//
// Per particle, the values with a variance each take one draw from the engine's random source, in
// this order, skipping those whose variance is 0: lifetime, speed, angle, start x, start y, start
// size, end size, start colour r g b a, end colour r g b a.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/particle/particle_config.h"
#include "engine/render/picture.h"
#include "engine/scene/node.h"

namespace engine {

/// One living particle, in the system's space.
struct Particle {
  Vec2 position;
  Vec2 velocity;   // units per second
  double age = 0;  // seconds since birth
  double lifetime = 0;
  float startSize = 0;
  float endSize = 0;
  ParticleColor startColor;
  ParticleColor endColor;

  /// Fraction of the life gone, 0-1.
  float progress() const { return static_cast<float>(age / lifetime); }
  /// The drawn width now, in units: start to end size over the life.
  float size() const;
  /// The colour now: start to end colour over the life.
  ParticleColor color() const;
};

class ParticleSystem : public Node {
 public:
  /// The system of the particle file at `assetPath`, emitting at once. An unreadable or unusable
  /// file gives a diagnostic and an inactive empty system, never nullptr; a missing texture gives
  /// a diagnostic and a system that simulates but draws nothing.
  static std::shared_ptr<ParticleSystem> create(std::string_view assetPath);
  /// A system of already read values, emitting at once; `picture` may be nullptr.
  static std::shared_ptr<ParticleSystem> create(const ParticleConfig& config,
                                                std::shared_ptr<const Picture> picture);
  /// An inactive empty system.
  static std::shared_ptr<ParticleSystem> create();

  ParticleSystem(std::optional<ParticleConfig> config, std::shared_ptr<const Picture> picture);

  /// Starts emitting now; the file's duration counts from here. Living particles go on.
  void start();
  /// Stops emitting; living particles finish their lives.
  void stop();
  /// True from start() while the system emits: until stop() or the end of its duration.
  bool isActive() const { return active_; }
  /// Drops every living particle and starts emitting anew.
  void resetSystem();

  /// Particles alive now.
  std::size_t getParticleCount() const { return particles_.size(); }
  /// The living particles, oldest first.
  std::span<const Particle> particles() const { return particles_; }
  /// The file's values, or nullptr for an empty system.
  const ParticleConfig* getConfig() const { return config_ ? &*config_ : nullptr; }
  const Picture* getPicture() const { return picture_.get(); }

  /// Ages, moves and emits particles for `seconds` (the frame time).
  void update(float seconds) override;
  /// Schedules the per-frame step, also when the node comes back after a cleanup.
  void onEnter() override;

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  void emit(std::uint64_t count);
  Particle makeParticle() const;

  std::optional<ParticleConfig> config_;
  std::shared_ptr<const Picture> picture_;
  std::vector<Particle> particles_;  // capacity maxParticles, reserved once
  bool active_ = false;
  double elapsed_ = 0;   // seconds since start()
  double emitTime_ = 0;  // seconds of emission since start()
  // Particles due since start() (or since more were due than a system holds), born or dropped
  // for lack of room.
  std::uint64_t emitted_ = 0;
};

}  // namespace engine
