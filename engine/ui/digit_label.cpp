/*
 * Lays out and draws a row of characters cut from an atlas, with glyph pages as a second source.
 * Every setter that affects the layout ends in resize(), which caches the decoded characters, the
 * pages they need and the squeeze factor. Drawing relies on those cached values and changes
 * nothing.
 */
#include "engine/ui/digit_label.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/picture_command.h"

namespace engine {

DigitLabel::DigitLabel() = default;

std::shared_ptr<DigitLabel> DigitLabel::create(std::string_view text, std::string_view atlasPath,
                                               int cellWidth, int cellHeight, char firstChar) {
  auto label = std::make_shared<DigitLabel>();
  label->setAtlas(atlasPath, cellWidth, cellHeight, firstChar);
  label->setString(std::string(text));
  return label;
}

void DigitLabel::setAtlas(std::string_view atlasPath, int cellWidth, int cellHeight,
                          char firstChar) {
  atlas_ = loadWidgetPicture(atlasPath);
  cellWidth_ = std::max(cellWidth, 0);
  cellHeight_ = std::max(cellHeight, 0);
  firstChar_ = firstChar;
  resize();
}

void DigitLabel::setString(std::string text) {
  text_ = std::move(text);
  resize();
}

void DigitLabel::setWideGlyphs(std::string_view indexPath) {
  wide_ = GlyphPages::load(indexPath);
  resize();
}

void DigitLabel::setMaxWidth(float width) {
  maxWidth_ = std::max(width, 0.0f);
  resize();
}

void DigitLabel::resize() {
  float width = static_cast<float>(cellWidth_) * static_cast<float>(text_.size());
  if (wide_) {
    codes_ = decodeUtf8(text_);
    // Starting from an empty slot per page drops the pages that only the previous text needed; the
    // loop below loads each page at its first use.
    widePages_.assign(wide_->pageCount(), nullptr);
    // Glyphs keep their proportions at the label's height: a 32 x 40 page cell in a label 20 high
    // becomes 32 * 20 / 40 = 16 wide. The lower bound of 1 prevents a division by zero.
    const float wideWidth =
        wide_->cellWidth() * static_cast<float>(cellHeight_) / std::max(wide_->cellHeight(), 1.0f);
    width = 0;
    for (const char32_t code : codes_) {
      // The atlas takes precedence over the pages, and draw() asks in the same order.
      const auto glyph = asciiCell(code) ? std::nullopt : wide_->find(code);
      if (glyph && !widePages_[glyph->page]) {
        widePages_[glyph->page] = loadWidgetPicture(wide_->pagePath(glyph->page));
      }
      width += glyph ? wideWidth : static_cast<float>(cellWidth_);
    }
  }
  // With a maximum of 100, a text 160 wide gets 100 / 160 = 0.625 and ends exactly 100 wide.
  // Shorter texts keep 1 and are never stretched.
  squeeze_ = maxWidth_ > 0 && width > maxWidth_ ? maxWidth_ / width : 1;
  setContentSize({width * squeeze_, static_cast<float>(cellHeight_)});
}

std::optional<Rect> DigitLabel::asciiCell(char32_t code) const {
  // Codes from 0x80 up would lose bits in the cast to char and could land on an unrelated cell.
  if (code >= 0x80) {
    return std::nullopt;
  }
  return cellOf(static_cast<char>(code));
}

std::optional<Rect> DigitLabel::cellOf(char character) const {
  if (!atlas_ || cellWidth_ <= 0 || cellHeight_ <= 0 ||
      static_cast<float>(cellHeight_) > atlas_->size().height) {
    return std::nullopt;
  }
  // Bytes compare as unsigned so that characters above 127 never wrap into the atlas.
  const int index = static_cast<unsigned char>(character) - static_cast<unsigned char>(firstChar_);
  const auto width = static_cast<float>(cellWidth_);
  // Only whole cells count: an atlas 105 wide with cells of 10 has 10 of them. With a first
  // character of '0', '7' is index 7 at x = 70, while ':' is index 10 and has no cell.
  const float cells = std::floor(atlas_->size().width / width);
  if (index < 0 || static_cast<float>(index) >= cells) {
    return std::nullopt;
  }
  return Rect{static_cast<float>(index) * width, 0, width, static_cast<float>(cellHeight_)};
}

void DigitLabel::draw(DrawList& list, const Transform& toWorld, float opacity) const {
  if (!atlas_) {
    return;
  }
  const auto cellWidth = static_cast<float>(cellWidth_);
  const auto cellHeight = static_cast<float>(cellHeight_);
  if (!wide_) {
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (const auto cell = cellOf(text_[i])) {
        // The position comes from the byte's index, so a character without a cell still leaves its
        // gap.
        const Rect area{static_cast<float>(i) * cellWidth * squeeze_, 0, cellWidth * squeeze_,
                        cellHeight};
        addPicture(list, *atlas_, *cell, area, toWorld, getColor(), opacity);
      }
    }
    return;
  }
  const float wideWidth =
      wide_->cellWidth() * cellHeight / std::max(wide_->cellHeight(), 1.0f) * squeeze_;
  float x = 0;
  for (const char32_t code : codes_) {
    if (const auto cell = asciiCell(code)) {
      addPicture(list, *atlas_, *cell, {x, 0, cellWidth * squeeze_, cellHeight}, toWorld,
                 getColor(), opacity);
      x += cellWidth * squeeze_;
    } else if (const auto glyph = wide_->find(code); glyph && widePages_[glyph->page]) {
      addPicture(list, *widePages_[glyph->page], glyph->cell, {x, 0, wideWidth, cellHeight},
                 toWorld, getColor(), opacity);
      x += wideWidth;
    } else {
      // A question mark missing from the atlas too leaves a blank, but x still advances by one
      // cell.
      if (const auto unknown = cellOf('?')) {
        addPicture(list, *atlas_, *unknown, {x, 0, cellWidth * squeeze_, cellHeight}, toWorld,
                   getColor(), opacity);
      }
      x += cellWidth * squeeze_;
    }
  }
}

}  // namespace engine
