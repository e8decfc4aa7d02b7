// The key-value settings store the game saves its player data in: boolean, integer and text
// entries by key. A missing key reads as false, 0 or empty text. Changes are held in memory until
// flush() writes them out.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Where the last flush stands on its way to lasting storage: a browser writes it after flush()
/// returns, and a change the player is told about waits for Stored (or Failed, which is told).
enum class FlushState { Stored, Writing, Failed };

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  /// The boolean entry of `key`; false when missing or of another kind.
  virtual bool getBool(std::string_view key) const = 0;
  /// The integer entry of `key`; 0 when missing or of another kind.
  virtual int getInt(std::string_view key) const = 0;
  /// The text entry of `key`, byte for byte; empty when missing or of another kind.
  virtual std::string getString(std::string_view key) const = 0;

  virtual void setBool(std::string_view key, bool value) = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  /// Stores any byte sequence, zero bytes included.
  virtual void setString(std::string_view key, std::string_view value) = 0;

  /// Writes every entry to lasting storage. Returns false (and logs) when that failed; the
  /// entries stay in memory either way.
  virtual bool flush() = 0;

  /// Stored unless the last flush is still on its way (Writing) or did not land (Failed).
  virtual FlushState flushState() const { return FlushState::Stored; }
};

/// The store the game saves into, installed by the host (the desktop's file store, a test's
/// memory store). Before any is installed this is a process-wide memory store, so nothing is lost
/// within the process and nothing crashes.
SettingsStore& settingsStore();

/// Installs `store` (not owned; it must outlive its use), or the fallback memory store for nullptr.
void setSettingsStore(SettingsStore* store);

}  // namespace engine
