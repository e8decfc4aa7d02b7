/*
 * Hands web addresses to xdg-open and learns of failure in two ways. If the program cannot be
 * started, open() calls the unopened handler at once. If it starts but ends badly, the thread that
 * waited for it puts the address on a list under a mutex, and poll() later passes it to the same
 * handler on the caller's thread.
 */
#include "desktop/browser_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "host/web_address.h"

extern char** environ;

namespace desktop {
namespace {

// Each started program is waited for by a thread of its own, so it is reaped the moment it ends
// rather than lingering as a zombie until something looks; the thread ends with it.
bool spawn(const std::vector<std::string>& arguments, const ExitReport& onExit) {
  if (arguments.empty()) {
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));  // posix_spawn's signature, not mutated
  }
  // posix_spawnp finds the end of the arguments by this null pointer. The others point into
  // `arguments`, which outlives the call.
  argv.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    engine::log(engine::LogLevel::Warning, "browser",
                "cannot start " + engine::quotedText(arguments[0]) + ": " + std::strerror(error) +
                    "; install xdg-utils to open web pages");
    return false;
  }
  try {
    // The thread is detached and outlives this call, so it holds copies, not references.
    std::thread([child, onExit, arguments] {
      int status = 0;
      pid_t waited = 0;
      // A signal can interrupt the wait before the child has ended; EINTR therefore means wait
      // again.
      while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
      }
      if (onExit && waited == child) {
        onExit(arguments, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      }
    }).detach();
  } catch (const std::system_error& error) {
    // No thread to spare: the program still runs, it is only reaped when this one ends.
    engine::log(engine::LogLevel::Warning, "browser",
                std::string("cannot wait for the started program: ") + error.what());
  }
  return true;
}

}  // namespace

Launcher spawnLauncher(ExitReport onExit) {
  return [onExit = std::move(onExit)](const std::vector<std::string>& arguments) {
    return spawn(arguments, onExit);
  };
}

struct Browser::FailedOpens {
  std::mutex mutex;
  std::vector<std::string> addresses;
};

Browser::Browser(Launcher launcher, UnopenedAddress unopened)
    : launcher_(std::move(launcher)),
      unopened_(std::move(unopened)),
      failed_(std::make_shared<FailedOpens>()) {}

Browser::Browser(UnopenedAddress unopened) : Browser(Launcher{}, std::move(unopened)) {
  // Set in the body because exitReport() shares failed_, which exists only once the delegated
  // constructor has run.
  launcher_ = spawnLauncher(exitReport());
}

ExitReport Browser::exitReport() const {
  // Captures the shared list rather than `this`, so a late report still has somewhere to write
  // after the browser is gone.
  return [failed = failed_](const std::vector<std::string>& arguments, int exitCode) {
    if (exitCode == 0 || arguments.size() != 2 || arguments[0] != "xdg-open") {
      return;
    }
    engine::log(engine::LogLevel::Warning, "browser",
                "xdg-open could not open the page (exit code " + std::to_string(exitCode) +
                    "); is a web browser installed?");
    const std::lock_guard lock(failed->mutex);
    failed->addresses.push_back(arguments[1]);
  };
}

void Browser::poll() {
  std::vector<std::string> addresses;
  {
    const std::lock_guard lock(failed_->mutex);
    // Swapping keeps the lock short: the handler runs unlocked and cannot hold up a reporting
    // thread.
    addresses.swap(failed_->addresses);
  }
  if (unopened_) {
    for (const std::string& address : addresses) {
      unopened_(address);
    }
  }
}

bool Browser::open(std::string_view address) {
  if (!host::isWebAddress(address)) {
    engine::log(engine::LogLevel::Warning, "browser",
                "refused to open " + engine::quotedText(address) +
                    ": only http and https addresses are opened");
    return false;
  }
  // True means only that xdg-open started; whether a page opened is known when it ends.
  if (launcher_({"xdg-open", std::string(address)})) {
    return true;
  }
  if (unopened_) {
    unopened_(address);
  }
  return false;
}

}  // namespace desktop
