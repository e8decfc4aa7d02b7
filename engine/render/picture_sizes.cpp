/*
 * Parses the tab-separated size table one line at a time. A bad line costs only its own entry, and
 * when a path appears twice the later line wins.
 */
#include "engine/render/picture_sizes.h"

#include <charconv>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {

std::optional<float> positiveWhole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "12px"; empty or overflowing text sets the error.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

}  // namespace

PictureSizes readPictureSizes(std::string_view text) {
  PictureSizes sizes;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank lines are counted too, so the logged number matches the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t first = line.find('\t');
    // A missing first tab carries through as npos, so one test of the second covers both. A third
    // tab would end up in the height text and fail there.
    const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    std::optional<float> width;
    std::optional<float> height;
    if (second != std::string_view::npos && first > 0) {
      width = positiveWhole(line.substr(first + 1, second - first - 1));
      height = positiveWhole(line.substr(second + 1));
    }
    if (!width || !height) {
      log(LogLevel::Warning, "pictures",
          std::string(kPictureSizesFile) + " line " + std::to_string(lineNumber) +
              " is not PATH, WIDTH and HEIGHT; that picture keeps the size its file has");
      continue;
    }
    sizes.insert_or_assign(std::string(line.substr(0, first)), Size{*width, *height});
  }
  return sizes;
}

}  // namespace engine
