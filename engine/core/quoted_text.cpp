/*
 * Copies printable ASCII and escapes the rest. The limit counts input bytes, so escapes can make
 * the result longer than `longest`.
 */
#include "engine/core/quoted_text.h"

namespace engine {

std::string quotedText(std::string_view text, std::size_t longest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result = "'";
  const std::string_view shown = text.substr(0, longest);
  for (const char c : shown) {
    // Where char is signed, bytes from 128 up would be negative and index kHex wrongly.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      result += "\\n";
    } else if (c == '\t') {
      result += "\\t";
    } else if (c == '\\') {
      result += "\\\\";
    } else if (byte < ' ' || byte > '~') {
      result += "\\x";
      // High four bits first: byte 27 gives 1 and 11, written \x1b.
      result += kHex[byte >> 4];
      result += kHex[byte & 15];
    } else {
      result += c;
    }
  }
  result += '\'';
  if (shown.size() < text.size()) {
    result += "... (" + std::to_string(text.size()) + " bytes)";
  }
  return result;
}

}  // namespace engine
