/*
 * Makes player tokens from the system's random bytes and checks their written form; lowercaseHex
 * writes just the digits isPlayerToken accepts, so a new token passes that check.
 */
#include "ranking/player_token.h"

#include <unistd.h>

#include <array>

namespace ranking {

std::string lowercaseHex(std::span<const unsigned char> bytes) {
  constexpr char kHexDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    // High half first: the byte 0x3F becomes "3f".
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0F];
  }
  return text;
}

bool isPlayerToken(std::string_view text) {
  if (text.size() != kTokenLength) {
    return false;
  }
  for (const char c : text) {
    // Uppercase is refused, so 16 bytes have one accepted spelling.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

std::optional<std::string> newPlayerToken() {
  // getentropy: the kernel's source on Linux, crypto.getRandomValues in the browser.
  std::array<unsigned char, kTokenLength / 2> bytes{};
  if (::getentropy(bytes.data(), bytes.size()) != 0) {
    return std::nullopt;
  }
  return lowercaseHex(bytes);
}

}  // namespace ranking
