// Running a piece of a test as an unprivileged user, so that file permissions deny it what they
// deny a player: root ignores them. The piece runs in a forked child (as "nobody" when the test
// runs as root, as the test's own user otherwise) and its result comes back as the exit code.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace testing_support {

/// The exit code (0-99) `body` gave in the child; nothing when no child could be run so.
inline std::optional<int> resultAsAnotherUser(const std::function<int()>& body) {
  constexpr int kCannotSwitch = 100;
  const pid_t child = ::fork();
  if (child < 0) {
    return std::nullopt;
  }
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(kCannotSwitch);
    }
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) >= kCannotSwitch) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace testing_support
