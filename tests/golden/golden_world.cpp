/*
 * Reads recorded playthroughs from disk and plays them headless in a world with a fixed time zone,
 * clock and language, giving back the final state dump and the save file's bytes as an Outcome.
 * The path runs from loadReplay, which gathers the events, frame count and start save, through
 * play, which opens the save, seeds the random numbers and launches the game, to finish, which
 * collects the result. The recorder makes the calls to openSave, seedRandom, launch and finish
 * itself in that same order, so a change of order here has to be made there too, or the two runs
 * may end on different hashes.
 */
#include "tests/golden/golden_world.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/command_line.h"
#include "desktop/headless.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/scene/director.h"
#include "golden/state_dump.h"
#include "sdl/session.h"

namespace golden {
namespace {

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string, so a
// missing start save and an empty one stay distinct.
std::optional<std::string> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::filesystem::path replayFolder() {
  return std::filesystem::path(PAWSPRINT_GOLDEN_DIR) / "replays";
}

// A missing folder sets `error` instead of throwing and gives an empty list.
std::vector<std::string> replayNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(replayFolder(), error)) {
    if (entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the test order stable.
  std::sort(names.begin(), names.end());
  return names;
}

// A bad frames line fails the test but still yields a count: "# frames 12x" with a last event at
// frame 40 gives 40 + kSettleFrames.
std::uint64_t framesOf(std::string_view text, const sdl::InputRecord& record) {
  const FramesToPlay play = framesToPlay(text, record);
  if (!play.problem.empty()) ADD_FAILURE() << play.problem;
  return play.frames;
}

std::filesystem::path expectedFile() {
  return std::filesystem::path(PAWSPRINT_GOLDEN_DIR) / "expected.txt";
}

std::map<std::string, Expected> readHashes(const std::filesystem::path& file,
                                           std::string_view version) {
  std::map<std::string, Expected> hashes;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    std::string lineVersion;
    // With a `version`, lines start with one extra field, and those of other versions are skipped;
    // with none, the first field is already the name.
    if (!version.empty() && (!(fields >> lineVersion) || lineVersion != version)) continue;
    std::string name;
    Expected expected;
    // A line short of a field is dropped, and a later line for the same name replaces the earlier
    // one.
    if (fields >> name >> expected.state >> expected.save) hashes[name] = expected;
  }
  return hashes;
}

std::optional<GoldenReplay> loadReplay(const std::string& name,
                                       const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / (name + ".replay");
  const std::optional<std::string> text = readBytes(path);
  if (!text) {
    ADD_FAILURE() << "cannot read " << path;
    return std::nullopt;
  }
  auto parsed = sdl::parseInputRecord(*text);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << path << ": " << *problem;
    return std::nullopt;
  }
  GoldenReplay replay;
  replay.record = std::get<sdl::InputRecord>(std::move(parsed));
  replay.frames = framesOf(*text, replay.record);
  // No .save file is not an error: the replay then begins as a first start.
  replay.startSave = readBytes(folder / (name + ".save"));
  return replay;
}

std::string Outcome::stateHash() const {
  return hexDigest(fnv1a(dump));
}

std::string Outcome::saveHash() const {
  return hexDigest(fnv1a(save));
}

void GoldenWorld::SetUp() {
  // Local dates come from the fixed clock; a fixed zone keeps them the same on every machine.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  GameHarness::SetUp();
  host.clearCalls();  // a world made again in one test starts with no calls of the last
  stopCalendar();
}

void GoldenWorld::TearDown() {
  application.reset();
  GameHarness::TearDown();  // resets the director while the store still exists
  fileStore.reset();
}

void GoldenWorld::openSave(const std::optional<std::string>& startSave) {
  // The last file's store goes out (flushed) before its file is replaced.
  lendServices({.store = store, .audio = &audio, .bridge = &host});
  // The services were pointed back at `store` just above, so they no longer use the file store
  // destroyed here.
  fileStore.reset();
  const std::string path = saveFolder.file("save.dat");
  std::filesystem::remove(path);
  if (startSave) {
    std::ofstream(path, std::ios::binary) << *startSave;
  }
  fileStore = std::make_unique<engine::FileStore>(path);
  lendServices({.store = *fileStore, .audio = &audio, .bridge = &host});
}

bool GoldenWorld::launch() {
  application = pawsprint::startGameApplication();
  application->setCurrentLanguageCode(kLanguage);
  return application->applicationDidFinishLaunching();
}

Outcome GoldenWorld::finish() {
  Outcome outcome;
  // finish needs openSave to have run, since it flushes fileStore and then reads the save back
  // from disk.
  outcome.dump = dumpState(host.calls());
  EXPECT_TRUE(fileStore->flush());
  outcome.save = readBytes(fileStore->path()).value_or("");
  return outcome;
}

Outcome GoldenWorld::play(const GoldenReplay& replay,
                          const std::function<void(sdl::Session&)>& prepare) {
  openSave(replay.startSave);
  engine::seedRandom(replay.record.seed.value_or(0));
  sdl::Session session;
  session.startReplay(replay.record);
  if (prepare) {
    prepare(session);
  }
  desktop::Options options;
  options.headless = true;
  options.frames = static_cast<int>(replay.frames);
  options.width = kWidth;
  options.height = kHeight;
  EXPECT_EQ(desktop::runHeadless(options, session, [this] { return launch(); }), 0);
  EXPECT_FALSE(session.replaying()) << "the replay has events after its last frame";
  return finish();
}

}  // namespace golden
