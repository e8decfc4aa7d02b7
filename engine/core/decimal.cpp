#include "engine/core/decimal.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The shape from_chars accepts in its general format; strtod alone would also take spaces, '+',
// hexadecimal and the words inf and nan.
bool isDecimalShape(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    std::size_t exponentDigits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return at == text.size();
}

// strtod or strtof on the whole text, when it has the shape of a decimal number.
template <typename Number, Number (*Convert)(const char*, char**)>
std::optional<Number> convertWhole(std::string_view text) {
  if (!isDecimalShape(text)) {
    return std::nullopt;
  }
  // The program never changes the C locale, so the decimal point is '.'.
  const std::string terminated(text);
  char* end = nullptr;
  errno = 0;
  const Number value = Convert(terminated.c_str(), &end);
  if (errno == ERANGE || end != terminated.c_str() + terminated.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
  return convertWhole<double, std::strtod>(text);
}

std::optional<float> parseDecimalFloat(std::string_view text) {
  return convertWhole<float, std::strtof>(text);
}

}  // namespace engine
