/*
 * Maps a decoded request path to a regular file under one folder and names its content type. The
 * constructor stores the folder's canonical form once; resolve() checks the path segment by
 * segment as text, then canonicalises the joined path and compares it with that root. A folder
 * that cannot be resolved leaves the root empty, and resolve() then answers nothing.
 */
#include "ranking/service/static_files.h"

#include <array>
#include <utility>

namespace ranking {

StaticFiles::StaticFiles(const std::string& folder) {
  std::error_code error;
  const auto canonical = std::filesystem::canonical(folder, error);
  if (!error && std::filesystem::is_directory(canonical, error)) {
    root_ = canonical;
  }
}

std::optional<std::filesystem::path> StaticFiles::resolve(std::string_view path) const {
  // The view is given its length of 2 because a plain literal would stop at the NUL and search for
  // the backslash alone.
  if (!valid() || path.empty() || path.front() != '/' ||
      path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string relative(path.substr(1));
  if (relative.empty() || relative.back() == '/') {
    relative += "index.html";
  }
  std::filesystem::path joined = root_;
  std::size_t start = 0;
  while (start <= relative.size()) {
    // For "a/b.js" the segments are "a" and "b.js": the second find returns npos, min turns it
    // into the length 6, and start becomes 7, which ends the loop.
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    const std::string_view segment = std::string_view(relative).substr(start, slash - start);
    // Empty segments ("a//b"), "." and "..", and hidden names are never served.
    if (segment.empty() || segment.front() == '.') {
      return std::nullopt;
    }
    joined /= segment;
    start = slash + 1;
  }
  std::error_code error;
  const auto canonical = std::filesystem::canonical(joined, error);
  if (error || !std::filesystem::is_regular_file(canonical, error)) {
    return std::nullopt;
  }
  // A link inside the folder may point anywhere: what it reaches must still be inside.
  const auto [rootEnd, fileAt] =
      std::mismatch(root_.begin(), root_.end(), canonical.begin(), canonical.end());
  // The comparison goes by path component, not by character, so a root of /srv/web does not accept
  // /srv/web2/page.html.
  if (rootEnd != root_.end()) {
    return std::nullopt;
  }
  return canonical;
}

std::string_view StaticFiles::contentType(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".txt", "text/plain; charset=utf-8"},
      {".plist", "application/xml"},
      {".data", "application/octet-stream"},
  }};
  const std::string extension = file.extension().string();
  // The match is exact and case-sensitive: ".PNG" finds no entry and gets the fallback below.
  for (const auto& [suffix, type] : kTypes) {
    if (extension == suffix) {
      return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace ranking
