#include "sdl/sdl_locale.h"

#include <SDL.h>

#include <memory>

namespace sdl {

std::string languageFromLocale(std::string_view locale) {
  // "ja", "ja_JP", "ja-JP", "ja_JP.UTF-8" are Japanese; "jam" or "JA" from a broken setting is not.
  if (locale.starts_with("ja") && (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' ||
                                   locale[2] == '.' || locale[2] == '@')) {
    return "ja";
  }
  return "en";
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
