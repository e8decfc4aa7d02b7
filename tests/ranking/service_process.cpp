/*
 * Runs the ranking service as a child process and learns its port from the first line it prints.
 * The constructor forks with the child's standard output on a pipe, reads up to a newline and
 * leaves the port at 0 when none was announced, which started() reports as a failure. stop() and
 * kill() both reap the child and set pid_ to -1, so the destructor does nothing after either.
 */
#include "tests/ranking/service_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace ranking_test {
namespace {

constexpr int kStartMilliseconds = 20'000;

// The port from the service's first line ("... listening on http://127.0.0.1:PORT (...)").
int portFromLine(std::string_view line) {
  const std::size_t at = line.find("127.0.0.1:");
  if (at == std::string_view::npos) {
    return 0;
  }
  // The searched text is 10 characters long, and atoi stops at the first character after the
  // digits.
  return std::atoi(std::string(line.substr(at + 10)).c_str());
}

}  // namespace

std::string serviceProgram() {
  return PAWSPRINT_RANKING_PROGRAM;
}

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // The port in the address is 0, so bind picks a free one and getsockname tells which.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& arguments,
                               const std::string& logPath, int port) {
  int pipeEnds[2];
  // O_CLOEXEC closes both pipe ends at exec, while the copies made by dup2 stay open as the
  // child's output streams.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    return;
  }
  std::vector<std::string> all{serviceProgram(), "--listen", "127.0.0.1:" + std::to_string(port)};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must not change from here until exec.
  for (std::string& argument : all) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  std::string line;
  pollfd waiting{pipeEnds[0], POLLIN, 0};
  // The line may arrive in pieces. The time limit holds for each wait, not for their sum, and a
  // child that dies early ends the loop through end of file.
  while (pid_ > 0 && line.find('\n') == std::string::npos &&
         ::poll(&waiting, 1, kStartMilliseconds) == 1) {
    char buffer[256];
    const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) {
      break;
    }
    line.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  port_ = portFromLine(line);
}

ServiceProcess::~ServiceProcess() {
  kill();
}

void ServiceProcess::kill() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

int ServiceProcess::stop() {
  if (pid_ <= 0) {
    return -1;
  }
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by a signal has no exit status, so it gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace ranking_test
