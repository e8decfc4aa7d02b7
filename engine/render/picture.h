// A picture (texture) loaded from an asset path. Its pixel size is known as soon as it is
// loaded, also when running headless, because game rules read picture sizes; a rendering backend
// attaches its own texture lazily the first time it draws the picture.
#pragma once

#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace engine {

class Picture {
 public:
  Picture(std::string path, Size pixelSize) : path_(std::move(path)), size_(pixelSize) {}

  /// The asset path it was loaded from ("data/pic/picCommon/Frame.png").
  const std::string& path() const { return path_; }
  /// Width and height in pixels, which are design units for the game's pictures.
  Size size() const { return size_; }

  /// The backend's texture for this picture, or nullptr before the backend has made one.
  void* backendTexture() const { return backendTexture_.get(); }
  /// Attaches the backend's texture; the deleter runs when the picture is dropped.
  void setBackendTexture(std::shared_ptr<void> texture) const {
    backendTexture_ = std::move(texture);
  }

 private:
  std::string path_;
  Size size_;
  mutable std::shared_ptr<void> backendTexture_;
};

}  // namespace engine
