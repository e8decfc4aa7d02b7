/*
 * Draws a background stretched to the content size with an optional mark above it, and flips its
 * state when a touch is released on it.
 */
#include "engine/ui/check_box.h"

#include "engine/ui/picture_command.h"

namespace engine {

CheckBox::CheckBox() {
  setTouchEnabled(true);
}

std::shared_ptr<CheckBox> CheckBox::create(std::string_view background, std::string_view mark) {
  auto box = std::make_shared<CheckBox>();
  box->loadTextures(background, mark);
  return box;
}

void CheckBox::loadTextures(std::string_view background, std::string_view mark) {
  background_ = loadWidgetPicture(background);
  mark_ = loadWidgetPicture(mark);
  setContentSize(background_ ? background_->size() : Size{});
}

void CheckBox::onReleased(const Touch&) {
  // The state flips before the callback runs, so isSelected() called from inside it agrees with
  // the argument.
  selected_ = !selected_;
  if (onToggle_) {
    // Calling a copy keeps the function object alive even if the handler installs another
    // listener, which would otherwise destroy it in mid-call.
    const SelectionCallback callback = onToggle_;
    callback(this, selected_);
  }
}

void CheckBox::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  const Size size = getContentSize();
  if (background_) {
    addPicture(list, *background_, wholePicture(*background_), Rect{0, 0, size.width, size.height},
               toWorld, getColor(), opacity);
  }
  if (selected_ && mark_) {
    addPictureCentred(list, *mark_, size, toWorld, getColor(), opacity);
  }
}

}  // namespace engine
