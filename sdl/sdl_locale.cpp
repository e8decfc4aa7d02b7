#include "sdl/sdl_locale.h"

#include <SDL.h>

#include <memory>

namespace sdl {

std::string languageFromLocale(std::string_view locale) {
  // The language part of "ja", "ja_JP", "fr-FR", "pt_BR.UTF-8", "sr@latin": two or three lower-case
  // letters. What the game has texts for is the game's to decide; "C", "" and a broken setting
  // ("JA", "english") are English.
  std::size_t letters = 0;
  while (letters < locale.size() && locale[letters] >= 'a' && locale[letters] <= 'z') ++letters;
  const bool ends = letters == locale.size() ||
                    std::string_view("_-.@").find(locale[letters]) != std::string_view::npos;
  if (letters < 2 || letters > 3 || !ends) {
    return "en";
  }
  return std::string(locale.substr(0, letters));
}

std::string preferredLanguage() {
  const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales{SDL_GetPreferredLocales(),
                                                                 &SDL_free};
  if (locales && locales->language) {
    return languageFromLocale(locales->language);
  }
  return "en";
}

}  // namespace sdl
