// Who the player is to the online ranking: the secret id made at first start and the display name,
// kept in a file of their own beside the save file (not among the game's keys), readable by the
// owner only.
#pragma once

#include <optional>
#include <string>

namespace ranking {

struct PlayerIdentity {
  /// The secret id (32 hex digits), sent only to the ranking service.
  std::string token;
  /// The chosen display name; empty until one is chosen (the service then shows a default one).
  std::string name;
};

/// The identity kept in `path`, made (and written) when the file is missing. A damaged file is
/// set aside as "<path>.damaged" and replaced by a fresh identity. Nothing when no identity can be
/// kept (the operating system gives no randomness, or the folder cannot be written): the game then
/// stays off the online ranking.
std::optional<PlayerIdentity> loadOrCreateIdentity(const std::string& path);

/// Writes `identity` to `path`; the reason when it failed.
std::optional<std::string> saveIdentity(const std::string& path, const PlayerIdentity& identity);

/// Writes `identity` with the display name `name` to `path` (nothing when `path` is empty); a
/// failure is logged, and the name then holds for the session only. True when written.
bool keepDisplayName(const std::string& path, PlayerIdentity identity, const std::string& name);

}  // namespace ranking
