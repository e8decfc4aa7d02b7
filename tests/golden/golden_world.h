// What every golden replay runs in, for the recorder and the test alike: the game's test harness
// (fresh director and singletons, recording host, strict asset checks) in the replays' conditions
// (golden/conditions.h: window size, English, a calendar that stands still), and a real save file
// in a folder of its own. A replay is one file in tests/golden/replays/ (sdl/replay.h
// format, plus a "# frames N" comment: frames to run); NAME.save beside it, when there is one, is
// the save file the replay starts from; expected.txt holds the blessed hashes.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_application.h"
#include "engine/store/file_store.h"
#include "golden/conditions.h"
#include "sdl/replay.h"
#include "sdl/session.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_folder.h"

namespace golden {

/// The folder of the committed replays and expected.txt.
std::filesystem::path replayFolder();
/// The names (file names without ".replay") of every replay there, sorted.
std::vector<std::string> replayNames();

/// A replay's blessed hashes.
struct Expected {
  std::string state;
  std::string save;
  bool operator==(const Expected&) const = default;
};
/// expected.txt in the replay folder.
std::filesystem::path expectedFile();
/// The blessed hashes by replay name in `file`, of "NAME STATE-HASH SAVE-HASH" lines ('#' starts a
/// comment); with `version`, of "VERSION NAME STATE-HASH SAVE-HASH" lines of that version.
std::map<std::string, Expected> readHashes(const std::filesystem::path& file,
                                           std::string_view version = {});
/// The blessed hashes of expected.txt.
inline std::map<std::string, Expected> readExpected() {
  return readHashes(expectedFile());
}

/// A replay read from the folder.
struct GoldenReplay {
  sdl::InputRecord record;
  std::uint64_t frames = 0;
  std::optional<std::string> startSave;  // bytes of NAME.save
};
/// The replay `name` of `folder`; a test failure and nullopt when it is missing or unreadable.
std::optional<GoldenReplay> loadReplay(const std::string& name,
                                       const std::filesystem::path& folder = replayFolder());
/// The frames a replay runs: its "# frames N" line, or its last event plus kSettleFrames (and a
/// test failure for a bad line).
std::uint64_t framesOf(std::string_view text, const sdl::InputRecord& record);

/// Where a replay ended: the state dump, the save file's bytes and their hashes.
struct Outcome {
  std::string dump;
  std::string save;
  std::string stateHash() const;
  std::string saveHash() const;
};

class GoldenWorld : public testing_support::GameHarness {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Opens the save file (written from `startSave` first, when given) as the game's store.
  void openSave(const std::optional<std::string>& startSave);
  /// Makes the application in English and launches it into the current view.
  bool launch();
  /// Saves what the game holds (as the program does when it ends), then dumps and reads it.
  Outcome finish();

  /// Plays `replay` headless through the desktop program's replay player, from a fresh start;
  /// `prepare`, when given, sees the session before the first frame.
  Outcome play(const GoldenReplay& replay, const std::function<void(sdl::Session&)>& prepare = {});

  testing_support::TempFolder saveFolder{"pawsprint-golden"};
  std::unique_ptr<engine::FileStore> fileStore;
  std::unique_ptr<pawsprint::GameApplication> application;
};

}  // namespace golden
