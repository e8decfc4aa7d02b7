/*
 * Turns presses on a board of keys into calls on the shared engine::TextEntry and keeps no text of
 * its own: the entry's text is read back on each update for display, and again when a kana changes
 * form. The board watches the entry as well, and once that is no longer active it folds up and the
 * node removes itself from its parent.
 */
#include "app/on_screen_keyboard.h"

#include <memory>
#include <string>

#include "app/button_wiring.h"
#include "app/keyboard_pages.h"
#include "app/popup.h"
#include "app/ranking_rows.h"
#include "engine/input/text_entry.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UIKeyboard";
constexpr int kLayoutTag = 1;

std::string numbered(std::string_view name, std::size_t index) {
  return std::string(name) + std::to_string(index);
}

// The last whole character of `text` (UTF-8).
std::string_view lastCharacter(std::string_view text) {
  std::size_t start = text.size();
  while (start > 0) {
    --start;
    // Bytes of the form 10xxxxxx continue a character, so the walk back ends at a lead byte: in
    // "aか", bytes 61 E3 81 8B, it passes 8B and 81, stops at E3 and returns three bytes. Empty
    // text gives an empty view.
    if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) {
      break;
    }
  }
  return text.substr(start);
}

class OnScreenKeyboard : public engine::Node {
 public:
  void open() {
    board_ = openPopup(*this, kLayout, 0, kLayoutTag,
                       {.yes = [] { finish(); }, .no = [this] { close(); }});
    text_ = engine::findWidgetByName<engine::DigitLabel>(*board_, "dlabKeyboardText");
    for (std::size_t index = 0; index < kKeyboardKeys; ++index) {
      // The index is bound rather than the character, so one wiring serves every page; typeKey
      // looks the character up on the page shown at the time of the press.
      onPress(*board_, numbered("btnKey", index), [this, index] { typeKey(index); });
    }
    onPress(*board_, "btnKeyPage", [this] { showPage(nextKeyboardPage(page_)); });
    onPress(*board_, "btnKeyMark", [] { nextForm(); });
    onPress(*board_, "btnKeySpace", [] { engine::TextEntry::instance().insert(" "); });
    onPress(*board_, "btnKeyErase", [] { engine::TextEntry::instance().erase(); });
    showPage(KeyboardPage::Capitals);
    scheduleUpdate();
  }

  void update(float) override {
    const engine::TextEntry& entry = engine::TextEntry::instance();
    // This also closes the board after Yes: finish() only asks the entry to confirm, so a field
    // that refuses its text and stays active keeps the board open.
    if (!entry.active()) {
      close();
      return;
    }
    if (text_) text_->setString(nameText(entry.text()) + "_");
  }

 private:
  void showPage(KeyboardPage page) {
    page_ = page;
    for (std::size_t index = 0; index < kKeyboardKeys; ++index) {
      const std::string key = keyboardKey(page, index);
      if (auto* label =
              engine::findWidgetByName<engine::DigitLabel>(*board_, numbered("dlabKey", index))) {
        label->setString(key);
        // Label and button are hidden together, so a gap in the page cannot be pressed, and both
        // come back on a page that has a character there.
        label->setVisible(!key.empty());
      }
      if (engine::Widget* button = engine::findWidgetByName(*board_, numbered("btnKey", index))) {
        button->setVisible(!key.empty());
      }
    }
    const bool kana = page == KeyboardPage::Hiragana || page == KeyboardPage::Katakana;
    if (engine::Widget* mark = engine::findWidgetByName(*board_, "btnKeyMark")) {
      mark->setVisible(kana);
    }
  }

  void typeKey(std::size_t index) const {
    const std::string key = keyboardKey(page_, index);
    if (!key.empty()) engine::TextEntry::instance().insert(key);
  }

  // The last character typed takes its next form (voiced, half-voiced, small, plain again).
  static void nextForm() {
    const engine::TextEntry& entry = engine::TextEntry::instance();
    const std::string text = entry.text();
    if (const auto next = nextKanaForm(lastCharacter(text))) {
      // Erasing first makes room in a field that is already at its length limit; for か the field
      // loses か and then gains が.
      entry.erase();
      entry.insert(*next);
    }
  }

  // Return for the field: it keeps the text (and closes) or says why not and stays.
  static void finish() { engine::TextEntry::instance().confirm(); }

  void close() {
    if (closing_) {
      return;
    }
    // Set before the fold, which takes time, so that a press of No meanwhile does not start a
    // second one.
    closing_ = true;
    unscheduleUpdate();
    foldPopupPanel(*board_, [this] { removeFromParent(); });
  }

  // Both point into the popup below this node and are not owned here; text_ stays null when the
  // layout has no such label.
  engine::Widget* board_ = nullptr;
  engine::DigitLabel* text_ = nullptr;
  KeyboardPage page_ = KeyboardPage::Capitals;
  bool closing_ = false;
};

}  // namespace

void openOnScreenKeyboard(engine::Node& parent) {
  if (parent.getChildByTag(kOnScreenKeyboardTag) != nullptr) {
    return;
  }
  auto keyboard = std::make_shared<OnScreenKeyboard>();
  // Taken before the move empties the shared_ptr; from then on the parent keeps the node alive.
  OnScreenKeyboard* opened = keyboard.get();
  parent.addChild(std::move(keyboard), kOnScreenKeyboardZOrder, kOnScreenKeyboardTag);
  opened->open();
}

}  // namespace pawsprint
