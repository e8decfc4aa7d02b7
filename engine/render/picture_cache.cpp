/*
 * Keeps one shared picture per asset path and settles its size when it is first loaded. A load
 * looks in the map, then reads the file's header, then lets the design-size table override the
 * result. The table is itself cached, tied to the data folder it came from.
 */
#include "engine/render/picture_cache.h"

#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/render/image_size.h"

namespace engine {

PictureCache& PictureCache::instance() {
  static PictureCache cache;
  return cache;
}

std::shared_ptr<const Picture> PictureCache::load(std::string_view assetPath) {
  if (auto cached = find(assetPath)) {
    return cached;
  }
  const auto bytes = readAssetFile(assetPath);
  if (!bytes) {
    Diagnostics::instance().reportMissingFile(assetPath, "no such picture file");
    return nullptr;
  }
  // The file must have a readable header even when the table supplies the size. Failures are not
  // cached, so the next load of that path reads the file and reports again.
  const auto size = readImageSize(*bytes);
  if (!size) {
    Diagnostics::instance().reportMissingFile(assetPath, "not a PNG or JPEG picture");
    return nullptr;
  }
  ++loadCount_;
  auto picture = std::make_shared<const Picture>(std::string(assetPath),
                                                 designSize(assetPath).value_or(*size));
  pictures_.emplace(std::string(assetPath), picture);
  return picture;
}

std::shared_ptr<const Picture> PictureCache::find(std::string_view assetPath) const {
  const auto entry = pictures_.find(assetPath);
  return entry == pictures_.end() ? nullptr : entry->second;
}

std::size_t PictureCache::purgeUnused() {
  // A count of one means the map's own reference is the last.
  return std::erase_if(pictures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void PictureCache::remove(std::string_view assetPath) {
  if (const auto entry = pictures_.find(assetPath); entry != pictures_.end()) {
    pictures_.erase(entry);
  }
}

void PictureCache::clear() {
  pictures_.clear();
  loadCount_ = 0;
  designSizes_.clear();
  designSizesFolder_.reset();
}

std::optional<Size> PictureCache::designSize(std::string_view assetPath) {
  // An empty folder differs from any path, so the first call, or the first after clear(), reads
  // the table. A missing table is remembered too, as an empty one.
  if (designSizesFolder_ != dataDirectory()) {
    // A full set has no table: its files' sizes are the design sizes.
    const auto table = readAssetFile(kPictureSizesFile);
    designSizes_ = table ? readPictureSizes(*table) : PictureSizes{};
    designSizesFolder_ = dataDirectory();
  }
  constexpr std::string_view prefix = "data/";
  // Table keys are relative to the data folder: "data/pic/a.png" is looked up as "pic/a.png".
  if (assetPath.starts_with(prefix)) {
    assetPath.remove_prefix(prefix.size());
  }
  const auto entry = designSizes_.find(assetPath);
  return entry == designSizes_.end() ? std::nullopt : std::optional<Size>(entry->second);
}

}  // namespace engine
