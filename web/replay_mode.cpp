/*
 * Plays a recorded input script through the game session and reports the result to the page.
 * open() parses the record and settles how many frames to play; install() then fixes the
 * conditions and lends out this object's own store, audio and host, so the object must outlive
 * their use. run() is called repeatedly, each call stepping a slice of the frames, until it
 * returns true. finish() then flushes the save and sends the page either an error or the digests
 * and raw data.
 */
#include "web/replay_mode.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/audio/audio_engine.h"
#include "engine/core/diagnostics.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/host/host_bridge.h"
#include "engine/store/settings_store.h"
#include "golden/conditions.h"
#include "golden/state_dump.h"

namespace web {
namespace {

// The page's replay script (page/replay_files.js) keeps the outcome for whoever asked for it.
// A replay that could not read all of its data ends with an error, never with an outcome: the
// screens it played were not the ones recorded.
EM_JS(void, tellPageReplayFailed, (const char* error), {
  if (Module.replayEnded) Module.replayEnded({error : UTF8ToString(error)});
});

// The strings and bytes are copied out of the WebAssembly heap during the call, because the
// pointers belong to locals and temporaries of finish().
EM_JS(void, tellPageReplayEnded,
      (const char* state, const char* save, const char* dump, const unsigned char* bytes,
       int length, double frames, int complete),
      {
        if (Module.replayEnded) {
          Module.replayEnded({
            state : UTF8ToString(state),
            save : UTF8ToString(save),
            dump : UTF8ToString(dump),
            saveBytes : Array.from(HEAPU8.subarray(bytes, bytes + length)),
            frames : frames,
            complete : complete != 0
          });
        }
      });

constexpr const char* kPageFiles = "page-files.txt";

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What of the page's data is not in place: the files its list names (written beside the splash's
// files by web/package_data.py) that are not there, and those the game failed to load; empty
// when nothing is missing.
std::string missingData() {
  const auto list = engine::readAssetFile(kPageFiles);
  if (!list) {
    return std::string("no list of the page's files (") + kPageFiles + ")";
  }
  // Counts every absent file but keeps only the first as the example: with a.png and b.png gone,
  // the result is "2 files, e.g. 'data/a.png'".
  std::size_t absent = 0;
  std::string example;
  std::istringstream lines(*list);
  for (std::string path; std::getline(lines, path);) {
    if (!path.empty() && !std::filesystem::exists(engine::resolveAssetPath(path))) {
      ++absent;
      example = example.empty() ? "data/" + path : example;
    }
  }
  // Failed loads are consulted only when every listed file exists, so the two counts are never
  // added together.
  const engine::Diagnostics& misses = engine::Diagnostics::instance();
  if (absent == 0 && misses.missingFileCount() > 0) {
    absent = misses.missingFiles().size();
    example = misses.missingFiles().begin()->first;
  }
  return absent == 0 ? std::string() : std::to_string(absent) + " files, e.g. '" + example + "'";
}

}  // namespace

std::unique_ptr<ReplayMode> ReplayMode::open(const std::string& recordPath,
                                             const std::string& savePath) {
  auto parsed = sdl::readInputRecordFile(recordPath);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    engine::log(engine::LogLevel::Error, "replay", *problem);
    return nullptr;
  }
  auto record = std::get<sdl::InputRecord>(std::move(parsed));
  const golden::FramesToPlay play = golden::framesToPlay(readFile(recordPath), record);
  // A problem here is only logged; the replay still goes ahead with play.frames.
  if (!play.problem.empty()) {
    engine::log(engine::LogLevel::Warning, "replay", play.problem);
  }
  return std::make_unique<ReplayMode>(std::move(record), play.frames, savePath);
}

ReplayMode::ReplayMode(sdl::InputRecord record, std::uint64_t frames, const std::string& savePath)
    : record_(std::move(record)), frames_(frames), store_(savePath) {}

engine::HostServices::Lent ReplayMode::install(sdl::Session& session) {
  engine::seedRandom(record_.seed.value_or(0));
  golden::stopCalendar();
  engine::log(engine::LogLevel::Info, "replay",
              "playing " + std::to_string(record_.events.size()) + " events over " +
                  std::to_string(frames_) + " frames, seed " +
                  std::to_string(record_.seed.value_or(0)));
  session.startReplay(record_);
  return {.store = store_, .audio = &audio_, .bridge = &host_};
}

bool ReplayMode::run(sdl::Session& session, double budgetMs) {
  const double until = emscripten_get_now() + budgetMs;
  // The clock is read after each step, so a call with frames left runs at least one, even on a
  // spent budget. With 50 ms and steps of 20 ms, it runs three and returns after about 60.
  while (session.frame() < frames_) {
    session.step();
    if (emscripten_get_now() >= until) break;
  }
  return session.frame() >= frames_;
}

void ReplayMode::finish(const sdl::Session& session) {
  // Set before the early return below, so a failed replay also counts as finished.
  finished_ = true;
  const std::string dump = golden::dumpState(host_.calls());
  if (!store_.flush()) {
    engine::log(engine::LogLevel::Error, "replay", "cannot write the replay's save file");
  }
  // Read back from the file, so the digest covers what is stored there, even after a failed flush.
  const std::string save = readFile(store_.path());
  if (const std::string missing = missingData(); !missing.empty()) {
    const std::string error = "the replay's data is missing: " + missing;
    engine::log(engine::LogLevel::Error, "replay", error);
    tellPageReplayFailed(error.c_str());
    return;
  }
  // Events left over do not withhold the outcome; the page receives it with complete set to false.
  const bool complete = !session.replaying();
  if (!complete) {
    engine::log(engine::LogLevel::Error, "replay", "the record has events after its last frame");
  }
  tellPageReplayEnded(golden::hexDigest(golden::fnv1a(dump)).c_str(),
                      golden::hexDigest(golden::fnv1a(save)).c_str(), dump.c_str(),
                      reinterpret_cast<const unsigned char*>(save.data()),
                      static_cast<int>(save.size()), static_cast<double>(session.frame()),
                      complete ? 1 : 0);
}

}  // namespace web
