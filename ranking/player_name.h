// Display names on the boards: short, printable and free of anything that could pass for markup or
// reorder the text around it. Checked by the service on every submission that carries one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ranking {

inline constexpr int kNameMaxCharacters = 16;

/// Why `name` cannot be a display name, or nothing when it can. Allowed: 1 to 16 characters of
/// Latin letters and digits, space (not at either end, never two in a row), '-', '_', '.',
/// hiragana, katakana, the common kanji and full-width letters and digits, in valid UTF-8.
std::optional<std::string> nameProblem(std::string_view name);

/// The name a player has before choosing one, made from the first characters of their key.
std::string defaultName(std::string_view playerKey);

}  // namespace ranking
