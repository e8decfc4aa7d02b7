// The program as the command line runs it headless: timed screenshots at their frames, help, and
// a clear failure for a replay it cannot read.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "core/custom_user_default.h"
#include "desktop/program.h"
#include "desktop/save_folder_lock.h"
#include "tests/support/saved_player.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the whole program in-process through desktop::runProgram, with the options filled in
// directly, and judges each run by its return code, the files it leaves and, for help, the text it
// prints. headless() supplies the shared base: a small frame, a fixed seed and a save folder
// inside the test's own temporary folder. It also turns the showcase on, so a test that wants the
// real game turns it off again and names a data folder.
desktop::Options headless(const testing_support::TempFolder& folder, int frames) {
  desktop::Options options;
  options.headless = true;
  options.frames = frames;
  options.width = 320;
  options.height = 180;
  options.seed = 5;
  options.saveDirectory = folder.file("save");
  options.showcase = true;
  return options;
}

TEST(Program, TakesEachScreenshotAtItsTimeAndTheLastFrame) {
  const testing_support::TempFolder folder;
  desktop::Options options = headless(folder, 30);
  // The times are in seconds and the program runs 60 frames a second, so 30 frames last 0.5 s:
  // 0.25 s falls inside the run, while 5 s would need frame 300.
  options.screenshotsAt = {{0, folder.file("start.png")},
                           {0.25, folder.file("quarter.png")},
                           {5, folder.file("never.png")}};  // beyond the 30 frames
  options.screenshot = folder.file("last.png");
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.file("start.png")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("quarter.png")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("last.png")));
  // A time the run never reaches is no error: the return code above is still 0 and the file is
  // simply absent.
  EXPECT_FALSE(std::filesystem::exists(folder.file("never.png")));
  EXPECT_TRUE(std::filesystem::exists(folder.file("save")));  // the save folder is made
}

TEST(Program, HelpPrintsAndRunsNothing) {
  desktop::Options options;
  // Nothing else is set, neither headless nor any folder, so help has to be answered before the
  // program needs them.
  options.help = true;
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 0);
  EXPECT_NE(out.str().find("--replay"), std::string::npos);
}

TEST(Program, RefusesAReplayItCannotRead) {
  const testing_support::TempFolder folder;
  desktop::Options options = headless(folder, 1);
  options.replayPath = folder.file("missing.record");
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 1);
  {
    // The inner scope closes the stream, so the line is on disk before the program opens the file.
    // This time the file exists, and the refusal has to come from its content.
    std::ofstream broken(folder.file("broken.record"));
    broken << "12 touch sideways 0 1 1\n";
  }
  options.replayPath = folder.file("broken.record");
  EXPECT_EQ(desktop::runProgram(options, out), 1);
}

TEST(Program, FailsWhenAScreenshotCannotBeWritten) {
  const testing_support::TempFolder folder;
  desktop::Options options = headless(folder, 1);
  // The parent folders do not exist. The run itself is the same short one that can succeed, so the
  // 1 comes from the failed write.
  options.screenshot = folder.file("no/such/folder/shot.png");
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 1);
}

// A full device, a file-size limit, a folder in the way: the run fails with status 1 and leaves
// nothing under the asked name (an old file there is kept whole).
TEST(Program, AnOutputThatCannotBeWrittenFailsTheRunAndLeavesNoPartialFile) {
  const struct {
    const char* name;
    bool record;       // else a screenshot
    const char* path;  // nullptr: a file in the temporary folder
    rlim_t sizeLimit;  // 0: none
  } cases[] = {
      {"screenshot to /dev/full", false, "/dev/full", 0},
      {"record to /dev/full", true, "/dev/full", 0},
      {"screenshot past a file-size limit", false, nullptr, 64},
      {"record past a file-size limit", true, nullptr, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testing_support::TempFolder folder;
    desktop::Options options = headless(folder, 20);
    const std::string path = c.path ? c.path : folder.file("out");
    if (!c.path) {
      std::ofstream(path) << "an older file";
    }
    (c.record ? options.recordPath : options.screenshot) = path;
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    if (c.sizeLimit) {
      rlimit limited = previous;
      limited.rlim_cur = c.sizeLimit;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // as the program's main does
    std::ostringstream out;
    const int status = desktop::runProgram(options, out);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, 1);
    if (!c.path) {
      std::ifstream in(path);
      EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == "an older file");
      for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name == "out" || name == "save") << "left behind: " << name;
      }
    }
  }
}

TEST(Program, WithoutADataFolderTheGameRefusesToStartAndSaysWhy) {
  const testing_support::TempFolder folder;
  desktop::Options options = headless(folder, 1);
  options.showcase = false;
  // Nothing creates this path, so the lookup gives a plain "not there"; the next test covers
  // lookups that fail with an error.
  options.dataDirectory = folder.file("no-data-here");
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 1);
}

TEST(Program, ADataPathThatCannotBeLookedUpIsRefusedNotThrown) {
  const testing_support::TempFolder folder;
  // The target is relative to the link's own folder, so the link points at itself and resolving
  // anything below it fails.
  std::filesystem::create_symlink("loop", folder.file("loop"));
  // For both paths the system reports an error instead of "not found", and std::filesystem queries
  // without an error_code throw on that. An exception leaving runProgram would fail the test, as
  // only a returned 1 passes.
  const struct {
    const char* name;
    std::string path;
  } cases[] = {{"a link loop", folder.file("loop/data")},
               {"a name over 255 bytes", folder.file(std::string(300, 'n'))}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    desktop::Options options = headless(folder, 1);
    options.showcase = false;
    options.dataDirectory = c.path;
    std::ostringstream out;
    EXPECT_EQ(desktop::runProgram(options, out), 1);
  }
}

