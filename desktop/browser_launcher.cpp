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

extern char** environ;

namespace desktop {
namespace {

// Longer than any share address of the game; keeps a runaway text from making a huge argument.
constexpr std::size_t kLongestAddress = 8192;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
         });
}

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == ':' || c == '[' || c == ']';
}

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
    std::thread([child, onExit, arguments] {
      int status = 0;
      pid_t waited = 0;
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

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

bool isWebAddress(std::string_view address) {
  if (address.size() > kLongestAddress) {
    return false;
  }
  std::string_view rest;
  if (startsWithIgnoringCase(address, "https://")) {
    rest = address.substr(8);
  } else if (startsWithIgnoringCase(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  // Printable ASCII only: no spaces, no control characters, nothing a terminal or a program
  // could read as the end of the argument.
  if (!std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 127; })) {
    return false;
  }
  // A plain host (and port): no "user@" part, which would make "https://bank@evil" look safe.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.front() != '.' && host.front() != '-' &&
         std::all_of(host.begin(), host.end(), isHostCharacter);
}

std::string findWebAddress(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view from = text.substr(at);
    if (startsWithIgnoringCase(from, "https://") || startsWithIgnoringCase(from, "http://")) {
      const auto end =
          std::find_if(from.begin(), from.end(), [](char c) { return c <= ' ' || c >= 127; });
      const std::string_view candidate =
          from.substr(0, static_cast<std::size_t>(end - from.begin()));
      if (isWebAddress(candidate)) {
        return std::string(candidate);
      }
    }
  }
  return {};
}

std::string tweetAddress(std::string_view text) {
  return "https://twitter.com/intent/tweet?text=" + percentEncode(text);
}

std::string facebookShareAddress(std::string_view text) {
  std::string address = "https://www.facebook.com/sharer/sharer.php?";
  if (const std::string link = findWebAddress(text); !link.empty()) {
    address += "u=" + percentEncode(link) + "&";
  }
  return address + "quote=" + percentEncode(text);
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
  launcher_ = spawnLauncher(exitReport());
}

ExitReport Browser::exitReport() const {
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
    addresses.swap(failed_->addresses);
  }
  if (unopened_) {
    for (const std::string& address : addresses) {
      unopened_(address);
    }
  }
}

bool Browser::open(std::string_view address) {
  if (!isWebAddress(address)) {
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
