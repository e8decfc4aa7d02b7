/*
 * Seals a save under a freshly drawn code and gives it back once to whoever brings that code.
 * Keeping draws the code, hashes it to the row's id, derives an AES key from it with a random
 * salt, and stores salt, nonce and sealed bytes as hex text. Taking repeats the hash to find the
 * row, derives the same key from the stored salt, opens the save and deletes the row in the same
 * transaction. Both need the code in canonical form, as other spellings hash to other ids.
 */
#include "ranking/service/save_vault.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace ranking {
namespace {

// Crockford's base 32: no I, L, O or U, so a code read aloud or copied by hand stays one code.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Ten bytes split evenly into 5-bit characters; eleven would make 17 characters with 3 bits
// dropped, and canonicalTransferCode() takes just kTransferCodeLength.
constexpr std::size_t kCodeBytes = 10;  // 80 bits, 16 characters
constexpr std::size_t kSaltBytes = 16;
// GCM's default nonce length in OpenSSL, which seal() and open() rely on as they set no other.
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr std::size_t kKeyBytes = 32;
// Each guess costs the guesser this many HMACs, on top of the service's rate limit.
constexpr int kKeyRounds = 60'000;
// Part of every stored id: with another prefix the rows already kept could not be found.
constexpr std::string_view kIdPrefix = "pawsprint vault id ";
constexpr std::chrono::milliseconds kPatience{2000};

using Bytes = std::vector<unsigned char>;

std::string hex(const unsigned char* data, std::size_t size) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0xF];
  }
  return text;
}

std::string hex(const Bytes& bytes) {
  return hex(bytes.data(), bytes.size());
}

// Reads what hex() writes: "3f" gives 3 * 16 + 15 = 63. Odd lengths and upper-case digits yield
// nothing.
std::optional<Bytes> unhex(std::string_view text) {
  if (text.size() % 2 != 0) {
    return std::nullopt;
  }
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  Bytes bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return bytes;
}

Bytes randomBytes(std::size_t count) {
  Bytes bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    throw DatabaseError("the system has no randomness to give");
  }
  return bytes;
}

// Where the save of `code` is kept: a hash of the code the key is not derived from.
std::string vaultId(std::string_view code) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  // No salt goes in, because take() has only the code to find the row with and must arrive at the
  // same id.
  const std::string text = std::string(kIdPrefix) + std::string(code);
  if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
    throw DatabaseError("cannot hash a transfer code");
  }
  return hex(digest.data(), size);
}

Bytes sealingKey(std::string_view code, const Bytes& salt) {
  Bytes key(kKeyBytes);
  if (PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt.data(),
                        static_cast<int>(salt.size()), kKeyRounds, EVP_sha256(),
                        static_cast<int>(key.size()), key.data()) != 1) {
    throw DatabaseError("cannot derive a sealing key");
  }
  return key;
}

// Frees the context on every way out, the throwing ones included; the allocation may give null, so
// seal() and open() test it first.
struct CipherContext {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context{EVP_CIPHER_CTX_new(),
                                                                          &EVP_CIPHER_CTX_free};
};

// AES-256-GCM of `plain`, the vault id as associated data; the tag follows the cipher text.
Bytes seal(const Bytes& key, const Bytes& nonce, std::string_view id, std::string_view plain) {
  CipherContext cipher;
  // A save of 100 bytes becomes 116, with the tag at offset 100, where open() splits it off again.
  Bytes sealed(plain.size() + kTagBytes);
  int written = 0;
  int more = 0;
  const auto* input = reinterpret_cast<const unsigned char*>(plain.data());
  // The order is fixed: key and nonce, then the id (a null output marks it as associated data),
  // then the save, and the tag once the final call is done. The first failing call stops the
  // chain.
  if (!cipher.context ||
      EVP_EncryptInit_ex(cipher.context.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                         nonce.data()) != 1 ||
      EVP_EncryptUpdate(cipher.context.get(), nullptr, &more,
                        reinterpret_cast<const unsigned char*>(id.data()),
                        static_cast<int>(id.size())) != 1 ||
      EVP_EncryptUpdate(cipher.context.get(), sealed.data(), &written, input,
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(cipher.context.get(), sealed.data() + written, &more) != 1 ||
      EVP_CIPHER_CTX_ctrl(cipher.context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                          sealed.data() + plain.size()) != 1) {
    throw DatabaseError("cannot seal a save");
  }
  return sealed;
}

std::optional<std::string> open(const Bytes& key, const Bytes& nonce, std::string_view id,
                                Bytes sealed) {
  if (sealed.size() < kTagBytes || nonce.size() != kNonceBytes) {
    return std::nullopt;
  }
  const std::size_t size = sealed.size() - kTagBytes;
  CipherContext cipher;
  std::string plain(size, '\0');
  int written = 0;
  int more = 0;
  // The tag must be set before the final call, which compares it; the decrypted bytes leave this
  // function after that check passed, not before.
  if (!cipher.context ||
      EVP_DecryptInit_ex(cipher.context.get(), EVP_aes_256_gcm(), nullptr, key.data(),
                         nonce.data()) != 1 ||
      EVP_DecryptUpdate(cipher.context.get(), nullptr, &more,
                        reinterpret_cast<const unsigned char*>(id.data()),
                        static_cast<int>(id.size())) != 1 ||
      EVP_DecryptUpdate(cipher.context.get(), reinterpret_cast<unsigned char*>(plain.data()),
                        &written, sealed.data(), static_cast<int>(size)) != 1 ||
      EVP_CIPHER_CTX_ctrl(cipher.context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes),
                          sealed.data() + size) != 1 ||
      EVP_DecryptFinal_ex(cipher.context.get(),
                          reinterpret_cast<unsigned char*>(plain.data()) + written, &more) != 1) {
    return std::nullopt;  // not sealed by this code, or changed since
  }
  return plain;
}

}  // namespace

