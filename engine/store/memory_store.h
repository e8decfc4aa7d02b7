// A settings store that lives in memory only: the store of tests, and the base of the file store.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/settings_store.h"

namespace engine {

class MemoryStore : public SettingsStore {
 public:
  using Value = std::variant<bool, int, std::string>;
  using Entries = std::map<std::string, Value, std::less<>>;

  bool getBool(std::string_view key) const override;
  int getInt(std::string_view key) const override;
  std::string getString(std::string_view key) const override;

  void setBool(std::string_view key, bool value) override;
  void setInt(std::string_view key, int value) override;
  void setString(std::string_view key, std::string_view value) override;

  /// Counts the flushes; nothing is written anywhere.
  bool flush() override;

  const Entries& entries() const { return entries_; }
  void replaceEntries(Entries entries) { entries_ = std::move(entries); }
  std::size_t flushCount() const { return flushCount_; }

 private:
  template <typename T>
  T get(std::string_view key) const;
  void set(std::string_view key, Value value);

  Entries entries_;
  std::size_t flushCount_ = 0;
};

}  // namespace engine
