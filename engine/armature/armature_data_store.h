// The process-wide store of armature files: a screen registers the files it needs by path, creates
// armature nodes by armature name, and releases the files when it is left. Each file is parsed
// once; its pictures are loaded through the PictureCache and held while the file is registered,
// so a purge after the release frees the ones no node still shows.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/render/picture.h"

namespace engine {

/// An armature's data with its bones' pictures, shared by the store and the nodes made from it.
struct LoadedArmature {
  ArmatureData data;
  /// One entry per bone; nullptr where the bone has no picture or it could not be loaded.
  std::vector<std::shared_ptr<const Picture>> pictures;
  /// Bone indices in drawing order: by z, equal z in file order.
  std::vector<std::size_t> drawOrder;

  /// Loads the bones' pictures through the PictureCache (when `loadPictures`) and sorts the
  /// drawing order.
  static std::shared_ptr<const LoadedArmature> make(ArmatureData data, bool loadPictures);
};

class ArmatureDataStore {
 public:
  static ArmatureDataStore& instance();

  /// Registers the armature file at `assetPath` ("data/pic/ANIMCharaEnemy.ExportJson"). A file
  /// that cannot be read or parsed, and every key it had to default, give a diagnostic. A path
  /// already registered is not read again. Returns whether the file holds a usable armature.
  bool addArmatureFile(std::string_view assetPath);

  /// Releases the file's data and its hold on the pictures. Nodes made from it keep theirs until
  /// they go. An unknown path does nothing.
  void removeArmatureFile(std::string_view assetPath);

  /// The armature of that name from the most recently registered file holding it, or nullptr.
  /// (Every cat has its own file per ride, with the same armature names.)
  std::shared_ptr<const LoadedArmature> findArmature(std::string_view armatureName) const;

  /// Whether the path is registered (also when its file was unusable).
  bool isRegistered(std::string_view assetPath) const;
  std::size_t fileCount() const { return files_.size(); }

  /// Releases every file (tests, shutdown).
  void clear() { files_.clear(); }

 private:
  struct File {
    std::string path;
    std::shared_ptr<const LoadedArmature> armature;  // nullptr for an unusable file
  };
  // In order of registration, so the latest file of a name is found first from the back.
  std::vector<File> files_;
};

}  // namespace engine
