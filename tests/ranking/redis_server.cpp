/*
 * Runs redis-server as a child process and steers it by signals and commands. start() forks, then
 * polls until the server answers; save() writes a snapshot into the folder, which kill() followed
 * by start(true) loads again. pid_ ties them together: above zero it names the child to kill and
 * reap. start() overwrites it unread, so kill() must come before a second start.
 */
#include "tests/ranking/redis_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "ranking/service/redis_client.h"

namespace ranking_test {
namespace {

constexpr const char* kProgram = "/usr/bin/redis-server";

}  // namespace

RedisServer::RedisServer() : available_(::access(kProgram, X_OK) == 0) {}

RedisServer::~RedisServer() {
  kill();
}

bool RedisServer::start(bool fromSnapshot) {
  if (!available_) {
    return false;
  }
  if (!fromSnapshot) {
    std::filesystem::remove(folder_.file("dump.rdb"));
  }
  // Port 0 turns TCP off, and the empty save rule stops automatic snapshots, so dump.rdb comes
  // from save().
  std::vector<std::string> arguments{kProgram,
                                     "--port",
                                     "0",
                                     "--unixsocket",
                                     address(),
                                     "--dir",
                                     folder_.path().string(),
                                     "--save",
                                     "",
                                     "--appendonly",
                                     "no",
                                     "--logfile",
                                     folder_.file("redis.log")};
  // These pointers refer into `arguments`, which must stay unchanged until execv; the closing null
  // marks the list's end.
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Ready once it answers PING on its socket (and has loaded the snapshot).
  for (int attempt = 0; attempt < 200; ++attempt) {
    try {
      ranking::RedisConnection connection(address(), std::chrono::milliseconds(500));
      if (connection.command({"PING"}).text == "PONG") {
        return true;
      }
    } catch (const ranking::RedisError&) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

void RedisServer::kill() {
  // The guard matters: signalling pid -1 would reach every process this user may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    // SIGKILL leaves Redis no chance to remove its socket file.
    std::filesystem::remove(address());
  }
}

bool RedisServer::save() {
  try {
    ranking::RedisConnection connection(address(), std::chrono::milliseconds(5000));
    return connection.command({"SAVE"}).text == "OK";
  } catch (const ranking::RedisError&) {
    return false;
  }
}

}  // namespace ranking_test
