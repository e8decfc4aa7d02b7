// Saves kept for a transfer code (データ引き継ぎ): a player's game hands its save to the service
// and gets a short code; entered on any device, the code brings the save back once. The service
// keeps the save sealed (AES-256-GCM) with a key derived from the code (PBKDF2-HMAC-SHA256), finds
// it by another hash of the code, and never stores the code itself: a copy of the database opens
// no save. A code holds 80 random bits, spelled in 16 characters of Crockford's base 32.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ranking/service/database.h"

namespace ranking {

/// Characters of a code, without the dashes it is shown with ("7K2M-Q9XD-...").
inline constexpr std::size_t kTransferCodeLength = 16;
/// The largest save the vault keeps, in bytes.
inline constexpr std::size_t kLargestVaultSave = 48 * 1024;
/// How long a kept save waits for its code.
inline constexpr std::int64_t kVaultKeepMilliseconds = 30LL * 24 * 60 * 60 * 1000;

/// The code as typed (any case, dashes and spaces, O for 0, I and L for 1) in its stored form
/// (16 upper-case characters); nothing when it cannot be a code.
std::optional<std::string> canonicalTransferCode(std::string_view typed);

/// The code as players see it: four groups of four, joined by dashes.
std::string shownTransferCode(std::string_view canonical);

class SaveVault {
 public:
  /// The vault in `pool`'s database (the table comes with the built-in migrations).
  explicit SaveVault(ConnectionPool& pool) : pool_(pool) {}

  /// Seals `save` under a new code and returns the code (canonical form). Throws DatabaseError.
  std::string keep(std::string_view save, std::int64_t nowMilliseconds);

  /// The save kept under `code` (canonical), taken out of the vault; nothing when none is kept
  /// there (never kept, expired or already taken). Throws DatabaseError.
  std::optional<std::string> take(std::string_view code, std::int64_t nowMilliseconds);

 private:
  ConnectionPool& pool_;
};

}  // namespace ranking
