// The process-wide cache of pictures by asset path. Loading a path twice gives the same picture;
// purging drops the pictures no node holds any more. A picture's size is its file's, or the
// design size the data folder's picture-sizes.tsv gives for a reduced set (picture_sizes.h).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/render/picture_sizes.h"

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
  /// The design size of `assetPath` in a reduced set, read once per data folder.
  std::optional<Size> designSize(std::string_view assetPath);

  std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
  std::size_t loadCount_ = 0;
  PictureSizes designSizes_;
  std::optional<std::string> designSizesFolder_;  // the data folder they were read from
};

}  // namespace engine
