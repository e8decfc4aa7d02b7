// Opening the default browser: addresses are checked (host/web_address.h: http and https only,
// printable ASCII, a plain host) and handed to xdg-open as one argument of posix_spawn, never
// through a shell, so no text of the game or of a setting can become a command.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

/// Starts a program: the first element is its name (looked up in PATH), the rest its arguments,
/// each passed on as it is. Returns whether it was started. Tests pass a recorder.
using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

/// A launcher that starts programs with posix_spawnp and reaps them as they end.
Launcher spawnLauncher();

/// What the host does with a web address it could not open (the player is shown it instead).
using UnopenedAddress = std::function<void(std::string_view address)>;

class Browser {
 public:
  explicit Browser(Launcher launcher, UnopenedAddress unopened = {})
      : launcher_(std::move(launcher)), unopened_(std::move(unopened)) {}

  /// Opens `address` with xdg-open; refuses (and logs) anything but a web address. When the
  /// opener cannot be started, the address goes to the unopened handler.
  bool open(std::string_view address);

 private:
  Launcher launcher_;
  UnopenedAddress unopened_;
};

}  // namespace desktop
