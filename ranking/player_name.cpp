/*
 * Checks display names by decoding them one UTF-8 character at a time and comparing each with a
 * table of allowed ranges. nameProblem() returns the first reason it meets, or nothing for a good
 * name.
 */
#include "ranking/player_name.h"

#include <cstdint>

namespace ranking {
namespace {

// One UTF-8 sequence from `text` at `at`; nothing for a broken, overlong or surrogate sequence.
std::optional<char32_t> decode(std::string_view text, std::size_t& at) {
  // Plain char may be signed, which would turn bytes from 0x80 up into negative numbers and upset
  // the comparisons.
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byte(at);
  int length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // Checked before the loop below, which would otherwise read past the end of a name cut off in
  // mid-character.
  if (at + static_cast<std::size_t>(length) > text.size()) {
    return std::nullopt;
  }
  for (int index = 1; index < length; ++index) {
    const unsigned char next = byte(at + static_cast<std::size_t>(index));
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    // Each following byte adds six bits: E3 81 82 starts at 3, becomes 0xC1, then 0x3042.
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by sequence length, the smallest code that needs that many bytes. C0 AF decodes to
  // 0x2F, below the 0x80 for two bytes, and is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(length);
  return code;
}

struct Range {
  char32_t first;
  char32_t last;
};

// Both ends are included, so '-' to '.' covers just those two neighbours. Anything outside the
// table is refused, control characters and line breaks among them, which keeps a name on one line.
constexpr Range kAllowed[] = {
    {U'0', U'9'},     {U'A', U'Z'},     {U'a', U'z'},     {U'-', U'.'},
    {U'_', U'_'},     {U' ', U' '},     {0x3041, 0x3096},  // hiragana
    {0x309D, 0x309F},                                      // hiragana marks
    {0x30A1, 0x30FA},                                      // katakana
    {0x30FC, 0x30FF},                                      // prolonged sound mark, marks
    {0x4E00, 0x9FFF},                                      // common kanji
    {0xFF10, 0xFF19}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},  // full-width digits and letters
};

bool allowed(char32_t code) {
  for (const Range& range : kAllowed) {
    if (code >= range.first && code <= range.last) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> nameProblem(std::string_view name) {
  if (name.empty()) {
    return "the name is empty";
  }
  // Looking at single bytes is enough here: in UTF-8 the byte of a space never occurs inside a
  // longer character.
  if (name.front() == ' ' || name.back() == ' ') {
    return "the name starts or ends with a space";
  }
  int characters = 0;
  bool lastWasSpace = false;
  // There is no step in the loop header because decode() moves `at` past each character it
  // accepts.
  for (std::size_t at = 0; at < name.size();) {
    const auto code = decode(name, at);
    if (!code) {
      return "the name is not valid UTF-8";
    }
    if (!allowed(*code)) {
      return "the name holds a character that is not allowed (letters, digits, space, - _ . and "
             "Japanese characters are)";
    }
    if (*code == U' ' && lastWasSpace) {
      return "the name holds two spaces in a row";
    }
    lastWasSpace = *code == U' ';
    // Counts code points, not bytes, so a three-byte kana uses up one place.
    if (++characters > kNameMaxCharacters) {
      return "the name is longer than " + std::to_string(kNameMaxCharacters) + " characters";
    }
  }
  return std::nullopt;
}

std::string defaultName(std::string_view playerKey) {
  // A key shorter than six digits is taken whole, as substr() stops at the end.
  return "Cat-" + std::string(playerKey.substr(0, 6));
}

}  // namespace ranking
