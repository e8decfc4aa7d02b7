/*
 * Simulates and draws a bounded set of particles described by a ParticleConfig. Creation from a
 * file falls back to a system without a config, which emits nothing; a usable config starts
 * emitting at once. Each update first ages and moves the living particles, which frees room, then
 * works out from the total emission time how many new ones are due. Drawing turns each visible
 * particle into one picture command, oldest first.
 */
#include "engine/particle/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/sine.h"
#include "engine/particle/plist_reader.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"

namespace engine {
namespace {

// A uniform number in [-1, 1] from the engine's random source.
float randomSigned() {
  // 2147483647.5 is half of 4294967295, so a draw of 0 gives -1 and a draw of 4294967295 gives 1.
  return static_cast<float>(static_cast<double>(randomValue()) / 2147483647.5 - 1.0);
}

// value + variance x [-1, 1]; no draw when the variance is 0, so such files leave the random
// sequence alone.
float vary(float value, float variance) {
  return variance == 0 ? value : value + variance * randomSigned();
}

float clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

ParticleColor varyColor(const ParticleColor& color, const ParticleColor& variance) {
  // The channels draw in the order r, g, b, a; another order would give other colours from the
  // same random sequence.
  const float r = clamp01(vary(color.r, variance.r));
  const float g = clamp01(vary(color.g, variance.g));
  const float b = clamp01(vary(color.b, variance.b));
  const float a = clamp01(vary(color.a, variance.a));
  return {r, g, b, a};
}

float mix(float from, float to, float t) {
  return from + (to - from) * t;
}

unsigned char channel(float value) {
  // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 127.5 + 0.5 = 128. Clamping
  // first keeps the result within 0-255.
  return static_cast<unsigned char>(clamp01(value) * 255.0f + 0.5f);
}

}  // namespace

float Particle::size() const {
  return mix(startSize, endSize, progress());
}

ParticleColor Particle::color() const {
  const float t = progress();
  return {mix(startColor.r, endColor.r, t), mix(startColor.g, endColor.g, t),
          mix(startColor.b, endColor.b, t), mix(startColor.a, endColor.a, t)};
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(std::string_view assetPath) {
  const auto bytes = readAssetFile(assetPath);
  if (!bytes) {
    Diagnostics::instance().reportMissingFile(assetPath, "no such particle file");
    // A failure gives an empty system rather than nullptr, so callers need no check.
    return create();
  }
  ParticleFileContent content = readParticleFile(*bytes);
  // Each defaulted key counts; the log shows the first.
  for (const std::string& problem : content.problems) {
    Diagnostics::instance().reportMissingFile(assetPath, problem);
  }
  if (!content.config) {
    return create();
  }
  auto picture = PictureCache::instance().load(content.config->texture);
  return create(*content.config, std::move(picture));
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const ParticleConfig& config,
                                                       std::shared_ptr<const Picture> picture) {
  return std::make_shared<ParticleSystem>(config, std::move(picture));
}

std::shared_ptr<ParticleSystem> ParticleSystem::create() {
  return std::make_shared<ParticleSystem>(std::nullopt, nullptr);
}

ParticleSystem::ParticleSystem(std::optional<ParticleConfig> config,
                               std::shared_ptr<const Picture> picture)
    : config_(std::move(config)), picture_(std::move(picture)) {
  // The readers keep maxParticles within its limits; a hand-made config gets the same rule.
  if (config_ &&
      (config_->maxParticles < ParticleConfig::kMinParticles ||
       config_->maxParticles > ParticleConfig::kMaxParticles || !(config_->lifetime > 0))) {
    // Written as !(lifetime > 0), the test also refuses NaN, which lifetime <= 0 would let
    // through.
    config_.reset();
  }
  if (config_) {
    // emit() never goes beyond maxParticles, so this one allocation lasts for the system's life.
    particles_.reserve(static_cast<std::size_t>(config_->maxParticles));
    start();
  }
}

// Restarts the emission count but keeps the particles already alive; resetSystem() removes those
// first.
void ParticleSystem::start() {
  if (!config_) {
    return;
  }
  active_ = true;
  elapsed_ = 0;
  emitTime_ = 0;
  emitted_ = 0;
}

void ParticleSystem::stop() {
  // Only emission ends: update() keeps moving the living particles until their lifetimes run out.
  active_ = false;
}

void ParticleSystem::resetSystem() {
  particles_.clear();
  start();
}

void ParticleSystem::onEnter() {
  scheduleUpdate();
  Node::onEnter();
}

void ParticleSystem::update(float seconds) {
  if (!config_ || !(seconds > 0)) {
    return;
  }
  const double dt = seconds;
  const Vec2 gravity = config_->gravity;
  const auto halfStep = static_cast<float>(0.5 * dt * dt);
  const auto step = static_cast<float>(dt);
  // Age and move in one pass that keeps birth order (the drawing order) and never allocates.
  std::size_t alive = 0;
  for (Particle& particle : particles_) {
    particle.age += dt;
    if (particle.age >= particle.lifetime) {
      continue;
    }
    // Exact for constant acceleration, whatever the frame time.
    particle.position += particle.velocity * step + gravity * halfStep;
    // Velocity changes after position, whose formula needs the velocity at the start of the step.
    // Velocity 10 under gravity -10 moves 10 - 5 = 5 units in one step of 1 s, and 3.75 + 1.25 = 5
    // in two steps of 0.5 s.
    particle.velocity += gravity * step;
    // Survivors slide down over expired particles: if B of A, B, C expires, C moves to slot 1 and
    // the resize drops the last slot. The write position never passes the one being read.
    particles_[alive++] = particle;
  }
  particles_.resize(alive);

  if (!active_) {
    return;
  }
  double emitting = dt;
  if (config_->duration >= 0) {
    // Only the part of the step within the duration emits: duration 1, elapsed 0.75 and a step of
    // 0.5 give 0.25 s. This needs elapsed_ as it was before the step.
    emitting = std::clamp(config_->duration - elapsed_, 0.0, dt);
  }
  elapsed_ += dt;
  emitTime_ += emitting;
  // Count from the start rather than adding fractions per frame, so a rate of 10 gives exactly
  // 10 particles in a second of frames.
  const double due = std::floor(config_->emissionRate * emitTime_ + 1e-6);
  // At a rate of 10, 0.25 s makes 2 due; at 0.5 s 5 are due, so 3 are pending. The added 1e-6
  // keeps a sum such as 9.9999999 from being floored to 9.
  const double pending = due - static_cast<double>(emitted_);
  if (pending > ParticleConfig::kMaxParticles) {
    // More are due than any system can hold (a huge rate or step): fill the room and count
    // afresh, so the count never grows past what an integer holds.
    emit(ParticleConfig::kMaxParticles);
    emitTime_ = 0;
    emitted_ = 0;
  } else if (pending >= 1) {
    const auto count = static_cast<std::uint64_t>(pending);
    emit(count);
    // Counts what was due, not what was born, so particles that found no room are dropped rather
    // than made up for later.
    emitted_ += count;
  }
  // Checked after emitting, so the step that reaches the end still releases its last particles.
  if (config_->duration >= 0 && elapsed_ >= config_->duration) {
    active_ = false;
  }
}

void ParticleSystem::emit(std::uint64_t count) {
  // The size never exceeds maxParticles, so this unsigned subtraction cannot wrap. With a limit of
  // 50 and 40 alive, a count of 25 gives 10 births.
  const std::size_t room = static_cast<std::size_t>(config_->maxParticles) - particles_.size();
  const auto born = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
  for (std::size_t i = 0; i < born; ++i) {
    Particle particle = makeParticle();
    if (particle.lifetime > 0) {
      particles_.push_back(particle);
    }
  }
}

// The order of the vary() calls fixes which random number goes to which property; moving one
// changes the particles made from the same sequence.
Particle ParticleSystem::makeParticle() const {
  const ParticleConfig& config = *config_;
  Particle particle;
  particle.lifetime = std::max(0.0f, vary(config.lifetime, config.lifetimeVariance));
  const float speed = vary(config.speed, config.speedVariance);
  const Turn turn = turnOfDegrees(vary(config.angle, config.angleVariance));
  particle.velocity = {speed * static_cast<float>(turn.cosine),
                       speed * static_cast<float>(turn.sine)};
  const float x = vary(config.sourcePosition.x, config.sourcePositionVariance.x);
  const float y = vary(config.sourcePosition.y, config.sourcePositionVariance.y);
  particle.position = {x, y};
  particle.startSize = std::max(0.0f, vary(config.startSize, config.startSizeVariance));
  // With -1 the particle's own varied start size is kept and endSizeVariance is not drawn: a start
  // size that came out as 36 ends at 36.
  particle.endSize = config.endSize == -1
                         ? particle.startSize
                         : std::max(0.0f, vary(config.endSize, config.endSizeVariance));
  particle.startColor = varyColor(config.startColor, config.startColorVariance);
  // Without an end colour the base is this particle's varied start colour, not the configured one;
  // endColorVariance is still applied to it.
  particle.endColor = varyColor(config.hasEndColor ? config.endColor : particle.startColor,
                                config.endColorVariance);
  return particle;
}

void ParticleSystem::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  if (!picture_ || opacity <= 0) {
    return;
  }
  const Size pixels = picture_->size();
  const float aspect = pixels.height / pixels.width;
  // Unrotated, whatever the node's rotation: the node's world scale only.
  const float scaleX = std::hypot(toWorld.a, toWorld.b);
  // The length of a transformed axis is its scale: a quarter turn at scale 2 has a = 0, b = 2 and
  // gives 2. Lengths are not negative, so a mirrored node does not mirror the pictures.
  const float scaleY = std::hypot(toWorld.c, toWorld.d);
  const Color3 tint = getColor();
  DrawCommand command;
  command.kind = DrawCommand::Kind::Picture;
  // A bare pointer: the picture has to outlive the use of the draw list.
  command.picture = picture_.get();
  command.source = Rect{0, 0, pixels.width, pixels.height};
  command.additive = config_->blendAdditive;
  for (const Particle& particle : particles_) {
    const float width = particle.size();
    const ParticleColor color = particle.color();
    const float alpha = color.a * opacity;
    if (width <= 0 || alpha <= 0) {
      continue;
    }
    const float height = width * aspect;
    const Vec2 centre = toWorld.apply(particle.position);
    command.size = {width, height};
    // Steps back half the scaled size so that the picture is centred: centre 100, scale 2 and
    // width 20 put the left edge at 80 and the right at 120.
    command.transform = {
        scaleX, 0, 0, scaleY, centre.x - scaleX * width / 2, centre.y - scaleY * height / 2};
    command.color = {channel(color.r * static_cast<float>(tint.r) / 255.0f),
                     channel(color.g * static_cast<float>(tint.g) / 255.0f),
                     channel(color.b * static_cast<float>(tint.b) / 255.0f), channel(alpha)};
    list.add(command);
  }
}

}  // namespace engine
