// A Redis server of the test's own (Debian's redis-server), reached only through a Unix socket in
// a folder of its own, so tests never meet each other's data or anyone's port. It can be killed
// and started again, empty or from the snapshot it saved.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace ranking_test {

class RedisServer {
 public:
  RedisServer();
  ~RedisServer();
  RedisServer(const RedisServer&) = delete;
  RedisServer& operator=(const RedisServer&) = delete;

  /// False when no redis-server is installed (scripts/setup-deps --dev installs it).
  bool available() const { return available_; }
  /// The socket's path: what --redis takes.
  std::string address() const { return folder_.file("redis.sock"); }

  /// Starts the server; `fromSnapshot` loads the dump.rdb a save() left, else it starts empty.
  bool start(bool fromSnapshot = false);
  /// SIGKILL: the data is gone with it (but for a saved snapshot).
  void kill();
  /// Writes a snapshot of what it holds now (SAVE).
  bool save();

 private:
  testing_support::TempFolder folder_{"pawsprint-redis"};
  bool available_ = false;
  pid_t pid_ = -1;
};

}  // namespace ranking_test
