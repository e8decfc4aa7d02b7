/*
 * Hashes a token with OpenSSL's SHA-256 into lowercase hex, and shortens such a key for display in
 * logs.
 */
#include "ranking/player_key.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "ranking/player_token.h"

namespace ranking {

std::string playerKey(std::string_view token) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // The deleter frees the context on every return path, including the failed ones.
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), token.data(), token.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
    // Empty means the digest failed; a real key has 64 digits, two for each of the 32 bytes.
    return {};
  }
  return lowercaseHex(std::span(digest.data(), length));
}

std::string logTag(std::string_view playerKey) {
  return std::string(playerKey.substr(0, 8));
}

}  // namespace ranking
