// The anonymous player's secret: 128 random bits from the operating system, written as 32
// lowercase hex digits. Whoever holds it can submit as that player, so the service keeps and logs
// only a hash of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ranking {

inline constexpr std::size_t kTokenLength = 32;

/// True for exactly 32 lowercase hex digits.
bool isPlayerToken(std::string_view text);

/// A fresh token from the operating system's random source, or nothing when it gives none.
std::optional<std::string> newPlayerToken();

/// The key the service stores a player under: the SHA-256 of the token, in hex (64 digits).
std::string playerKey(std::string_view token);

/// What log lines may show of a player: the first 8 digits of their key.
std::string logTag(std::string_view playerKey);

}  // namespace ranking
