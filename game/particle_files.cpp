/*
 * Turns particle files into stopped systems, reading each path once. A request looks in the stored
 * entries first; a miss reads the file and its picture and stores the outcome. Failures are stored
 * too, so a missing file is reported once, not at every effect.
 */
#include "game/particle_files.h"

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/particle/plist_reader.h"
#include "engine/render/picture_cache.h"

namespace pawsprint {

const ParticleFiles::Entry& ParticleFiles::entryFor(std::string_view assetPath) {
  if (const auto found = entries_.find(assetPath); found != entries_.end()) {
    return found->second;
  }
  ++readCount_;
  Entry entry;
  if (const auto bytes = engine::readAssetFile(assetPath)) {
    engine::ParticleFileContent content = engine::readParticleFile(*bytes);
    for (const std::string& problem : content.problems) {
      engine::Diagnostics::instance().reportMissingFile(assetPath, problem);
    }
    if (content.config) {
      // The picture comes first, as the next line moves the config away.
      entry.picture = engine::PictureCache::instance().load(content.config->texture);
      entry.config = std::move(content.config);
    }
  } else {
    engine::Diagnostics::instance().reportMissingFile(assetPath, "no such particle file");
  }
  // Later insertions into a std::map leave this reference valid.
  return entries_.emplace(std::string(assetPath), std::move(entry)).first->second;
}

std::shared_ptr<engine::ParticleSystem> ParticleFiles::createStopped(std::string_view assetPath) {
  const Entry& entry = entryFor(assetPath);
  auto system = entry.config ? engine::ParticleSystem::create(*entry.config, entry.picture)
                             : engine::ParticleSystem::create();
  system->stop();
  return system;
}

}  // namespace pawsprint
