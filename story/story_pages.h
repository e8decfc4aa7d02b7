// The pages of the four chapters: each page is a full-screen picture or a layout whose panels
// ("koma") a timed scene animates. Chapter 3 opens on the picture that ends chapter 2.
#pragma once

#include <array>
#include <string>

namespace pawsprint::story {

/// Most pages a chapter has; page p lies at tag and z-order p + 2.
inline constexpr int kMaxPages = 8;
inline constexpr int kChapterCount = 4;

enum class PageKind { None, Picture, Layout };

/// One page: its kind and the two numbers of its file ("01_02").
struct PageEntry {
  PageKind kind = PageKind::None;
  int fileChapter = 0;
  int fileNumber = 0;
  constexpr bool exists() const { return kind != PageKind::None; }
};

constexpr PageEntry picture(int fileChapter, int fileNumber) {
  return {PageKind::Picture, fileChapter, fileNumber};
}
constexpr PageEntry layout(int fileChapter, int fileNumber) {
  return {PageKind::Layout, fileChapter, fileNumber};
}

// clang-format off
inline constexpr std::array<std::array<PageEntry, kMaxPages>, kChapterCount> kPageTable = {{
    {layout(1, 1), picture(1, 2), picture(1, 3), picture(1, 4), picture(1, 5), layout(1, 6)},
    {layout(2, 1), picture(2, 2), layout(2, 3), layout(2, 4), layout(2, 5), layout(2, 6),
     picture(2, 7)},
    {picture(2, 7), picture(3, 1), layout(3, 3), layout(3, 4), layout(3, 5)},
    {picture(4, 1), picture(4, 2), layout(4, 3), picture(4, 4), picture(4, 5), layout(4, 6),
     layout(4, 7), picture(4, 8)},
}};
// clang-format on

/// Page `page` (1-8) of chapter `chapter` (1-4); an entry of kind None outside the table.
constexpr PageEntry pageEntry(int chapter, int page) {
  if (chapter < 1 || chapter > kChapterCount || page < 1 || page > kMaxPages) {
    return {};
  }
  return kPageTable[static_cast<std::size_t>(chapter - 1)][static_cast<std::size_t>(page - 1)];
}

/// How many pages chapter `chapter` has; 0 for a chapter outside 1-4.
constexpr int pageCount(int chapter) {
  int count = 0;
  while (count < kMaxPages && pageEntry(chapter, count + 1).exists()) {
    ++count;
  }
  return count;
}

/// The file of a page: "data/pic/picUIStory/story01_02.png" or "data/pic/UIStory01_01.json".
std::string pageFile(const PageEntry& entry);

/// The full-screen picture of a page: a picture page's own file, a layout page's backdrop
/// (the same numbers: "data/pic/picUIStory/story01_01.png" under "UIStory01_01.json").
std::string pagePicture(const PageEntry& entry);

}  // namespace pawsprint::story
