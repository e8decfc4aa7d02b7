/*
 * Runs the popup that issues, restores, exports and imports a save, as a small state machine. A
 * menu button starts typing a code, asks before a save with progress is replaced, or goes straight
 * to the installed host. The host answers through a callback, which picks the next line to show;
 * step, line and buttons change together in showStep. Typing uses the shared text entry, which is
 * ended when the typing step is left and again on exit and destruction. Without a host, requests
 * end in the offline line.
 */
#include "app/transfer_popup.h"

#include <array>
#include <memory>

#include "app/popup.h"
#include "app/save_transfer.h"
#include "core/custom_user_default.h"
#include "core/sound_bgm.h"
#include "engine/core/log.h"
#include "engine/input/text_entry.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/widget_search.h"

namespace pawsprint {
namespace {

constexpr std::string_view kLayout = "UIPopupTransfer";
constexpr int kLayoutTag = 1;

// The one place the host pointer lives, returned by reference so that the setter can write it and
// the getter read it. It is null until a host is installed and does not own it.
SaveTransferHost*& installedHost() {
  static SaveTransferHost* host = nullptr;
  return host;
}

constexpr std::array<const char*, 9> kLines{
    "imgExpTransferMenu",    "imgExpTransferCode",    "imgExpTransferEnter",
    "imgExpTransferAsk",     "imgExpTransferWait",    "imgExpTransferNoCode",
    "imgExpTransferOffline", "imgExpTransferBadFile", "imgExpTransferExported"};
constexpr std::array<const char*, 4> kActions{"btnTransferIssue", "btnTransferEnter",
                                              "btnTransferExport", "btnTransferImport"};

// What the popup is doing; each shows one line and its own buttons.
enum class Step { Menu, Waiting, Told, Entering, Asking };

// A save worth asking about before another replaces it.
bool saveHoldsProgress() {
  const CustomUserDefault& player = *CustomUserDefault::getInstance();
  // Either count is enough: a save with no plays but 5 catfood is still asked about.
  return player.mTotalPlay > 0 || player.mTotalCatfood > 0;
}

class TransferPopup : public engine::Node {
 public:
  // The text entry holds callbacks that capture this popup, so it is ended here. Clearing the flag
  // makes answers that arrive later fall silent.
  ~TransferPopup() override {
    engine::TextEntry::instance().end(this);
    *alive_ = false;
  }

  void open() {
    popup_ = openPopup(*this, kLayout, 0, kLayoutTag,
                       {.yes = [this] { yes(); }, .no = [this] { no(); }, .ok = [this] { ok(); }});
    code_ = engine::findWidgetByName<engine::DigitLabel>(*popup_, "dlabTransferCode");
    for (const char* name : kActions) {
      engine::Widget* button = engine::searchWidgetByName(*popup_, name);
      if (!button) continue;
      button->addTouchEventListener([this, name](engine::Widget*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) act(name);
      });
    }
    // Three outcomes: kept, may go, or unknown. An empty optional equals neither true nor false,
    // so both lines stay hidden when there is no host or it cannot tell.
    const std::optional<bool> kept = host() ? host()->storageKept() : std::nullopt;
    show("imgStorageKept", kept == true);
    show("imgStorageMayGo", kept == false);
    menu();
  }

  void onExit() override {
    engine::TextEntry::instance().end(this);
    Node::onExit();
  }

  const std::string& line() const { return line_; }

 private:
  static SaveTransferHost* host() { return saveTransferHost(); }

  // A name the layout lacks is skipped. Hidden widgets are disabled too.
  void show(const char* name, bool shown) {
    if (engine::Widget* widget = engine::searchWidgetByName(*popup_, name)) {
      widget->setVisible(shown);
      widget->setEnabled(shown);
    }
  }

  // One line, the code label when it says something, and the step's buttons.
  void showStep(Step step, const char* line, const std::string& code = "") {
    step_ = step;
    line_ = line;
    for (const char* name : kLines) show(name, line_ == name);
    for (const char* name : kActions) show(name, step == Step::Menu);
    const bool asks = step == Step::Entering || step == Step::Asking;
    show("btnPopupYes", asks);
    show("btnPopupNo", asks);
    show("btnPopupOk", !asks);
    // Steps that pass no code clear the label, so an earlier code does not linger under another
    // line.
    if (code_) code_->setString(code);
  }

  void menu() {
    engine::TextEntry::instance().end(this);
    showStep(Step::Menu, "imgExpTransferMenu");
  }

  // The host's answer, if the popup is still there to hear it.
  TransferDone answered() {
    // The flag is captured by value as a shared pointer, so it can still be read after the popup
    // is gone; `this` is touched only when it says true.
    return [this, alive = alive_](const TransferAnswer& answer) {
      if (*alive) told(answer);
    };
  }

  void told(const TransferAnswer& answer) {
    using Kind = TransferAnswer::Kind;
    switch (answer.kind) {
      case Kind::Code:
        showStep(Step::Told, "imgExpTransferCode", answer.text);
        break;
      case Kind::Exported:
        showStep(Step::Told, "imgExpTransferExported");
        break;
      case Kind::NoSuchCode:
        showStep(Step::Told, "imgExpTransferNoCode");
        break;
      case Kind::Unreachable:
        showStep(Step::Told, "imgExpTransferOffline");
        break;
      case Kind::BadFile:
        showStep(Step::Told, "imgExpTransferBadFile");
        break;
      case Kind::Restoring:
        // Restoring does not end the wait: the menu's buttons stay hidden and OK closes the popup.
        showStep(Step::Waiting, "imgExpTransferWait");
        break;
    }
  }

