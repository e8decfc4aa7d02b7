// A text drawn from one atlas picture: one row of equal cells holding the characters in ASCII
// order from a first character (the game's atlases hold the ten cells "0123456789"). Its size is
// the cell width times the number of characters by the cell height, recomputed when the text
// changes; the anchor stays, so an anchor x of 1 grows the text to the left. A character outside
// the atlas takes an empty cell.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/ui/widget.h"

namespace engine {

class DigitLabel : public Widget {
 public:
  DigitLabel();
  /// A label of `text` in cells of `cellWidth` x `cellHeight` pixels of the atlas picture.
  static std::shared_ptr<DigitLabel> create(std::string_view text, std::string_view atlasPath,
                                            int cellWidth, int cellHeight, char firstChar = '0');

  /// Takes another atlas and cell size (negative sizes count as 0) and resizes.
  void setAtlas(std::string_view atlasPath, int cellWidth, int cellHeight, char firstChar = '0');
  /// Shows `text`, one cell per byte, and resizes.
  void setString(std::string text);
  const std::string& getString() const { return text_; }
  /// The atlas picture, or nullptr when it is missing.
  const Picture* getAtlas() const { return atlas_.get(); }

  /// The atlas cell of `character` in the picture's pixels, or nothing when the atlas lacks it.
  std::optional<Rect> cellOf(char character) const;

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  void resize();

  std::shared_ptr<const Picture> atlas_;
  std::string text_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  char firstChar_ = '0';
};

}  // namespace engine
