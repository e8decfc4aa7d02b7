/*
 * Builds the resource path of a story page from its kind and two file numbers; the layout and
 * picture paths share one number part.
 */
#include "story/story_pages.h"

namespace pawsprint::story {
namespace {

// Pads to two digits: 6 gives "06", 12 stays "12".
std::string twoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string numbers(const PageEntry& entry) {
  return twoDigits(entry.fileChapter) + "_" + twoDigits(entry.fileNumber);
}

}  // namespace

std::string pageFile(const PageEntry& entry) {
  switch (entry.kind) {
    case PageKind::Picture:
      return pagePicture(entry);
    case PageKind::Layout:
      return "data/pic/UIStory" + numbers(entry) + ".json";
    case PageKind::None:
      break;
  }
  return {};
}

std::string pagePicture(const PageEntry& entry) {
  // Without this test a None entry would name "story00_00.png".
  if (!entry.exists()) {
    return {};
  }
  return "data/pic/picUIStory/story" + numbers(entry) + ".png";
}

}  // namespace pawsprint::story
