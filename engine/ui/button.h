// A button: normal, pressed and disabled pictures. It shows pressed while a touch that began on
// it is held inside; its touch callback hears Ended only when the touch is released inside, and
// Cancelled as soon as the touch moves out (it shows normal again). Disabled, it shows the
// disabled picture and takes no touch. Its size is the normal picture's; the others are drawn
// centred on it.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class Button : public Widget {
 public:
  Button();
  /// A touch-enabled button; an empty `pressed` or `disabled` path means the normal picture.
  static std::shared_ptr<Button> create(std::string_view normal, std::string_view pressed = {},
                                        std::string_view disabled = {});

  /// Loads the three pictures (an empty path: the normal picture) and takes the normal size.
  void loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled);

  /// The picture drawn now: disabled, pressed or normal (nullptr when that one is missing).
  const Picture* currentPicture() const;

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  std::shared_ptr<const Picture> normal_;
  std::shared_ptr<const Picture> pressed_;
  std::shared_ptr<const Picture> disabled_;
};

}  // namespace engine
