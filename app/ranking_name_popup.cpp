/*
 * Edits a display name in a popup that registers with the shared engine::TextEntry as the target
 * of typed text. The entry calls back into insert, erase and confirm, which work on text_, and the
 * popup's Yes button takes the same confirm path. A name that ranking::nameProblem has no
 * objection to goes to the caller's callback before the popup folds up and removes itself. The
 * registration starts in open() and must not outlast the picker, so close(), onExit() and the
 * destructor each end it.
 */
#include "app/ranking_name_popup.h"

#include <memory>

#include "app/button_wiring.h"
#include "app/on_screen_keyboard.h"
#include "app/popup.h"
#include "app/ranking_rows.h"
#include "core/sound_bgm.h"
#include "engine/core/log.h"
#include "engine/input/text_entry.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"
#include "ranking/player_name.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UIRankingName";
constexpr int kLayoutTag = 1;

// The picker: the popup's layout and the name as typed so far.
class NamePicker : public engine::Node {
 public:
  NamePicker(std::string text, std::function<void(const std::string&)> accept)
      : text_(std::move(text)), accept_(std::move(accept)) {}
  // The entry's callbacks capture this, so they have to be gone before the object is, even if
  // neither close() nor onExit() ran.
  ~NamePicker() override { engine::TextEntry::instance().end(this); }

  void open() {
    popup_ = openPopup(*this, kLayout, 0, kLayoutTag,
                       {.yes = [this] { confirm(); }, .no = [this] { close(); }});
    entry_ = engine::findWidgetByName<engine::DigitLabel>(*popup_, "dlabNameEntry");
    refused_ = engine::findWidgetByName<engine::Widget>(*popup_, "imgExpNameRefused");
    engine::TextEntry::instance().begin(
        this, {.insert = [this](std::string_view typed) { insert(typed); },
               .erase = [this] { erase(); },
               .confirm = [this] { confirm(); },
               .text = [this] { return text_; }});
    // Where no keyboard types (a gamepad), the game's own keyboard types into the same entry.
    onPress(*popup_, "btnNameKeyboard", [this] { openOnScreenKeyboard(*this); });
    show();
  }

  void onExit() override {
    engine::TextEntry::instance().end(this);
    Node::onExit();
  }

  const std::string& text() const { return text_; }

 private:
  // Takes what fits the longest name, one whole character at a time; controls never enter.
  void insert(std::string_view typed) {
    std::size_t characters = characterCount(text_);
    for (std::size_t at = 0; at < typed.size();) {
      std::size_t end = at + 1;
      // Continuation bytes are gathered behind their lead byte, so a character is taken or left
      // whole: か is three bytes but counts as one toward the limit.
      while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) {
        ++end;
      }
      const std::string_view character = typed.substr(at, end - at);
      at = end;
      const auto lead = static_cast<unsigned char>(character.front());
      if (lead < ' ' || lead == 0x7f) {
        continue;
      }
      // With 15 characters in the name and "abc" typed, a goes in and b and c are dropped. Control
      // characters were skipped above and use up no room.
      if (characters == kNameEntryLimit) {
        break;
      }
      text_ += character;
      ++characters;
    }
    show();
  }

  void erase() {
    // Continuation bytes go first and the lead byte after them, so か disappears in one step; on
    // empty text neither part does anything.
    while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) {
      text_.pop_back();
    }
    if (!text_.empty()) {
      text_.pop_back();
    }
    show();
  }

  void confirm() {
    if (closing_) {
      return;
    }
    // A refusal leaves popup and entry open; the next insert or erase hides the line again through
    // show().
    if (const auto problem = ranking::nameProblem(text_)) {
      engine::log(engine::LogLevel::Info, "ranking", "display name refused: " + *problem);
      if (refused_) refused_->setVisible(true);
      return;
    }
    // The callback runs before close(), while the picker is still attached to its parent.
    accept_(text_);
    close();
  }

  void close() {
    if (closing_) {
      return;
    }
    // Set before the fold, so a second press of Yes or No during it neither accepts the name again
    // nor repeats the sound.
    closing_ = true;
    SoundBgm::getInstance()->playSoundKettei();
    // Ended at the start of the fold, so nothing more is typed into a closing popup; an on-screen
    // keyboard that is still open sees the inactive entry and closes too.
    engine::TextEntry::instance().end(this);
    foldPopupPanel(*popup_, [this] { removeFromParent(); });
  }

  void show() {
    // The underscore stands for the cursor and is never part of text_.
    if (entry_) entry_->setString(nameText(text_) + "_");
    if (refused_) refused_->setVisible(false);
  }

  std::string text_;
  std::function<void(const std::string&)> accept_;
  engine::Widget* popup_ = nullptr;
  engine::DigitLabel* entry_ = nullptr;
  engine::Widget* refused_ = nullptr;
  bool closing_ = false;
};

}  // namespace

void openNamePicker(engine::Node& parent, const std::string& current,
                    std::function<void(const std::string&)> accept) {
  if (parent.getChildByTag(kRankingNamePopupTag) != nullptr) {
    return;
  }
  auto picker = std::make_shared<NamePicker>(current, std::move(accept));
  NamePicker* opened = picker.get();
  parent.addChild(std::move(picker), kRankingNamePopupZOrder, kRankingNamePopupTag);
  opened->open();
}

std::string namePickerText(const engine::Node& parent) {
  // With no picker open the lookup gives null, which the cast passes on, so the result is empty.
  const auto* picker = dynamic_cast<const NamePicker*>(parent.getChildByTag(kRankingNamePopupTag));
  return picker ? picker->text() : std::string();
}

}  // namespace pawsprint
