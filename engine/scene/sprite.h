// A node that shows a picture. Its content size is the picture's pixel size, also headless.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/scene/node.h"

namespace engine {

class Sprite : public Node {
 public:
  Sprite();
  /// A sprite of the picture at `assetPath`, anchored at its centre. A missing picture gives an
  /// empty sprite of size 0 x 0 (and a diagnostic), never nullptr.
  static std::shared_ptr<Sprite> create(std::string_view assetPath);
  static std::shared_ptr<Sprite> create();

  /// Shows another picture and takes its size.
  void setTexture(std::string_view assetPath);
  void setPicture(std::shared_ptr<const Picture> picture);
  const Picture* getPicture() const { return picture_.get(); }

  void setFlippedX(bool flipped) { flipX_ = flipped; }
  bool isFlippedX() const { return flipX_; }
  void setFlippedY(bool flipped) { flipY_ = flipped; }
  bool isFlippedY() const { return flipY_; }

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  std::shared_ptr<const Picture> picture_;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
