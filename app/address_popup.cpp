/*
 * Puts an address into the numbered labels of a popup over the running screen's layer. The raw
 * bytes are first turned into at most three printable lines, then the popup is opened and each
 * label gets its line. The layer holds the popup under a fixed tag, by which an earlier one is
 * removed and the OK button closes this one.
 */
#include "app/address_popup.h"

#include "app/popup.h"
#include "engine/scene/director.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UIPopupNoBrowser";
constexpr std::string_view kEllipsis = "...";

}  // namespace

std::vector<std::string> addressLines(std::string_view address) {
  std::string printable;
  for (const char character : address) {
    // Works byte by byte, so a three-byte UTF-8 character becomes three question marks.
    printable += character >= ' ' && character <= '~' ? character : '?';
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < printable.size() && lines.size() < kAddressLines;
       at += kAddressLineLength) {
    lines.push_back(printable.substr(at, kAddressLineLength));
  }
  // The limit is 38 * 3 = 114: an address of 115 characters keeps its first 111 and ends in the
  // ellipsis. The last line is full whenever this runs, so the replace stays inside it.
  if (printable.size() > kAddressLineLength * kAddressLines) {
    std::string& last = lines.back();
    last.replace(last.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis);
  }
  return lines;
}

void showUnopenedAddress(std::string_view address) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) {
    return;
  }
  engine::Node& screen = *scene->getChildren().front();
  if (screen.getChildByTag(kAddressPopupTag) != nullptr) {
    screen.removeChildByTag(kAddressPopupTag);
  }
  engine::Node* parent = &screen;
  engine::Widget* popup = openPopup(screen, kLayout, kAddressPopupZOrder, kAddressPopupTag,
                                    {.ok = [parent] { closePopup(*parent, kAddressPopupTag); }});
  const std::vector<std::string> lines = addressLines(address);
  // Visits the labels rather than the lines, so those past a short address are emptied.
  for (std::size_t i = 0; i < kAddressLines; ++i) {
    const std::string name = "dlabAddress" + std::to_string(i + 1);
    if (auto* label = engine::findWidgetByName<engine::DigitLabel>(*popup, name)) {
      label->setString(i < lines.size() ? lines[i] : "");
    }
  }
}

}  // namespace pawsprint
