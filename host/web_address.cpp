/*
 * Decides which text may be opened as a web address and builds the share addresses. isWebAddress
 * holds the rules, and findWebAddress applies them to each candidate it meets in a longer text.
 * The share functions put free text into a query through percentEncode, so an "&" or "#" in it
 * cannot end the parameter early.
 */
#include "host/web_address.h"

#include <algorithm>

namespace host {
namespace {

// Longer than any share address of the game; keeps a runaway text from making a huge argument.
constexpr std::size_t kLongestAddress = 8192;

// Only `text` is lowered, so `prefix` must be given in lower case. The size test comes first
// because std::equal reads as many characters from `text` as `prefix` has.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
         });
}

// The colon allows a port, and the brackets with it an IPv6 host.
bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == ':' || c == '[' || c == ']';
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // The worst case is three characters for each byte, so the string grows without reallocating.
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    // The byte must be unsigned for the shift to give an index from 0 to 15. The two UTF-8 bytes
    // C3 A9 become "%C3%A9".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

bool isWebAddress(std::string_view address) {
  if (address.size() > kLongestAddress) {
    return false;
  }
  std::string_view rest;
  if (startsWithIgnoringCase(address, "https://")) {
    rest = address.substr(8);
  } else if (startsWithIgnoringCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  // Printable ASCII only: no spaces, no control characters, nothing a terminal or a program
  // could read as the end of the argument.
  if (!std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 127; })) {
    return false;
  }
  // A plain host (and port): no "user@" part, which would make "https://bank@evil" look safe.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  // The test for an empty host must precede front(), which is undefined on an empty view.
  return !host.empty() && host.front() != '.' && host.front() != '-' &&
         std::all_of(host.begin(), host.end(), isHostCharacter);
}

std::string findWebAddress(std::string_view text) {
  // A refused candidate moves the search on by one character only, so a good address after a bad
  // one is still found.
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view from = text.substr(at);
    if (startsWithIgnoringCase(from, "https://") || startsWithIgnoringCase(from, "http://")) {
      // Where char is signed, bytes above 127 are negative and the first comparison stops at them;
      // where it is unsigned, the second does.
      const auto end =
          std::find_if(from.begin(), from.end(), [](char c) { return c <= ' ' || c >= 127; });
      const std::string_view candidate =
          from.substr(0, static_cast<std::size_t>(end - from.begin()));
      if (isWebAddress(candidate)) {
        return std::string(candidate);
      }
    }
  }
  return {};
}

std::string tweetAddress(std::string_view text) {
  return "https://twitter.com/intent/tweet?text=" + percentEncode(text);
}

std::string facebookShareAddress(std::string_view text) {
  std::string address = "https://www.facebook.com/sharer/sharer.php?";
  // Without an address in the text the "u" parameter is left out and only the quote is sent. The
  // link is encoded as well, its ":" becoming %3A and each "/" %2F.
  if (const std::string link = findWebAddress(text); !link.empty()) {
    address += "u=" + percentEncode(link) + "&";
  }
  return address + "quote=" + percentEncode(text);
}

}  // namespace host
