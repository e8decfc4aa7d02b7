// Decimal numbers read from text files (plists, input records). std::from_chars for floating
// point is missing from some standard libraries the engine is built with (the web build's libc++),
// so the engine reads them here, with the same strictness.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The number that `text` spells out whole: an optional minus sign, digits with an optional
/// fraction and exponent ("-12.5e3"). No spaces, plus sign, hexadecimal or inf/nan; nothing
/// for text that does not fit a double.
std::optional<double> parseDecimal(std::string_view text);
/// As parseDecimal, rounded once, straight to the nearest float.
std::optional<float> parseDecimalFloat(std::string_view text);

}  // namespace engine
