// The user's language from the preferred locales (the desktop's settings, the browser's
// languages), as a language code; which languages the game has texts for is the game's catalogue.
#pragma once

#include <string>
#include <string_view>

namespace sdl {

/// The language code of a locale name ("ja" for "ja_JP.UTF-8", "fr" for "fr-FR"); "en" for "C",
/// an empty name and one that names no language.
std::string languageFromLocale(std::string_view locale);

/// The language of SDL's first preferred locale, "en" when SDL knows none.
std::string preferredLanguage();

}  // namespace sdl
