// A picture (texture) loaded from an asset path. Its pixel size is known as soon as it is
// loaded, also when running headless, because game rules read picture sizes; a rendering backend
// attaches its own texture lazily the first time it draws the picture. A picture holds one
// backend's texture at a time: the decoded pixels live there and nowhere else.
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

  /// The texture `backend` (any address that tells backends apart) attached to this picture, or
  /// nullptr when it has made none, or another backend's texture replaced it.
  void* backendTexture(const void* backend) const {
    return backend == backend_ ? backendTexture_.get() : nullptr;
  }
  /// Attaches `backend`'s texture in place of any other; the deleter runs when it is replaced or
  /// the picture is dropped.
  void setBackendTexture(const void* backend, std::shared_ptr<void> texture) const {
    backendTexture_ = std::move(texture);
    backend_ = backend;
  }

 private:
  std::string path_;
  Size size_;
  mutable std::shared_ptr<void> backendTexture_;
  mutable const void* backend_ = nullptr;
};

}  // namespace engine
