// Web addresses as both hosts hand them to a browser: only http and https with a plain host, in
// printable ASCII, so no text of the game or of a setting can become something else; share texts
// are percent-encoded into the public share address of the service.
#pragma once

#include <string>
#include <string_view>

namespace host {

/// Every byte outside A-Z a-z 0-9 - _ . ~ as %XX (UTF-8 text stays UTF-8, byte by byte).
std::string percentEncode(std::string_view text);

/// True for an http or https address with a plain host, in printable ASCII without spaces.
bool isWebAddress(std::string_view address);

/// The first http or https address inside `text`, or empty.
std::string findWebAddress(std::string_view text);

/// The address that opens a tweet of `text`.
std::string tweetAddress(std::string_view text);
/// The address that opens a Facebook share of `text` (of the first address in it, if any).
std::string facebookShareAddress(std::string_view text);

}  // namespace host
