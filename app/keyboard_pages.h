// The pages of the game's own keyboard (on_screen_keyboard.h): what each of its fifty keys (ten
// columns, five rows, reading order) types on each page, and the voicing marks and small forms a
// kana takes in turn. One table each, here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pawsprint {

enum class KeyboardPage { Capitals, Small, Hiragana, Katakana };

inline constexpr std::size_t kKeyboardKeys = 50;

/// What key `index` types on `page` (one character, UTF-8); empty for a key the page leaves out.
std::string keyboardKey(KeyboardPage page, std::size_t index);

/// The page after `page`, round again after the last.
KeyboardPage nextKeyboardPage(KeyboardPage page);

/// The next form of the kana `character` (か -> が -> か, は -> ば -> ぱ -> は, つ -> っ -> づ ->
/// つ); nothing for a character without marks or small forms.
std::optional<std::string> nextKanaForm(std::string_view character);

}  // namespace pawsprint
