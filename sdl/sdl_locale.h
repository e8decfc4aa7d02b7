// The game's language from the user's preferred locales (the desktop's settings, the browser's
// languages): Japanese only for a Japanese locale, English for every other.
#pragma once

#include <string>
#include <string_view>

namespace sdl {

/// "ja" for a Japanese locale name ("ja", "ja_JP.UTF-8", "ja-JP"), "en" for any other.
std::string languageFromLocale(std::string_view locale);

/// The language of SDL's first preferred locale, "en" when SDL knows none.
std::string preferredLanguage();

}  // namespace sdl
