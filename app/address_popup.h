// The popup that stands in for a web page or share dialog the host could not open (no browser
// installed, or it would not start): over whatever screen is running, it says so in the game's
// language and shows the address, cut to its lines, until its OK button closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pawsprint {

/// Characters per line of the address and lines shown; a longer address ends in "...".
inline constexpr std::size_t kAddressLineLength = 38;
inline constexpr std::size_t kAddressLines = 3;
/// Z-order and tag of the popup in the screen layer: above the screen's bands and popups.
inline constexpr int kAddressPopupZOrder = 100;
inline constexpr int kAddressPopupTag = 900;

/// `address` in lines of at most kAddressLineLength characters, at most kAddressLines of them;
/// characters the popup's atlas lacks (outside printable ASCII) become '?'.
std::vector<std::string> addressLines(std::string_view address);

/// Opens the popup over the running screen (one at a time: a second replaces the first's text).
void showUnopenedAddress(std::string_view address);

}  // namespace pawsprint
