/*
 * Spawns a program with a rewritten environment and its output in a log file, then collects its
 * end through waitpid. The destructor, killAfter() and wait() go through reap(), which alone sets
 * reaped_ and end_. Once reaped_ is set no further signal or wait is sent, as the system may give
 * the pid to another process.
 */
#include "tests/robustness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace robustness {
namespace {

std::vector<std::string> childEnvironment() {
  std::vector<std::string> variables;
  for (char** at = environ; *at; ++at) {
    const std::string variable = *at;
    if (!variable.starts_with("SDL_VIDEODRIVER=") && !variable.starts_with("SDL_AUDIODRIVER=")) {
      variables.push_back(variable);
    }
  }
  // Inherited values were dropped above: with two entries of one name, which one counts would be
  // up to the reader.
  variables.push_back("SDL_VIDEODRIVER=dummy");
  variables.push_back("SDL_AUDIODRIVER=dummy");
  return variables;
}

// The result points into `texts`, which must stay alive and unchanged until the spawn; the null
// marks the array's end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& logPath) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = childEnvironment();
  std::vector<char*> argvPointers = pointers(argv);
  std::vector<char*> environmentPointers = pointers(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the open, so that stderr joins the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argvPointers.data(),
                  environmentPointers.data()) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
  if (started() && !reaped_) {
    ::kill(pid_, SIGKILL);
    reap(0);
  }
}

ChildEnd ChildProcess::reap(int options) {
  int status = 0;
  pid_t result = -1;
  do {
    result = ::waitpid(pid_, &status, options);
  } while (result < 0 && errno == EINTR);
  if (result != pid_) {
    return end_;  // still running (WNOHANG) or not ours to wait for
  }
  reaped_ = true;
  // A child ended by signal 11 gives {false, 139}, one ended by SIGKILL {true, 137}.
  if (WIFSIGNALED(status)) {
    end_ = {WTERMSIG(status) == SIGKILL, 128 + WTERMSIG(status)};
  } else if (WIFEXITED(status)) {
    end_ = {false, WEXITSTATUS(status)};
  }
  return end_;
}

ChildEnd ChildProcess::killAfter(std::chrono::microseconds delay) {
  if (!started()) return end_;
  std::this_thread::sleep_for(delay);
  // A child that ended during the delay keeps its own exit status here.
  reap(WNOHANG);
  if (!reaped_) {
    ::kill(pid_, SIGKILL);
    reap(0);
  }
  return end_;
}

ChildEnd ChildProcess::wait() {
  if (started() && !reaped_) reap(0);
  return end_;
}

}  // namespace robustness
