/*
 * Passes typed text to the field that last called begin(), holding one owner with its handlers,
 * until that owner calls end().
 */
#include "engine/input/text_entry.h"

namespace engine {

TextEntry& TextEntry::instance() {
  static TextEntry entry;
  return entry;
}

void TextEntry::begin(const void* owner, Receiver receiver) {
  // A null owner leaves the entry inactive, whatever the receiver holds.
  owner_ = owner;
  receiver_ = std::move(receiver);
}

void TextEntry::end(const void* owner) {
  // After a later field's begin(), the earlier field's end() changes nothing.
  if (owner_ == owner) {
    owner_ = nullptr;
    receiver_ = {};
  }
}

// Each call copies the handler first: a handler may end the entry (and so drop itself).
void TextEntry::insert(std::string_view utf8) const {
  if (active() && receiver_.insert) {
    const auto handler = receiver_.insert;
    handler(utf8);
  }
}

void TextEntry::erase() const {
  if (active() && receiver_.erase) {
    const auto handler = receiver_.erase;
    handler();
  }
}

void TextEntry::confirm() const {
  if (active() && receiver_.confirm) {
    const auto handler = receiver_.confirm;
    handler();
  }
}

std::string TextEntry::text() const {
  // Tested first because calling an empty std::function throws.
  return active() && receiver_.text ? receiver_.text() : std::string();
}

}  // namespace engine
