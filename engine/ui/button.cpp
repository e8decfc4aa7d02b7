/*
 * Loads the button's pictures once and picks among them at every draw from the enabled and
 * highlighted state, so a state change needs no notification.
 */
#include "engine/ui/button.h"

#include "engine/ui/picture_command.h"

namespace engine {

Button::Button() {
  setTouchEnabled(true);
}

std::shared_ptr<Button> Button::create(std::string_view normal, std::string_view pressed,
                                       std::string_view disabled) {
  auto button = std::make_shared<Button>();
  button->loadTextures(normal, pressed, disabled);
  return button;
}

void Button::loadTextures(std::string_view normal, std::string_view pressed,
                          std::string_view disabled) {
  normal_ = loadWidgetPicture(normal);
  // Falling back shares the normal picture's pointer rather than loading it again. The test is on
  // the path alone: a given path that yields no picture stays null, and the button draws nothing
  // in that state.
  pressed_ = pressed.empty() ? normal_ : loadWidgetPicture(pressed);
  disabled_ = disabled.empty() ? normal_ : loadWidgetPicture(disabled);
  setContentSize(normal_ ? normal_->size() : Size{});
}

const Picture* Button::currentPicture() const {
  if (!isEnabled()) {
    return disabled_.get();
  }
  return isHighlighted() ? pressed_.get() : normal_.get();
}

void Button::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  if (const Picture* picture = currentPicture()) {
    addPictureCentred(list, *picture, getContentSize(), toWorld, getColor(), opacity);
  }
}

}  // namespace engine
