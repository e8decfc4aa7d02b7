/*
 * Turns a picture into one draw command. setTexture loads through the picture cache and hands the
 * result to setPicture, which resets the content size to match; draw then maps the whole picture
 * onto the current content size.
 */
#include "engine/scene/sprite.h"

#include "engine/render/draw_list.h"
#include "engine/render/picture_cache.h"

namespace engine {

Sprite::Sprite() {
  setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::create(std::string_view assetPath) {
  auto sprite = std::make_shared<Sprite>();
  sprite->setTexture(assetPath);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::create() {
  return std::make_shared<Sprite>();
}

void Sprite::setTexture(std::string_view assetPath) {
  setPicture(PictureCache::instance().load(assetPath));
}

void Sprite::setPicture(std::shared_ptr<const Picture> picture) {
  picture_ = std::move(picture);
  // Without a picture the size falls to 0 x 0, so no earlier size lingers.
  setContentSize(picture_ ? picture_->size() : Size{});
}

void Sprite::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  if (!picture_ || opacity <= 0) {
    return;
  }
  DrawCommand command;
  command.kind = DrawCommand::Kind::Picture;
  command.picture = picture_.get();
  command.source = Rect{0, 0, picture_->size().width, picture_->size().height};
  command.size = getContentSize();
  command.transform = toWorld;
  const Color3 tint = getColor();
  // Adding 0.5 rounds to nearest: opacity 0.5 gives 128, and 1 gives 255.
  command.color = {tint.r, tint.g, tint.b, static_cast<unsigned char>(opacity * 255.0f + 0.5f)};
  command.flipX = flipX_;
  command.flipY = flipY_;
  list.add(command);
}

}  // namespace engine
