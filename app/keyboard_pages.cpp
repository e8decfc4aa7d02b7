#include "app/keyboard_pages.h"

#include <array>
#include <vector>

#include "engine/ui/glyph_pages.h"

namespace pawsprint {
namespace {

// Rows of ten; a space in a row is a key the page leaves out.
constexpr std::array<std::string_view, 5> kCapitals = {"1234567890", "QWERTYUIOP", "ASDFGHJKL-",
                                                       "ZXCVBNM_. ", "          "};
constexpr std::array<std::string_view, 5> kSmall = {"1234567890", "qwertyuiop", "asdfghjkl-",
                                                    "zxcvbnm_. ", "          "};
// The syllabary's columns left to right (あ か さ ... わ), its vowels top to bottom; the や and わ
// columns hold their three, the prolonged sound mark below.
constexpr std::array<std::u32string_view, 5> kHiragana = {
    U"あかさたなはまやらわ", U"いきしちにひみゆりを", U"うくすつぬふむよるん",
    U"えけせてねへめーれ　", U"おこそとのほもろ　　"};

// Each kana's forms in turn; the first is the one on the key.
constexpr std::u32string_view kForms[] = {
    U"あぁ",   U"いぃ",   U"うぅゔ", U"えぇ", U"おぉ",   U"かが",   U"きぎ",   U"くぐ",
    U"けげ",   U"こご",   U"さざ",   U"しじ", U"すず",   U"せぜ",   U"そぞ",   U"ただ",
    U"ちぢ",   U"つっづ", U"てで",   U"とど", U"はばぱ", U"ひびぴ", U"ふぶぷ", U"へべぺ",
    U"ほぼぽ", U"やゃ",   U"ゆゅ",   U"よょ", U"わゎ"};

// Katakana lie 0x60 above their hiragana; the prolonged sound mark is both's.
constexpr char32_t kKatakanaShift = 0x60;

char32_t katakanaOf(char32_t hiragana) {
  return hiragana >= 0x3041 && hiragana <= 0x3096 ? hiragana + kKatakanaShift : hiragana;
}

// The keyboard's characters are ASCII or kana: one to three bytes of UTF-8.
std::string encode(char32_t code) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code < 0x80) {
    return std::string(1, byte(code));
  }
  if (code < 0x800) {
    return {byte(0xC0 | (code >> 6)), byte(0x80 | (code & 0x3F))};
  }
  return {byte(0xE0 | (code >> 12)), byte(0x80 | ((code >> 6) & 0x3F)), byte(0x80 | (code & 0x3F))};
}

}  // namespace

std::string keyboardKey(KeyboardPage page, std::size_t index) {
  if (index >= kKeyboardKeys) {
    return {};
  }
  const std::size_t row = index / 10;
  const std::size_t column = index % 10;
  switch (page) {
    case KeyboardPage::Capitals:
    case KeyboardPage::Small: {
      const char key = (page == KeyboardPage::Capitals ? kCapitals : kSmall)[row][column];
      return key == ' ' ? std::string() : std::string(1, key);
    }
    case KeyboardPage::Hiragana:
    case KeyboardPage::Katakana: {
      const char32_t key = kHiragana[row][column];
      if (key == U'　') {
        return {};
      }
      return encode(page == KeyboardPage::Katakana ? katakanaOf(key) : key);
    }
  }
  return {};
}

KeyboardPage nextKeyboardPage(KeyboardPage page) {
  switch (page) {
    case KeyboardPage::Capitals:
      return KeyboardPage::Small;
    case KeyboardPage::Small:
      return KeyboardPage::Hiragana;
    case KeyboardPage::Hiragana:
      return KeyboardPage::Katakana;
    case KeyboardPage::Katakana:
      return KeyboardPage::Capitals;
  }
  return KeyboardPage::Capitals;
}

std::optional<std::string> nextKanaForm(std::string_view character) {
  const std::vector<char32_t> codes = engine::decodeUtf8(character);
  if (codes.size() != 1) {
    return std::nullopt;
  }
  for (const bool katakana : {false, true}) {
    for (const std::u32string_view forms : kForms) {
      for (std::size_t at = 0; at < forms.size(); ++at) {
        const char32_t form = katakana ? katakanaOf(forms[at]) : forms[at];
        if (form == codes.front() && forms.size() > 1) {
          const char32_t next = forms[(at + 1) % forms.size()];
          if (next == forms[at]) {
            return std::nullopt;
          }
          return encode(katakana ? katakanaOf(next) : next);
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace pawsprint
