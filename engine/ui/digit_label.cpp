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

void DigitLabel::resize() {
  setContentSize({static_cast<float>(cellWidth_) * static_cast<float>(text_.size()),
                  static_cast<float>(cellHeight_)});
}

std::optional<Rect> DigitLabel::cellOf(char character) const {
  if (!atlas_ || cellWidth_ <= 0 || cellHeight_ <= 0 ||
      static_cast<float>(cellHeight_) > atlas_->size().height) {
    return std::nullopt;
  }
  // Bytes compare as unsigned so that characters above 127 never wrap into the atlas.
  const int index = static_cast<unsigned char>(character) - static_cast<unsigned char>(firstChar_);
  const auto width = static_cast<float>(cellWidth_);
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
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (const auto cell = cellOf(text_[i])) {
      const Rect area{static_cast<float>(i) * static_cast<float>(cellWidth_), 0,
                      static_cast<float>(cellWidth_), static_cast<float>(cellHeight_)};
      addPicture(list, *atlas_, *cell, area, toWorld, getColor(), opacity);
    }
  }
}

}  // namespace engine
