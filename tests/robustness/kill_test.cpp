// The desktop program killed at random moments while it plays a replay that saves often. After
// every kill the save file must hold exactly the state of the last save that completed before the
// kill (a watch on the folder counts the completed saves: each ends in a rename onto the file), or
// the start state when none did; never a broken or empty file. Then the program must start again
// on it and leave it as it was. PAWSPRINT_KILLS sets the number of kills (200 unless set;
// scripts/kill-test runs 10,000), PAWSPRINT_KILL_WORKERS the programs killed side by side, and
// PAWSPRINT_PROGRAM another program to kill than the one of this build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <unistd.h>

#include "core/custom_user_default.h"
#include "core/player_data_tables.h"
#include "core/scrambled_value.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_file.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/rename_watch.h"
#include "tests/robustness/saving_replay.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Entries = engine::MemoryStore::Entries;
using robustness::ChildEnd;
using robustness::ChildProcess;
using robustness::RenameWatch;

constexpr std::uint64_t kSeed = 4242;
constexpr int kDefaultKills = 200;

int fromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The time of the last login bonus is the clock's at the moment it was paid, which differs from
// run to run; every other entry must match exactly.
Entries withoutLoginTime(Entries entries) {
  entries.erase(std::string(pawsprint::player_data::kTimePlayField.key));
  return entries;
}

// What one worker found: kills, which saved state each kill left, and what went wrong.
struct WorkerReport {
  int kills = 0;
  int endedBeforeKill = 0;
  std::vector<int> leftState;  // kills after no save, one save, two... completed
  std::vector<std::string> failures;
};

class KillTest : public testing_support::GameHarness {
 protected:
  std::vector<std::string> replayArguments(const fs::path& folder) const {
    return {"--headless",
            "--frames",
            std::to_string(replay_.frames),
            "--replay",
            replayPath_.string(),
            "--save-dir",
            folder.string(),
            "--data",
            dataFolder_,
            "--seed",
            std::to_string(kSeed),
            "--lang",
            "en"};
  }

  // What is wrong with the folder after `completed` saves of the replay; empty when nothing.
  std::string examine(const fs::path& folder, int completed) const {
    for (const auto& item : fs::directory_iterator(folder)) {
      if (item.path().filename().string().find(".damaged") != std::string::npos) {
        return "a file was set aside: " + item.path().filename().string();
      }
    }
    const fs::path save = folder / "save.dat";
    if (!fs::exists(save)) return "the save file is gone";
    const engine::SettingsFileContent content = engine::readSettingsFile(readBytes(save));
    if (!content.entries) return "the save file is unreadable: " + content.problem;
    if (content.entries->empty()) return "the save file is empty";
    // The program saves once more as it ends: the state of its last save again.
    if (completed < 0 || static_cast<std::size_t>(completed) > reference_.size()) {
      return std::to_string(completed) + " saves completed, more than the replay makes";
    }
    const std::size_t expected = std::min<std::size_t>(completed, reference_.size() - 1);
    if (withoutLoginTime(*content.entries) != reference_[expected]) {
      const auto match =
          std::find(reference_.begin(), reference_.end(), withoutLoginTime(*content.entries));
      return "after " + std::to_string(completed) + " completed saves the file holds " +
             (match == reference_.end()
                  ? std::string("no state the game saved")
                  : "the state of save " + std::to_string(match - reference_.begin()));
    }
    if (expected == 0 ? *content.entries != start_ : !loginTimeIsOfThisTest(*content.entries)) {
      return "the time of the login bonus is not the one saved";
    }
    // The store itself must take it as it is.
    engine::FileStore store(save.string());
    if (!store.setAsidePath().empty()) return "the file store set the save aside";
    return {};
  }

  // The login bonus of the replay was paid while this test ran.
  bool loginTimeIsOfThisTest(const Entries& entries) const {
    const auto found = entries.find(pawsprint::player_data::kTimePlayField.key);
    const auto* text = found == entries.end() ? nullptr : std::get_if<std::string>(&found->second);
    const std::optional<int> time = text ? pawsprint::unscrambleInt(*text) : std::nullopt;
    return time && *time >= testBegan_ && *time <= std::time(nullptr) + 1;
  }

