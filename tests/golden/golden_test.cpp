// Golden replays: every recorded playthrough in replays/ is played headless through the desktop
// program's replay player, with its seed, and must end on the blessed hash of the final state
// (state_dump.h) and of the save file (expected.txt). A change of either is a change of what the
// game does; when it is meant, re-bless with `scripts/golden --bless` (or run this program with
// PAWSPRINT_GOLDEN_BLESS=1), check the new dump, and commit expected.txt with the change.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "desktop/command_line.h"
#include "desktop/program.h"
#include "golden/state_dump.h"
#include "tests/golden/golden_world.h"

namespace golden {
namespace {

namespace fs = std::filesystem;

void writeExpected(const std::map<std::string, Expected>& expected) {
  std::ofstream out(expectedFile(), std::ios::trunc);
  out << "# Blessed golden replays: name, hash of the final state dump, hash of the save file.\n"
         "# Written by `scripts/golden --bless`; see tests/golden/golden_test.cpp.\n";
  for (const auto& [name, hashes] : expected) {
    out << name << ' ' << hashes.state << ' ' << hashes.save << '\n';
  }
}

// Held while it lives: an flock on `path`, which it makes if missing.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const fs::path& path)
      : descriptor_(::open(path.c_str(), O_CREAT | O_RDWR, 0644)) {
    if (descriptor_ >= 0) ::flock(descriptor_, LOCK_EX);
  }
  ~ExclusiveLock() {
    if (descriptor_ >= 0) ::close(descriptor_);  // closing releases the lock
  }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  int descriptor_;
};

bool blessing() {
  const char* bless = std::getenv("PAWSPRINT_GOLDEN_BLESS");
  return bless && std::string_view(bless) == "1";
}

// The actual run's dump and save file, for a developer to compare with a run of the last commit.
fs::path keepActual(const std::string& name, const Outcome& outcome) {
  const fs::path folder = PAWSPRINT_GOLDEN_OUT;
  fs::create_directories(folder);
  std::ofstream(folder / (name + ".dump"), std::ios::binary) << outcome.dump;
  std::ofstream(folder / (name + ".save.dat"), std::ios::binary) << outcome.save;
  return folder;
}

class GoldenReplayTest : public GoldenWorld, public testing::WithParamInterface<std::string> {};

TEST_P(GoldenReplayTest, EndsOnTheBlessedStateAndSave) {
  const std::string& name = GetParam();
  const std::optional<GoldenReplay> replay = loadReplay(name);
  ASSERT_TRUE(replay);
  const Outcome outcome = play(*replay);
  const fs::path kept = keepActual(name, outcome);

  if (blessing()) {
    const ExclusiveLock lock(kept / "expected.lock");  // blessings side by side (ctest -j)
    std::map<std::string, Expected> expected = readExpected();
    expected[name] = {outcome.stateHash(), outcome.saveHash()};
    writeExpected(expected);
    std::cout << "blessed " << name << ' ' << outcome.stateHash() << ' ' << outcome.saveHash()
              << '\n';
    return;
  }
  const std::map<std::string, Expected> expected = readExpected();
  const auto found = expected.find(name);
  ASSERT_NE(found, expected.end())
      << name << " has no line in " << expectedFile() << "; bless it with `scripts/golden --bless`";
  const std::string advice = "\nThe actual dump and save file are in " + kept.string() + "/" +
                             name + ".{dump,save.dat}. If the change is meant, re-bless with " +
                             "`scripts/golden --bless` and commit tests/golden/expected.txt.";
  EXPECT_EQ(outcome.stateHash(), found->second.state)
      << "the final state of " << name << " changed" << advice;
  EXPECT_EQ(outcome.saveHash(), found->second.save)
      << "the save file of " << name << " changed" << advice;
}

// The desktop program itself, as `pawsprint --headless --replay` runs it (its own store, host
// methods and silent audio; the stopped clock is still installed), saves the same file: a replay
// can be watched in the program exactly as the test plays it.
TEST_P(GoldenReplayTest, PlaysToTheSameSaveInTheDesktopProgram) {
  const std::string& name = GetParam();
  const std::optional<GoldenReplay> replay = loadReplay(name);
  ASSERT_TRUE(replay);
  const char* data = std::getenv("PAWSPRINT_DATA");
  ASSERT_NE(data, nullptr) << "run through ctest, or set PAWSPRINT_DATA to the data folder";
  if (replay->startSave) {
    std::ofstream(saveFolder.file("save.dat"), std::ios::binary) << *replay->startSave;
  }
  desktop::Options options;
  options.headless = true;
  options.frames = static_cast<int>(replay->frames);
  options.replayPath = (replayFolder() / (name + ".replay")).string();
  options.saveDirectory = saveFolder.path().string();
  options.dataDirectory = data;
  options.language = kLanguage;
  std::ostringstream out;
  ASSERT_EQ(desktop::runProgram(options, out), 0);

  std::ifstream in(saveFolder.file("save.dat"), std::ios::binary);
  const std::string save{std::istreambuf_iterator<char>(in), {}};
  const auto expected = readExpected();
  const auto found = expected.find(name);
  ASSERT_NE(found, expected.end()) << name << " has no line in " << expectedFile();
  EXPECT_EQ(hexDigest(fnv1a(save)), found->second.save)
      << "the desktop program saved another file than the replay player in the test";
}

INSTANTIATE_TEST_SUITE_P(Replays, GoldenReplayTest, testing::ValuesIn(replayNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenReplayTest);

struct ReplayLength {
  const char* text;
  std::uint64_t frames;
};

TEST(GoldenReplayLength, IsTheFramesLineOrTheLastEventAndASettle) {
  const sdl::InputRecord record{1, {{40, sdl::HostAction::PauseKey}}};
  for (const ReplayLength& c : {ReplayLength{"seed 1\n40 pause\n# frames 300\n", 300},
                                ReplayLength{"# frames 7\nseed 1\n", 7},
                                ReplayLength{"seed 1\n40 pause\n", 40 + kSettleFrames},
                                ReplayLength{"# frame 9\n40 pause\n", 40 + kSettleFrames}}) {
    EXPECT_EQ(framesOf(c.text, record), c.frames) << c.text;
  }
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(framesOf("# frames 12x\n", record), 40 + kSettleFrames),
                          "no number of frames");
}

// A replay removed or renamed without its line would leave a hash that no test checks.
TEST(GoldenExpectations, EveryLineNamesAReplay) {
  const std::vector<std::string> names = replayNames();
  for (const auto& [name, hashes] : readExpected()) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
        << expectedFile() << " names " << name << ", which has no replay";
  }
}

}  // namespace
}  // namespace golden
