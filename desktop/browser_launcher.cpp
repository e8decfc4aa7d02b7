#include "desktop/browser_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
bool spawn(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));  // posix_spawn's signature, not mutated
  }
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
    std::thread([child] {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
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

Launcher spawnLauncher() {
  return spawn;
}

bool Browser::open(std::string_view address) {
  if (!host::isWebAddress(address)) {
    engine::log(engine::LogLevel::Warning, "browser",
                "refused to open " + engine::quotedText(address) +
                    ": only http and https addresses are opened");
    return false;
  }
  if (launcher_({"xdg-open", std::string(address)})) {
    return true;
  }
  if (unopened_) {
    unopened_(address);
  }
  return false;
}

}  // namespace desktop
