// Opening the default browser: addresses are checked (host/web_address.h: http and https only,
// printable ASCII, a plain host) and handed to xdg-open as one argument of posix_spawn, never
// through a shell, so no text of the game or of a setting can become a command.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

/// Starts a program: the first element is its name (looked up in PATH), the rest its arguments,
/// each passed on as it is. Returns whether it was started. Tests pass a recorder.
using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

/// Told, from the thread that waited for it, how a started program ended (its exit code, or -1
/// when a signal ended it).
using ExitReport = std::function<void(const std::vector<std::string>& arguments, int exitCode)>;

/// A launcher that starts programs with posix_spawnp and reaps them as they end, reporting each
/// end to `onExit` if given.
Launcher spawnLauncher(ExitReport onExit = {});

/// What the host does with a web address it could not open (the player is shown it instead).
using UnopenedAddress = std::function<void(std::string_view address)>;

class Browser {
 public:
  explicit Browser(Launcher launcher, UnopenedAddress unopened = {});
  /// The real one: xdg-open started by spawnLauncher, its failed ends reported to poll().
  explicit Browser(UnopenedAddress unopened);

  /// Opens `address` with xdg-open; refuses (and logs) anything but a web address. When the
  /// opener cannot be started, the address goes to the unopened handler at once.
  bool open(std::string_view address);

  /// For spawnLauncher: an opener that ended with a failure (xdg-open finds no browser) hands
  /// its address over, from any thread, for the next poll. It outlives the browser safely.
  ExitReport exitReport() const;
  /// On the game's thread, once a frame: the addresses whose opener failed since go to the
  /// unopened handler.
  void poll();

 private:
  struct FailedOpens;

  Launcher launcher_;
  UnopenedAddress unopened_;
  std::shared_ptr<FailedOpens> failed_;
};

}  // namespace desktop
