// A checkbox: a background picture and a mark drawn centred on it while selected. On a release
// inside, the touch callback hears Ended first; then the box toggles itself and calls its
// selection callback. So an Ended handler that clears a box (exclusive choices) leaves the touched
// box selected. Its size is the background picture's.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class CheckBox : public Widget {
 public:
  /// Called after a touch toggled the box, with the new state.
  using SelectionCallback = std::function<void(CheckBox* sender, bool selected)>;

  CheckBox();
  /// A touch-enabled, unselected checkbox.
  static std::shared_ptr<CheckBox> create(std::string_view background, std::string_view mark);

  /// Loads both pictures and takes the background's size.
  void loadTextures(std::string_view background, std::string_view mark);

  /// Sets the state without calling the selection callback.
  void setSelected(bool selected) { selected_ = selected; }
  /// Whether the mark shows.
  bool isSelected() const { return selected_; }

  /// Sets the selection callback (replacing an earlier one).
  void addSelectionListener(SelectionCallback callback) { onToggle_ = std::move(callback); }

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;
  void onReleased(const Touch& touch) override;

 private:
  std::shared_ptr<const Picture> background_;
  std::shared_ptr<const Picture> mark_;
  SelectionCallback onToggle_;
  bool selected_ = false;
};

}  // namespace engine