  std::string restartOn(const fs::path& folder) const {
    const std::string before = readBytes(folder / "save.dat");
    ChildProcess restart(program_,
                         {"--headless", "--frames", "1", "--save-dir", folder.string(), "--data",
                          dataFolder_, "--lang", "en"},
                         (folder / "restart.log").string());
    const ChildEnd end = restart.wait();
    if (end.exitStatus != 0) {
      return "the program did not start again (status " + std::to_string(end.exitStatus) +
             "; see " + (folder / "restart.log").string() + ")";
    }
    if (readBytes(folder / "save.dat") != before) {
      return std::string("starting again changed the save");
    }
    return {};
  }

  void runWorker(int index, std::atomic<int>& claimed, int target, WorkerReport& report) const {
    const fs::path folder = workFolder_.path() / ("worker-" + std::to_string(index));
    fs::create_directories(folder);
    std::mt19937 random(static_cast<std::uint32_t>(kSeed * 1000 + index));
    std::uniform_int_distribution<long> moment(0, referenceRun_.count());
    report.leftState.assign(reference_.size(), 0);
    while (claimed.fetch_add(1) < target) {
      for (int attempt = 0; attempt < 20; ++attempt) {
        // Whatever a previous kill left beside it (a temporary file) stays: a real start meets it.
        writeBytes(folder / "save.dat", startBytes_);
        const std::chrono::microseconds delay(moment(random));
        RenameWatch watch(folder.string());
        if (!watch.valid()) {
          report.failures.push_back("cannot watch " + folder.string());
          return;
        }
        ChildProcess child(program_, replayArguments(folder), (folder / "run.log").string());
        if (!child.started()) {
          report.failures.push_back("cannot start " + program_);
          return;
        }
        const ChildEnd end = child.killAfter(delay);
        if (!end.killed) {
          ++report.endedBeforeKill;
          if (end.exitStatus != 0) {
            report.failures.push_back("the replay ended with status " +
                                      std::to_string(end.exitStatus));
            return;
          }
          continue;
        }
        ++report.kills;
        const int completed = watch.renamesOnto("save.dat");
        std::string problem = examine(folder, completed);
        if (problem.empty()) {
          ++report.leftState[std::min<std::size_t>(completed, report.leftState.size() - 1)];
          problem = restartOn(folder);
        }
        if (!problem.empty()) {
          report.failures.push_back("kill after " + std::to_string(delay.count()) +
                                    " us: " + problem);
          // Kept for a look after the test: the work folder goes with it.
          const fs::path kept = failureFolder() / ("worker-" + std::to_string(index) + "-kill-" +
                                                   std::to_string(report.kills));
          fs::create_directories(kept);
          fs::copy(folder, kept,
                   fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        break;
      }
    }
  }

  static fs::path failureFolder() {
    return fs::temp_directory_path() / ("pawsprint-kill-failures-" + std::to_string(::getpid()));
  }

  std::string program_ =
      std::getenv("PAWSPRINT_PROGRAM") ? std::getenv("PAWSPRINT_PROGRAM") : PAWSPRINT_PROGRAM;
  std::string dataFolder_;
  testing_support::TempFolder workFolder_{"pawsprint-kill"};
  fs::path replayPath_;
  robustness::SavingReplay replay_;
  std::string startBytes_;
  std::time_t testBegan_ = std::time(nullptr);
  Entries start_;
  // The start, then the state of each save in order, without the login time.
  std::vector<Entries> reference_;
  std::chrono::microseconds referenceRun_{0};
};

TEST_F(KillTest, EveryKillLeavesASaveTheProgramStartsOn) {
  const char* data = std::getenv("PAWSPRINT_DATA");
  ASSERT_NE(data, nullptr) << "run through ctest, or set PAWSPRINT_DATA to the data folder";
  dataFolder_ = data;

  // A player some days away, with fish for two purchases: the title pays a login bonus.
  auto& player = *pawsprint::CustomUserDefault::getInstance();
  player.mCurrentCatfood = 20'000;
  player.mTotalCatfood = 20'000;
  player.mTimePlay = static_cast<int>(std::time(nullptr)) - 10 * 24 * 3600;
  ASSERT_TRUE(player.saveAll());
  const Entries start = store.entries();
  start_ = start;
  startBytes_ = *engine::writeSettingsFile(start);
  writeBytes(workFolder_.path() / "start.dat", startBytes_);
  pawsprint::CustomUserDefault::resetInstanceForTesting();

  replay_ = robustness::planSavingReplay(start, kSeed);
  ASSERT_FALSE(HasFailure()) << "the replay could not be planned";
  ASSERT_GE(replay_.saves.size(), 8u) << "the replay saves too seldom to be worth killing";
  replayPath_ = workFolder_.path() / "saving.replay";
  writeBytes(replayPath_, replay_.record);
  reference_.push_back(withoutLoginTime(start));
  for (const Entries& saved : replay_.saves) reference_.push_back(withoutLoginTime(saved));

  // The program plays the replay to its end as it was planned: the same saves in the same order.
  const fs::path whole = workFolder_.path() / "whole";
  fs::create_directories(whole);
  writeBytes(whole / "save.dat", startBytes_);
  const auto began = std::chrono::steady_clock::now();
  int wholeSaves = -1;
  {
    RenameWatch watch(whole.string());
    ASSERT_TRUE(watch.valid());
    ChildProcess run(program_, replayArguments(whole), (whole / "run.log").string());
    ASSERT_EQ(run.wait().exitStatus, 0) << "see " << (whole / "run.log");
    wholeSaves = watch.renamesOnto("save.dat");
  }
  referenceRun_ = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - began);
  const std::string problem = examine(whole, wholeSaves);
  if (!problem.empty()) {
    fs::create_directories(failureFolder());
    fs::copy(workFolder_.path(), failureFolder(), fs::copy_options::recursive);
    for (std::size_t i = 0; i < replay_.saves.size(); ++i) {
      writeBytes(failureFolder() / ("planned-save-" + std::to_string(i + 1) + ".dat"),
                 *engine::writeSettingsFile(replay_.saves[i]));
    }
  }
  ASSERT_EQ(wholeSaves, static_cast<int>(replay_.saves.size()) + 1)
      << "the program did not save as often as the planned replay";
  ASSERT_EQ(problem, "") << "the program's run differs from the planned replay; its folder, the "
                         << "replay and the planned saves are in " << failureFolder();

  const int target = fromEnvironment("PAWSPRINT_KILLS", kDefaultKills);
  const int workerCount =
      fromEnvironment("PAWSPRINT_KILL_WORKERS",
                      static_cast<int>(std::max(2u, std::thread::hardware_concurrency() / 2)));
  std::vector<WorkerReport> reports(static_cast<std::size_t>(workerCount));
  std::atomic<int> claimed = 0;
  {
    std::vector<std::jthread> workers;
    for (int i = 0; i < workerCount; ++i) {
      workers.emplace_back([&, i] { runWorker(i, claimed, target, reports[i]); });
    }
  }

  int kills = 0;
  int endedFirst = 0;
  std::vector<int> leftState(reference_.size(), 0);
  std::vector<std::string> failures;
  for (const WorkerReport& report : reports) {
    kills += report.kills;
    endedFirst += report.endedBeforeKill;
    for (std::size_t i = 0; i < report.leftState.size(); ++i) leftState[i] += report.leftState[i];
    failures.insert(failures.end(), report.failures.begin(), report.failures.end());
  }
  const int survived = kills - static_cast<int>(failures.size());
  std::cout << "kills survived: " << survived << " of " << kills << " (" << workerCount
            << " side by side; a whole replay takes " << referenceRun_.count() / 1000 << " ms, "
            << replay_.frames << " frames; " << endedFirst << " runs ended before their kill)\n"
            << "kills after 0, 1, 2 ... " << replay_.saves.size() << " completed saves:";
  for (const int count : leftState) std::cout << ' ' << count;
  std::cout << '\n';
  RecordProperty("kills", kills);
  RecordProperty("survived", survived);
  EXPECT_EQ(kills, target);
  for (std::size_t i = 0; i < std::min<std::size_t>(failures.size(), 20); ++i) {
    ADD_FAILURE() << failures[i];
  }
  if (!failures.empty()) {
    ADD_FAILURE() << "the folders of the failed kills are in " << failureFolder();
  }
}

}  // namespace
