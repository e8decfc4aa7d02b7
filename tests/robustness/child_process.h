// Starting the desktop program as a child process and ending it, for tests that must see the real
// program (its own main, its own file store) die at a moment of their choosing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace robustness {

/// How a child ended.
struct ChildEnd {
  bool killed = false;  // by SIGKILL, as asked
  int exitStatus = -1;  // when it exited by itself
};

class ChildProcess {
 public:
  /// Starts `program` with `arguments`, SDL's dummy drivers and stdout and stderr sent to
  /// `logPath`. started() tells whether that worked.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& logPath);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  /// Kills and reaps a child still running, so that none outlives its test.
  ~ChildProcess();

  bool started() const { return pid_ > 0; }
  /// Sends SIGKILL after `delay` unless the child has ended, then waits for it.
  ChildEnd killAfter(std::chrono::microseconds delay);
  /// Waits for the child to end by itself.
  ChildEnd wait();

 private:
  ChildEnd reap(int options);

  pid_t pid_ = -1;
  bool reaped_ = false;
  ChildEnd end_;
};

}  // namespace robustness
