// The anonymous player's secret: 128 random bits from the operating system (the browser's crypto
// source on the web), written as 32 lowercase hex digits. Whoever holds it can submit as that
// player, so the service keeps and logs only a hash of it (player_key.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ranking {

inline constexpr std::size_t kTokenLength = 32;

/// True for exactly 32 lowercase hex digits.
bool isPlayerToken(std::string_view text);

/// `bytes` as lowercase hex digits, two per byte (how tokens and keys are written).
std::string lowercaseHex(std::span<const unsigned char> bytes);

/// A fresh token from the operating system's random source, or nothing when it gives none.
std::optional<std::string> newPlayerToken();

}  // namespace ranking
