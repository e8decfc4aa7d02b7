// The stored form of a scrambled integer: the decimal text of the value mixed with the integer
// constant, then scrambled byte by byte like every scrambled text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pawsprint {

/// The text stored for `value` under a scrambled-integer key.
std::string scrambleInt(int value);

/// The value a stored scrambled integer holds; nullopt when the text is empty (a missing key) or
/// not exactly a base-10 32-bit integer once unscrambled (a damaged or hand-edited store).
std::optional<int> unscrambleInt(std::string_view stored);

}  // namespace pawsprint
