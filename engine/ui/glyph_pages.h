// Wide characters for text labels (kana, full-width letters, common kanji): pages of equal cells
// and an index file naming the cell size, the pages and the characters in cell order. A label
// draws what its ASCII atlas lacks from here; what neither holds is drawn as '?'.
//
// Index: "cell WIDTH HEIGHT COLUMNS ROWS", then "page PATH" lines, then "range FIRST LAST" lines
// of ascending hexadecimal code point runs; '#' starts a comment.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

/// The code points of `utf8`; every byte of a broken, overlong or surrogate sequence is U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

class GlyphPages {
 public:
  struct Glyph {
    std::size_t page = 0;
    Rect cell;  // in the page picture's pixels, from its top-left corner
  };

  /// The pages of the index text `content` (from `path`, named in problems); bad lines are
  /// logged and skipped.
  static GlyphPages parse(std::string_view content, std::string_view path);
  /// The index at asset path `path`, read once and kept; nullptr (logged) when unreadable.
  static std::shared_ptr<const GlyphPages> load(std::string_view path);

  /// Where `code` is drawn, or nothing when no page holds it.
  std::optional<Glyph> find(char32_t code) const;
  const std::string& pagePath(std::size_t page) const { return pages_.at(page); }
  std::size_t pageCount() const { return pages_.size(); }
  float cellWidth() const { return static_cast<float>(cellWidth_); }
  float cellHeight() const { return static_cast<float>(cellHeight_); }

 private:
  struct Run {
    char32_t first;
    char32_t last;
    std::size_t firstCell;  // the cell index of `first`
  };

  int cellWidth_ = 0;
  int cellHeight_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::string> pages_;
  std::vector<Run> runs_;
};

}  // namespace engine
