/*
 * Turns a player's token into the hex key it is stored under, converts such a key back to raw
 * bytes, and derives a short tag for the log. Everything hashed here goes through sha256Hex(),
 * whose empty result on failure passes on to playerKey() and logTag().
 */
#include "ranking/player_key.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "ranking/player_token.h"

namespace ranking {

std::string sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
    return {};
  }
  // The buffer has room for the largest digest; only the length bytes actually written, 32 for
  // SHA-256, become hex.
  return lowercaseHex(std::span(digest.data(), length));
}

std::string playerKey(std::string_view token) {
  return sha256Hex(token);
}

std::optional<std::array<unsigned char, 32>> keyBytes(std::string_view playerKey) {
  std::array<unsigned char, 32> key{};
  if (playerKey.size() != key.size() * 2) {
    return std::nullopt;
  }
  // Uppercase digits are refused, matching the lowercase form sha256Hex() writes.
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') {
      return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
      return c - 'a' + 10;
    }
    return -1;
  };
  for (std::size_t index = 0; index < key.size(); ++index) {
    const int high = digit(playerKey[index * 2]);
    const int low = digit(playerKey[index * 2 + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // For example "a7" gives 10 * 16 + 7 = 167.
    key[index] = static_cast<unsigned char>(high * 16 + low);
  }
  return key;
}

// The parameter hides the function of the same name, hence the ranking:: qualifier in the call.
std::string logTag(std::string_view playerKey) {
  // A hash of its own: the key's leading digits are the public default name ("Cat-" and six of
  // them), which would tie a name to the addresses in the log.
  return ranking::playerKey("log-tag:" + std::string(playerKey)).substr(0, 8);
}

}  // namespace ranking
