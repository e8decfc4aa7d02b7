#include "desktop/browser_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/core/log.h"
#include "host/web_address.h"

extern char** environ;

namespace desktop {
namespace {

struct Spawner {
  std::vector<pid_t> children;

  void reap() {
    std::erase_if(children, [](pid_t child) {
      int status = 0;
      return waitpid(child, &status, WNOHANG) != 0;
    });
  }

  bool operator()(const std::vector<std::string>& arguments) {
    reap();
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
                  "cannot start " + arguments[0] + ": " + std::strerror(error) +
                      "; install xdg-utils to open web pages");
      return false;
    }
    children.push_back(child);
    return true;
  }
};

}  // namespace

Launcher spawnLauncher() {
  auto spawner = std::make_shared<Spawner>();
  return [spawner](const std::vector<std::string>& arguments) { return (*spawner)(arguments); };
}

bool Browser::open(std::string_view address) {
  if (!host::isWebAddress(address)) {
    engine::log(engine::LogLevel::Warning, "browser",
                "refused to open '" + host::printableForLog(address) +
                    "': only http and https addresses are opened");
    return false;
  }
  return launcher_({"xdg-open", std::string(address)});
}

}  // namespace desktop
