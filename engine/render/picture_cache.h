// The process-wide cache of pictures by asset path. Loading a path twice gives the same picture;
// purging drops the pictures no node holds any more.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/picture.h"

namespace engine {

class PictureCache {
 public:
  static PictureCache& instance();

  /// The picture of `assetPath`, loaded on first use. A missing or unreadable file is reported
  /// to Diagnostics and gives nullptr (the node then shows nothing and has size 0 x 0).
  std::shared_ptr<const Picture> load(std::string_view assetPath);

  /// The cached picture of `assetPath`, without loading it.
  std::shared_ptr<const Picture> find(std::string_view assetPath) const;

  /// Drops every picture that nothing but the cache holds; returns how many were dropped.
  std::size_t purgeUnused();

  /// Drops one picture from the cache (holders keep their copy).
  void remove(std::string_view assetPath);

  /// Drops everything (tests, shutdown).
  void clear();

  std::size_t size() const { return pictures_.size(); }
  /// How many times a file was read from disk since the start (or the last clear).
  std::size_t loadCount() const { return loadCount_; }

 private:
  std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
  std::size_t loadCount_ = 0;
};

}  // namespace engine
