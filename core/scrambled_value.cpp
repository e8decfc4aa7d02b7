#include "core/scrambled_value.h"

#include <charconv>

#include "core/custom_user_default.h"
#include "core/player_data_tables.h"

namespace pawsprint {

int CustomUserDefault::xorInt(int value) {
  return value ^ player_data::kIntScrambleKey;
}

std::vector<char> CustomUserDefault::changeStringChar(std::string_view text) {
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  return copy;
}

std::string CustomUserDefault::xorString(std::string_view text) {
  std::vector<char> buffer = changeStringChar(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    buffer[i] = static_cast<char>(buffer[i] ^ player_data::kTextScrambleKey);
  }
  // The stored form ends at the first zero byte; only a byte equal to the constant makes one,
  // and none of the game's own texts holds that byte.
  return std::string(buffer.data());
}

std::string scrambleInt(int value) {
  return CustomUserDefault::xorString(std::to_string(CustomUserDefault::xorInt(value)));
}

std::optional<int> unscrambleInt(std::string_view stored) {
  const std::string decimal = CustomUserDefault::xorString(stored);
  int mixed = 0;
  const char* const end = decimal.data() + decimal.size();
  const auto [stop, error] = std::from_chars(decimal.data(), end, mixed);
  if (decimal.empty() || error != std::errc{} || stop != end) {
    return std::nullopt;
  }
  return CustomUserDefault::xorInt(mixed);
}

}  // namespace pawsprint
