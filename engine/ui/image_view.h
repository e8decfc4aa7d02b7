// A widget that shows one picture; its size is the picture's size (0 x 0 when it is missing).
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class ImageView : public Widget {
 public:
  ImageView();
  /// An image of the picture at `assetPath`; a missing picture gives an empty image and a
  /// diagnostic.
  static std::shared_ptr<ImageView> create(std::string_view assetPath);
  static std::shared_ptr<ImageView> create();

  /// Shows another picture and takes its size.
  void loadTexture(std::string_view assetPath);
  /// The picture shown, or nullptr when it is missing.
  const Picture* getPicture() const { return picture_.get(); }

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  std::shared_ptr<const Picture> picture_;
};

}  // namespace engine
