/*
 * Turns armature files into shared, read-only data and finds them again by armature name.
 * Registering a path reads and parses the bytes, reports the problems, builds the pictures and
 * drawing order, then appends an entry, even for a file that gave nothing. Lookups by name skip
 * such empty entries. Removing an entry drops just the store's own reference.
 */
#include "engine/armature/armature_data_store.h"

#include <algorithm>
#include <numeric>

#include "engine/armature/armature_reader.h"
#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/render/picture_cache.h"

namespace engine {

std::shared_ptr<const LoadedArmature> LoadedArmature::make(ArmatureData data, bool loadPictures) {
  auto loaded = std::make_shared<LoadedArmature>();
  // Sized for every bone even when no pictures are loaded, so pictures[i] belongs to bones[i].
  loaded->pictures.resize(data.bones.size());
  if (loadPictures) {
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
      if (!data.bones[i].picture.empty()) {
        loaded->pictures[i] = PictureCache::instance().load(data.bones[i].picture);
      }
    }
  }
  loaded->drawOrder.resize(data.bones.size());
  std::iota(loaded->drawOrder.begin(), loaded->drawOrder.end(), std::size_t{0});
  // Indices are sorted instead of the bones, since parent and track indices refer to bone
  // positions. With z values 2, 0, 2 the order is 1, 0, 2.
  std::stable_sort(loaded->drawOrder.begin(), loaded->drawOrder.end(),
                   [&](std::size_t left, std::size_t right) {
                     return data.bones[left].z < data.bones[right].z;
                   });
  // Moved last, because the loops and the comparison above still read `data`.
  loaded->data = std::move(data);
  return loaded;
}

ArmatureDataStore& ArmatureDataStore::instance() {
  static ArmatureDataStore store;
  return store;
}

bool ArmatureDataStore::addArmatureFile(std::string_view assetPath) {
  if (const auto known = std::find_if(files_.begin(), files_.end(),
                                      [&](const File& file) { return file.path == assetPath; });
      known != files_.end()) {
    // A path that failed before gives false again without a new read; it must be removed first to
    // be retried.
    return known->armature != nullptr;
  }
  File file{std::string(assetPath), nullptr};
  if (const auto bytes = readAssetFile(assetPath); !bytes) {
    Diagnostics::instance().reportMissingFile(assetPath, "no such armature file");
  } else {
    ArmatureFileContent content = readArmatureFile(*bytes);
    // Each defaulted key counts; the log shows the first.
    for (const std::string& problem : content.problems) {
      Diagnostics::instance().reportMissingFile(assetPath, problem);
    }
    if (content.armature) {
      file.armature = LoadedArmature::make(std::move(*content.armature), true);
    }
  }
  // Taken before the move below, which leaves file.armature null.
  const bool usable = file.armature != nullptr;
  files_.push_back(std::move(file));
  return usable;
}

void ArmatureDataStore::removeArmatureFile(std::string_view assetPath) {
  std::erase_if(files_, [&](const File& file) { return file.path == assetPath; });
}

std::shared_ptr<const LoadedArmature> ArmatureDataStore::findArmature(
    std::string_view armatureName) const {
  for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
    if (file->armature && file->armature->data.name == armatureName) {
      return file->armature;
    }
  }
  return nullptr;
}

bool ArmatureDataStore::isRegistered(std::string_view assetPath) const {
  return std::any_of(files_.begin(), files_.end(),
                     [&](const File& file) { return file.path == assetPath; });
}

}  // namespace engine