  void act(std::string_view button) {
    if (step_ != Step::Menu || closing_) {
      return;
    }
    SoundBgm::getInstance()->playSoundKettei();
    if (button == "btnTransferEnter") {
      typed_.clear();
      startEntry();
      return;
    }
    if (button == "btnTransferImport") {
      // Remembered across the question, since proceed() runs later from yes() and has to know
      // whether a file or a code was meant.
      asked_ = Asked::Import;
      if (saveHoldsProgress()) {
        showStep(Step::Asking, "imgExpTransferAsk");
      } else {
        proceed();
      }
      return;
    }
    if (!host()) {
      showStep(Step::Told, "imgExpTransferOffline");
      return;
    }
    // Shown before the host is called: an answer given during the call would otherwise be
    // overwritten by the wait line.
    showStep(Step::Waiting, "imgExpTransferWait");
    if (button == "btnTransferIssue") {
      host()->issueCode(answered());
    } else {
      host()->exportSave(answered());
    }
  }

  void startEntry() {
    // The underscore is only a cursor on the label; typed_ never contains it.
    showStep(Step::Entering, "imgExpTransferEnter", typed_ + "_");
    engine::TextEntry::instance().begin(this,
                                        {.insert = [this](std::string_view text) { insert(text); },
                                         .erase = [this] { erase(); },
                                         .confirm = [this] { yes(); }});
  }

  // Letters, digits, dashes and spaces, as a code is written; nothing else enters.
  void insert(std::string_view text) {
    for (const char c : text) {
      const bool fits = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '-' || c == ' ';
      // Checked for each character, so a longer text is filtered and cut rather than refused: with
      // 23 characters typed, "A*B" adds only the A.
      if (fits && typed_.size() < kTransferEntryLimit) {
        typed_ += c;
      }
    }
    if (code_) code_->setString(typed_ + "_");
  }

  void erase() {
    if (!typed_.empty()) typed_.pop_back();
    if (code_) code_->setString(typed_ + "_");
  }

  void proceed() {
    if (!host()) {
      showStep(Step::Told, "imgExpTransferOffline");
      return;
    }
    showStep(Step::Waiting, "imgExpTransferWait");
    if (asked_ == Asked::Import) {
      host()->importSave(answered());
    } else {
      // The code goes out as typed, dashes and spaces included.
      host()->restore(typed_, answered());
    }
  }

  // Reached from the button and from the text entry's confirm. Entering leads to the question or
  // straight on, Asking leads on, and the other steps ignore it.
  void yes() {
    if (closing_) return;
    if (step_ == Step::Entering) {
      SoundBgm::getInstance()->playSoundKettei();
      engine::TextEntry::instance().end(this);
      asked_ = Asked::Code;
      if (saveHoldsProgress()) {
        showStep(Step::Asking, "imgExpTransferAsk");
      } else {
        proceed();
      }
    } else if (step_ == Step::Asking) {
      SoundBgm::getInstance()->playSoundKettei();
      proceed();
    }
  }

  void no() {
    if (closing_ || (step_ != Step::Entering && step_ != Step::Asking)) return;
    SoundBgm::getInstance()->playSoundKettei();
    menu();
  }

  // Back to the menu from a line the game answered with; closed from the menu or a wait.
  void ok() {
    if (closing_) return;
    if (step_ == Step::Told) {
      SoundBgm::getInstance()->playSoundKettei();
      menu();
      return;
    }
    // Set before the panel folds, so that further presses during the fold do nothing. Closing from
    // a wait does not cancel the host's request.
    closing_ = true;
    SoundBgm::getInstance()->playSoundKettei();
    engine::TextEntry::instance().end(this);
    foldPopupPanel(*popup_, [this] { removeFromParent(); });
  }

  enum class Asked { Code, Import };

  engine::Widget* popup_ = nullptr;
  engine::DigitLabel* code_ = nullptr;
  Step step_ = Step::Menu;
  std::string line_;
  std::string typed_;
  Asked asked_ = Asked::Code;
  bool closing_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

void setSaveTransferHost(SaveTransferHost* host) {
  installedHost() = host;
}

SaveTransferHost* saveTransferHost() {
  return installedHost();
}

void openTransferPopup(engine::Node& parent) {
  // The tag marks the popup as open until the fold has ended and it removes itself, so a second
  // call before then does nothing.
  if (parent.getChildByTag(kTransferPopupTag) != nullptr) {
    return;
  }
  auto popup = std::make_shared<TransferPopup>();
  TransferPopup* opened = popup.get();
  parent.addChild(std::move(popup), kTransferPopupZOrder, kTransferPopupTag);
  opened->open();
}

std::string transferPopupLine(const engine::Node& parent) {
  // The cast gives null both when no child has the tag and when that child is of another type.
  const auto* popup = dynamic_cast<const TransferPopup*>(parent.getChildByTag(kTransferPopupTag));
  return popup ? popup->line() : std::string();
}

}  // namespace pawsprint