TEST(Program, TheGameStartsOnTheSplashAndSavesItsFirstRunData) {
  // CTest runs the cases in the build folder, where the assets are generated.
  const std::string data = std::filesystem::absolute("data").string();
  // Stops here when the assets are missing, so that a set-up problem is not mistaken for a failed
  // start.
  ASSERT_TRUE(std::filesystem::exists(data + "/pic/picUIFirst/en/Default.png"));
  const testing_support::TempFolder folder;
  desktop::Options options = headless(folder, 150);  // 2.5 s: the splash has faded in
  options.showcase = false;
  options.dataDirectory = data;
  options.language = "en";
  options.screenshot = folder.file("splash.png");
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.file("splash.png")));
  // A first start writes the first-run player data.
  EXPECT_TRUE(std::filesystem::exists(folder.file("save") + "/save.dat"));
}

// The game, in English, going straight into a Hard run the autopilot plays.
desktop::Options autoplayedRun(const testing_support::TempFolder& folder) {
  desktop::Options options = headless(folder, 60 * 60);  // a minute: Hard ends well before
  options.showcase = false;
  options.dataDirectory = std::filesystem::absolute("data").string();
  options.language = "en";
  options.autoplayDifficulty = 2;
  return options;
}

TEST(Program, AutoplayGoesStraightIntoARunAndPlaysItToItsEnd) {
  const testing_support::TempFolder folder;
  const desktop::Options options = autoplayedRun(folder);
  std::ostringstream out;
  ASSERT_EQ(desktop::runProgram(options, out), 0);

  // The run ended and was recorded: one play in the saved lifetime totals, and some distance.
  testing_support::readSavedPlayer(folder.file("save") + "/save.dat",
                                   [](const pawsprint::CustomUserDefault& player) {
                                     EXPECT_EQ(player.mTotalPlay, 1);
                                     EXPECT_GT(player.mMaxMeter[2], 0);
                                   });
}

// Two processes on one save folder: while another holds the folder's lock, a run plays but
// changes no file there; once the other has gone, the next run saves again.
TEST(Program, WhileAnotherProcessHoldsTheSaveFolderARunPlaysReadOnly) {
  const testing_support::TempFolder folder;
  const desktop::Options options = autoplayedRun(folder);
  std::ostringstream out;
  ASSERT_EQ(desktop::runProgram(options, out), 0);
  const std::string save = folder.file("save");
  const auto contentOf = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string saved = contentOf(save + "/save.dat");
  const std::string boards = contentOf(save + "/ranking.txt");
  ASSERT_FALSE(boards.empty());
  {
    // The other process's lock: flock() locks of two opens conflict within one process too.
    const desktop::SaveFolderLock other(save, std::chrono::milliseconds(0));
    ASSERT_EQ(other.state(), desktop::SaveFolderLock::State::Held);
    pawsprint::CustomUserDefault::resetInstanceForTesting();  // a new process reads the file
    ASSERT_EQ(desktop::runProgram(options, out), 0);
    EXPECT_TRUE(contentOf(save + "/save.dat") == saved);
    EXPECT_TRUE(contentOf(save + "/ranking.txt") == boards);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(save)) {
      names.insert(entry.path().filename());
    }
    EXPECT_EQ(names, (std::set<std::string>{"ranking.txt", "save.dat", "save.lock"}));
  }
  pawsprint::CustomUserDefault::resetInstanceForTesting();
  ASSERT_EQ(desktop::runProgram(options, out), 0);
  testing_support::readSavedPlayer(save + "/save.dat",
                                   [](const pawsprint::CustomUserDefault& player) {
                                     EXPECT_EQ(player.mTotalPlay, 2);  // the read-only run not
                                   });
}

TEST(SaveFolderLock, OneHolderAtATimeAndASecondOneSaysWhoHoldsIt) {
  const testing_support::TempFolder folder;
  {
    const desktop::SaveFolderLock first(folder.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(first.state(), desktop::SaveFolderLock::State::Held);
    EXPECT_FALSE(first.waited());
    const desktop::SaveFolderLock second(folder.path(), std::chrono::milliseconds(120));
    EXPECT_EQ(second.state(), desktop::SaveFolderLock::State::HeldElsewhere);
    EXPECT_EQ(second.detail(), "process " + std::to_string(::getpid()));
  }
  const desktop::SaveFolderLock later(folder.path(), std::chrono::milliseconds(0));
  EXPECT_EQ(later.state(), desktop::SaveFolderLock::State::Held);
  // Nothing planted under the lock's name is followed, waited on or written through.
  const testing_support::TempFolder other;
  for (const char* kind : {"fifo", "link"}) {
    SCOPED_TRACE(kind);
    const std::string lock = other.file(desktop::kSaveLockName);
    std::filesystem::remove(lock);
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", lock);
    }
    const desktop::SaveFolderLock planted(other.path(), std::chrono::milliseconds(0));
    EXPECT_EQ(planted.state(), desktop::SaveFolderLock::State::Unavailable);
  }
}

}  // namespace
