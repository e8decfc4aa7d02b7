// The real ranking service started as a child process on a free loopback port, for tests that talk
// to it over HTTP, stop it, or kill it in the middle of its work.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ranking_test {

class ServiceProcess {
 public:
  /// Starts the service with `arguments` plus "--listen 127.0.0.1:PORT" (0: a free port) and
  /// waits until it listens. started() tells whether it did; its log goes to `logPath`.
  ServiceProcess(const std::vector<std::string>& arguments, const std::string& logPath,
                 int port = 0);
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;
  /// Kills a service still running, so that none outlives its test.
  ~ServiceProcess();

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  /// SIGKILL, then waits for it.
  void kill();
  /// SIGTERM; the exit status, or -1 when it did not exit by itself.
  int stop();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

/// The service program built beside the tests.
std::string serviceProgram();

/// A loopback port nothing listens on at the moment of the call.
int freePort();

}  // namespace ranking_test
