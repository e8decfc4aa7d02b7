// Kills a writer that flushes a file store in a loop, a thousand times at random moments, and
// checks after every kill that the file loads cleanly and holds one whole iteration: the one
// before the flush that was cut short, or the one it was writing, never a mix and never nothing.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include "engine/store/file_store.h"
#include "tests/engine/store/iteration_record.h"
#include "tests/engine/store/store_test_support.h"

extern char** environ;

namespace {

using store_test::LogCapture;
using store_test::TempFolder;

constexpr int kKills = 1000;
// Delays after the writer has loaded the file; a flush takes a few hundred microseconds here, so
// this spans the opening, the first flush and several later ones.
constexpr int kMaxDelayMicroseconds = 3000;

// One run of the writer: started with its stdout on a pipe, ready once it has loaded the file.
class WriterRun {
 public:
  explicit WriterRun(const std::string& settingsPath) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      return;
    }
    readEnd_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string program = STORE_KILL_WRITER;
    std::string argument = settingsPath;
    char* argv[] = {program.data(), argument.data(), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);  // the child holds the only write end, so its death ends the pipe
  }
  WriterRun(const WriterRun&) = delete;
  WriterRun& operator=(const WriterRun&) = delete;
  ~WriterRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (readEnd_ >= 0) {
      ::close(readEnd_);
    }
  }

  /// Waits for the writer's first report, which it sends once the file is loaded.
  bool waitUntilReady() { return readByte() == 'r'; }

  /// Kills the writer and returns how many flushes it completed, or -1 if it had already ended.
  int killAndCountFlushes() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(std::exchange(pid_, -1), &status, 0);
    int flushes = 0;
    while (readByte() == 'f') {
      ++flushes;
    }
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return killed ? flushes : -1;
  }

  bool started() const { return pid_ > 0 && readEnd_ >= 0; }

 private:
  int readByte() {
    char byte = 0;
    for (;;) {
      const ssize_t count = ::read(readEnd_, &byte, 1);
      if (count == 1) {
        return byte;
      }
      if (count < 0 && errno == EINTR) {
        continue;
      }
      return -1;
    }
  }

  pid_t pid_ = -1;
  int readEnd_ = -1;
};

TEST(StoreKill, EveryKillLeavesTheLastCompletedFlushOrTheOneInProgress) {
  TempFolder folder;
  const std::string path = folder.file("settings.bin");
  const unsigned seed = std::random_device{}();
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
  SCOPED_TRACE("delay seed " + std::to_string(seed));

  int held = 0;  // the iteration in the file after the previous kill
  long flushesObserved = 0;
  int killsInsideAFlush =
      0;  // a temporary file was left behind: the kill hit between open and rename
  for (int kill = 1; kill <= kKills; ++kill) {
    std::filesystem::remove(path + ".tmp");  // so that one found after the kill is this run's
    WriterRun writer(path);
    ASSERT_TRUE(writer.started()) << "cannot start " << STORE_KILL_WRITER;
    ASSERT_TRUE(writer.waitUntilReady()) << "kill " << kill << ": the writer did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(delay(generator)));
    const int flushes = writer.killAndCountFlushes();
    ASSERT_GE(flushes, 0) << "kill " << kill << ": the writer ended before it was killed";
    flushesObserved += flushes;
    killsInsideAFlush += store_test::exists(path + ".tmp") ? 1 : 0;

    LogCapture log;
    const engine::FileStore reopened(path);
    ASSERT_TRUE(log.lines().empty()) << "kill " << kill << ": " << log.lines().front();
    const auto result = store_test::iterationHeld(reopened);
    ASSERT_TRUE(std::holds_alternative<int>(result))
        << "kill " << kill << ": " << std::get<std::string>(result);
    const int now = std::get<int>(result);
    // Every flush that reported success is in the file; at most one more got as far as its rename.
    ASSERT_GE(now, held + flushes) << "kill " << kill << ": a completed flush was lost";
    ASSERT_LE(now, held + flushes + 1) << "kill " << kill << ": more flushes than were written";
    held = now;
  }
  EXPECT_GT(flushesObserved, 0);
  std::cout << "kills: " << kKills << ", flushes observed: " << flushesObserved
            << ", iterations in the file: " << held
            << ", kills inside a flush: " << killsInsideAFlush << ", delay seed: " << seed << "\n";
  RecordProperty("kills", kKills);
  RecordProperty("flushes_observed", static_cast<int>(flushesObserved));
  RecordProperty("kills_inside_a_flush", killsInsideAFlush);
}

}  // namespace
