// A text drawn from one atlas picture: one row of equal cells holding the characters in ASCII
// order from a first character (the game's atlases hold the ten cells "0123456789"). Its size is
// the cell width times the number of characters by the cell height, recomputed when the text
// changes; the anchor stays, so an anchor x of 1 grows the text to the left. A character outside
// the atlas takes an empty cell.
//
// With wide glyphs (setWideGlyphs) the text is UTF-8: what the atlas lacks comes from the glyph
// pages (kana, kanji), scaled to the label's cell height, and a character neither holds is drawn
// as '?'. A maximum width squeezes a longer text to fit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/picture.h"
#include "engine/ui/glyph_pages.h"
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
  /// Shows `text`, one cell per byte (per character with wide glyphs), and resizes.
  void setString(std::string text);
  /// Draws what the atlas lacks from the glyph pages of the index at `indexPath` (see
  /// glyph_pages.h); the text is read as UTF-8 from now on.
  void setWideGlyphs(std::string_view indexPath);
  /// Squeezes the text to `width` design units when it would be wider; 0 lets it grow.
  void setMaxWidth(float width);
  const std::string& getString() const { return text_; }
  /// The atlas picture, or nullptr when it is missing.
  const Picture* getAtlas() const { return atlas_.get(); }

  /// The atlas cell of `character` in the picture's pixels, or nothing when the atlas lacks it.
  std::optional<Rect> cellOf(char character) const;

 protected:
  void draw(DrawList& list, const Transform& toWorld, float opacity) const override;

 private:
  void resize();
  /// The atlas cell of `code`, if the atlas holds it.
  std::optional<Rect> asciiCell(char32_t code) const;

  std::shared_ptr<const Picture> atlas_;
  std::shared_ptr<const GlyphPages> wide_;
  std::vector<std::shared_ptr<const Picture>> widePages_;  // those the text uses, by page
  std::vector<char32_t> codes_;                            // the text's characters, with wide
  float maxWidth_ = 0;
  float squeeze_ = 1;  // horizontal factor that fits the text into maxWidth_
  std::string text_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
  char firstChar_ = '0';
};

}  // namespace engine
