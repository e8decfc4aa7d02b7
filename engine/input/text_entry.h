// Typed text for the one field that asks for it: the host hands over what the keyboard (or an
// input method) produces, already composed into UTF-8, and the field that began the entry gets it
// until it ends the entry. While an entry is on, the host takes Return as "done" and leaves Space
// to the text instead of pressing the focused widget. A host with a text field of its own (the
// page's, for a phone's keyboard) shows the field's text as it stands and edits it from there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class TextEntry {
 public:
  struct Receiver {
    std::function<void(std::string_view utf8)> insert;
    std::function<void()> erase;        // the last character (Backspace)
    std::function<void()> confirm;      // Return
    std::function<std::string()> text;  // what the field holds now (UTF-8)
  };

  /// The process's one entry.
  static TextEntry& instance();

  /// Sends typed text to `receiver` from now on; `owner` names who asked, so that only it ends
  /// the entry (a later field takes it over).
  void begin(const void* owner, Receiver receiver);
  /// Ends the entry if `owner` holds it.
  void end(const void* owner);
  /// True while a field takes text (the host then turns its platform's text input on).
  bool active() const { return owner_ != nullptr; }

  void insert(std::string_view utf8) const;
  void erase() const;
  void confirm() const;
  /// What the field holds now; empty while no field takes text.
  std::string text() const;

 private:
  const void* owner_ = nullptr;
  Receiver receiver_;
};

}  // namespace engine
