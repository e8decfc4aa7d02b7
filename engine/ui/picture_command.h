// How widgets load their pictures and put them into a draw list: a part of the picture
// (`source`, in its pixels from the top-left corner) drawn over a rectangle of the widget's
// local space.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture.h"
#include "engine/render/picture_cache.h"

namespace engine {

/// The picture at `assetPath` from the cache; an empty path means no picture (and no diagnostic:
/// whoever left it empty has said so already).
inline std::shared_ptr<const Picture> loadWidgetPicture(std::string_view assetPath) {
  return assetPath.empty() ? nullptr : PictureCache::instance().load(assetPath);
}

/// The whole of `picture` as a source rectangle.
inline Rect wholePicture(const Picture& picture) {
  return {0, 0, picture.size().width, picture.size().height};
}

/// Adds a Picture command; `opacity` is the displayed opacity 0-1, `tint` the widget's colour.
inline void addPicture(DrawList& list, const Picture& picture, const Rect& source,
                       const Rect& localArea, const Transform& toWorld, Color3 tint,
                       float opacity) {
  if (opacity <= 0 || localArea.size.width <= 0 || localArea.size.height <= 0) {
    return;
  }
  DrawCommand command;
  command.kind = DrawCommand::Kind::Picture;
  command.picture = &picture;
  command.source = source;
  command.size = localArea.size;
  Transform offset;
  offset.tx = localArea.origin.x;
  offset.ty = localArea.origin.y;
  command.transform = toWorld * offset;
  command.color = {tint.r, tint.g, tint.b, static_cast<unsigned char>(opacity * 255.0f + 0.5f)};
  list.add(command);
}

/// Adds the whole of `picture` centred on a widget of size `widgetSize`.
inline void addPictureCentred(DrawList& list, const Picture& picture, Size widgetSize,
                              const Transform& toWorld, Color3 tint, float opacity) {
  const Size size = picture.size();
  const Rect area{(widgetSize.width - size.width) / 2, (widgetSize.height - size.height) / 2,
                  size.width, size.height};
  addPicture(list, picture, wholePicture(picture), area, toWorld, tint, opacity);
}

}  // namespace engine
