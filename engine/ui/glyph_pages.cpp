/*
 * Turns UTF-8 text into code points and maps each code point to a cell in a page picture. The
 * index text is parsed into ascending runs that carry the cell number of their first character, so
 * a lookup is a binary search followed by arithmetic. Loaded indexes stay in one map behind a
 * mutex and are shared as pointers to const.
 */
#include "engine/ui/glyph_pages.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Succeeds only when the whole text is consumed: "12px" stops before the end and fails, though 12
// has been written to `value` by then. In base 16 a "0x" prefix fails too, since from_chars does
// not accept it.
template <typename Number>
bool readNumber(std::string_view text, Number& value, int base = 10) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  return !text.empty() && error == std::errc{} && stop == end;
}

// The views point into `line`, so they hold only while its text stays unchanged.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> found;
  while (!line.empty()) {
    // Without a further space, find gives npos, and the clamp makes the rest of the line the last
    // field. Repeated spaces give an empty piece, which is dropped.
    const std::size_t space = std::min(line.find(' '), line.size());
    if (space > 0) {
      found.push_back(line.substr(0, space));
    }
    line.remove_prefix(std::min(space + 1, line.size()));
  }
  return found;
}

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view utf8) {
  std::vector<char32_t> codes;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    // Keeps the payload bits of the lead byte; each later byte adds six. E3 81 82 starts as 3,
    // becomes 0xC1 and ends as 0x3042.
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1Fu
                    : length == 3 ? lead & 0x0Fu
                                  : lead & 0x07u;
    bool valid = length > 0 && at + static_cast<std::size_t>(length) <= utf8.size();
    for (int next = 1; valid && next < length; ++next) {
      const auto byte = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(next)]);
      valid = (byte & 0xC0) == 0x80;
      code = (code << 6) | (byte & 0x3Fu);
    }
    // The smallest code that needs each length, which catches overlong forms: C0 AF decodes to
    // 0x2F, below the 0x80 required of two bytes.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid =
        valid && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    codes.push_back(valid ? code : kReplacement);
    // A bad sequence advances by one byte only, so a valid character right after it is still
    // found.
    at += valid ? static_cast<std::size_t>(length) : 1;
  }
  return codes;
}

GlyphPages GlyphPages::parse(std::string_view content, std::string_view path) {
  GlyphPages pages;
  std::size_t cells = 0;
  int lineNumber = 0;
  std::istringstream lines{std::string(content)};
  std::string line;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const auto parts = fields(line);
    bool read = false;
    if (parts.size() == 5 && parts[0] == "cell") {
      read = readNumber(parts[1], pages.cellWidth_) && readNumber(parts[2], pages.cellHeight_) &&
             readNumber(parts[3], pages.columns_) && readNumber(parts[4], pages.rows_) &&
             pages.cellWidth_ > 0 && pages.cellHeight_ > 0 && pages.columns_ > 0 && pages.rows_ > 0;
    } else if (parts.size() == 2 && parts[0] == "page") {
      pages.pages_.emplace_back(parts[1]);
      read = true;
    } else if (parts.size() == 3 && parts[0] == "range") {
      std::uint32_t first = 0;
      std::uint32_t last = 0;
      // Ascending runs only: the search relies on their order.
      read = readNumber(parts[1], first, 16) && readNumber(parts[2], last, 16) && first <= last &&
             last <= 0x10FFFF && (pages.runs_.empty() || first > pages.runs_.back().last);
      if (read) {
        // `cells` counts across all runs: after 3041 to 3096, which is 86 characters, the next run
        // starts at cell 86.
        pages.runs_.push_back({first, last, cells});
        cells += last - first + 1;
      }
    }
    if (!read) {
      log(LogLevel::Warning, "glyphs",
          std::string(path) + " line " + std::to_string(lineNumber) +
              " is not understood; skipped");
    }
  }
  return pages;
}

std::shared_ptr<const GlyphPages> GlyphPages::load(std::string_view path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const GlyphPages>, std::less<>> loaded;
  const std::string resolved = resolveAssetPath(path);
  // Held through reading and parsing, so two threads asking for the same index cannot both load
  // it.
  const std::lock_guard lock(mutex);
  if (const auto found = loaded.find(resolved); found != loaded.end()) {
    return found->second;
  }
  std::shared_ptr<const GlyphPages> pages;
  if (const auto content = readAssetFile(path)) {
    pages = std::make_shared<const GlyphPages>(parse(*content, path));
  } else {
    log(LogLevel::Warning, "glyphs",
        "cannot read " + std::string(path) + "; wide characters show as '?'");
  }
  // A failed load is stored as nullptr too, so it is logged once and not tried again.
  loaded.emplace(resolved, pages);
  return pages;
}

std::optional<GlyphPages::Glyph> GlyphPages::find(char32_t code) const {
  // Finds the first run that starts beyond `code`; the one before it is the only run that can hold
  // the code.
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), code,
                       [](char32_t wanted, const Run& run) { return wanted < run.first; });
  if (after == runs_.begin() || columns_ <= 0 || rows_ <= 0) {
    return std::nullopt;
  }
  const Run& run = *(after - 1);
  if (code > run.last) {
    return std::nullopt;
  }
  const std::size_t cell = run.firstCell + (code - run.first);
  // With 16 columns and 16 rows, cell 300 is on page 1 at place 44: column 12, row 2.
  const auto perPage = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  const std::size_t page = cell / perPage;
  // The ranges may name more characters than the listed pages have cells for.
  if (page >= pages_.size()) {
    return std::nullopt;
  }
  const std::size_t inPage = cell % perPage;
  const auto columns = static_cast<std::size_t>(columns_);
  return Glyph{page,
               {static_cast<float>(inPage % columns) * cellWidth(),
                static_cast<float>(inPage / columns) * cellHeight(), cellWidth(), cellHeight()}};
}

}  // namespace engine
