/*
 * Loads one picture through the helpers shared by widgets and draws the whole of it over the
 * widget's current rectangle.
 */
#include "engine/ui/image_view.h"

#include "engine/ui/picture_command.h"

namespace engine {

ImageView::ImageView() = default;

std::shared_ptr<ImageView> ImageView::create(std::string_view assetPath) {
  auto image = std::make_shared<ImageView>();
  image->loadTexture(assetPath);
  return image;
}

std::shared_ptr<ImageView> ImageView::create() {
  return std::make_shared<ImageView>();
}

void ImageView::loadTexture(std::string_view assetPath) {
  picture_ = loadWidgetPicture(assetPath);
  setContentSize(picture_ ? picture_->size() : Size{});
}

void ImageView::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  // The target is the content size, not the picture's, so a size set after loading stretches the
  // picture instead of cropping it.
  if (picture_) {
    addPicture(list, *picture_, wholePicture(*picture_),
               Rect{0, 0, getContentSize().width, getContentSize().height}, toWorld, getColor(),
               opacity);
  }
}

}  // namespace engine
