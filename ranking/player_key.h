// What the service keeps of a player's secret id: its SHA-256, so a copy of the database or its
// log never lets anyone submit as the player.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ranking {

/// The SHA-256 of `bytes`, in hex (64 digits).
std::string sha256Hex(std::string_view bytes);

/// The key the service stores a player under: the SHA-256 of the token, in hex (64 digits).
std::string playerKey(std::string_view token);

/// The 32 bytes a key's 64 hex digits spell (byte order sorts as the digits do), or nothing when
/// `playerKey` is not such a key.
std::optional<std::array<unsigned char, 32>> keyBytes(std::string_view playerKey);

/// What log lines may show of a player: 8 hex digits of a hash of their key, which share nothing
/// with the key's own digits (the default name shows some of those).
std::string logTag(std::string_view playerKey);

}  // namespace ranking
