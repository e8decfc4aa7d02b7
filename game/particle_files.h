// The run's particle files, each read once per screen: every break effect of a recycled segment
// is made from the values in memory, so no frame of a run reads a file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/particle/particle_config.h"
#include "engine/particle/particle_system.h"
#include "engine/render/picture.h"

namespace pawsprint {

class ParticleFiles {
 public:
  /// A stopped particle system of the file at `assetPath`; the file is read on first use only.
  /// A broken file gives the engine's diagnostic and an empty system, as the engine's own does.
  std::shared_ptr<engine::ParticleSystem> createStopped(std::string_view assetPath);

  /// How many files were read so far.
  std::size_t readCount() const { return readCount_; }

 private:
  struct Entry {
    std::optional<engine::ParticleConfig> config;  // empty for an unusable file
    std::shared_ptr<const engine::Picture> picture;
  };
  const Entry& entryFor(std::string_view assetPath);

  std::map<std::string, Entry, std::less<>> entries_;
  std::size_t readCount_ = 0;
};

}  // namespace pawsprint
