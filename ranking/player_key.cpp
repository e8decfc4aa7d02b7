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
  return lowercaseHex(std::span(digest.data(), length));
}

std::string playerKey(std::string_view token) {
  return sha256Hex(token);
}

std::string logTag(std::string_view playerKey) {
  return std::string(playerKey.substr(0, 8));
}

}  // namespace ranking