std::optional<std::string> canonicalTransferCode(std::string_view typed) {
  std::string code;
  for (const char raw : typed) {
    if (raw == '-' || raw == ' ') {
      continue;
    }
    char c = raw >= 'a' && raw <= 'z' ? static_cast<char>(raw - 'a' + 'A') : raw;
    // Look-alikes are mapped before the alphabet test: "o" becomes "0" and "l" becomes "1", while
    // "U" is refused, as is a seventeenth character.
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    if (kAlphabet.find(c) == std::string_view::npos || code.size() == kTransferCodeLength) {
      return std::nullopt;
    }
    code += c;
  }
  if (code.size() != kTransferCodeLength) {
    return std::nullopt;
  }
  return code;
}

std::string shownTransferCode(std::string_view canonical) {
  std::string shown;
  for (std::size_t i = 0; i < canonical.size(); ++i) {
    if (i > 0 && i % 4 == 0) {
      shown += '-';
    }
    shown += canonical[i];
  }
  return shown;
}

std::string SaveVault::keep(std::string_view save, std::int64_t nowMilliseconds) {
  const Bytes random = randomBytes(kCodeBytes);
  // 80 bits, five at a time.
  std::string code;
  // Bytes FF 00 show the steps: the first gives 11111 (Z) and leaves 111; with the second, 11100
  // gives W, 00000 gives 0 and one bit waits. Older bits shifted off the top were already spelled
  // out.
  unsigned buffer = 0;
  int bits = 0;
  for (const unsigned char byte : random) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      code += kAlphabet[(buffer >> bits) & 0x1F];
    }
  }
  const std::string id = vaultId(code);
  const Bytes salt = randomBytes(kSaltBytes);
  const Bytes nonce = randomBytes(kNonceBytes);
  // The slow key derivation is over before a connection is taken from the pool.
  const Bytes sealed = seal(sealingKey(code, salt), nonce, id, save);
  pool_.run(kPatience, [&](Connection& connection) {
    connection.begin(true);
    try {
      // Each keep clears out the expired saves; a save counts as expired from the very millisecond
      // in expires_at, just as take() sees it.
      connection.query("DELETE FROM save_vault WHERE expires_at <= $1", {nowMilliseconds});
      connection.query(
          "INSERT INTO save_vault (vault_id, salt, nonce, sealed, created_at, expires_at) "
          "VALUES ($1, $2, $3, $4, $5, $6)",
          {id, hex(salt), hex(nonce), hex(sealed), nowMilliseconds,
           nowMilliseconds + kVaultKeepMilliseconds});
      connection.commit();
    } catch (...) {
      connection.rollback();
      throw;
    }
  });
  return code;
}

std::optional<std::string> SaveVault::take(std::string_view code, std::int64_t nowMilliseconds) {
  const std::string id = vaultId(code);
  std::optional<std::string> save;
  pool_.run(kPatience, [&](Connection& connection) {
    save.reset();
    connection.begin(true);
    try {
      const std::vector<SqlRow> rows = connection.query(
          "SELECT salt, nonce, sealed FROM save_vault WHERE vault_id = $1 AND expires_at > $2",
          {id, nowMilliseconds});
      if (!rows.empty()) {
        const auto salt = unhex(rows[0].text(0));
        const auto nonce = unhex(rows[0].text(1));
        auto sealed = unhex(rows[0].text(2));
        // Text that does not decode, or a failed open, leaves the row in place and yields nothing,
        // like an unknown code.
        if (salt && nonce && sealed) {
          save = open(sealingKey(code, *salt), *nonce, id, std::move(*sealed));
        }
        // Taken once: a code seen over someone's shoulder later opens nothing.
        if (save) {
          connection.query("DELETE FROM save_vault WHERE vault_id = $1", {id});
        }
      }
      // An opened save is returned only after its deletion is committed; if that fails, the
      // exception goes out instead.
      connection.commit();
    } catch (...) {
      connection.rollback();
      throw;
    }
  });
  return save;
}

}  // namespace ranking
