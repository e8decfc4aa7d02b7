#include "desktop/program.h"

#include <SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/game_application.h"
#include "core/host_activity.h"
#include "desktop/autoplay.h"
#include "desktop/browser_launcher.h"
#include "desktop/headless.h"
#include "desktop/host_methods.h"
#include "desktop/ranking_boards.h"
#include "desktop/save_location.h"
#include "desktop/showcase.h"
#include "desktop/window_loop.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/host/host_bridge.h"
#include "engine/render/picture_cache.h"
#include "engine/scene/director.h"
#include "engine/store/file_store.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"
#include "sdl/replay.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_locale.h"
#include "sdl/session.h"

namespace desktop {
namespace {

// A private folder for the showcase's own pictures, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pawsprint-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      path_ = pattern;
    }
  }
  ~TemporaryFolder() {
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The generated data folder of the build tree: "data" beside the program's folder
// (build/release/desktop/pawsprint reads build/release/data).
std::string defaultDataDirectory() {
  const std::unique_ptr<char, decltype(&SDL_free)> base{SDL_GetBasePath(), &SDL_free};
  if (!base) {
    return "data";
  }
  return (std::filesystem::path(base.get()) / ".." / "data").lexically_normal().string();
}

std::optional<sdl::InputRecord> readReplay(const std::string& path) {
  const auto text = engine::readFile(path);
  if (!text) {
    engine::log(engine::LogLevel::Error, "replay", "cannot read " + path);
    return std::nullopt;
  }
  auto parsed = sdl::parseInputRecord(*text);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    engine::log(engine::LogLevel::Error, "replay", path + ", " + *problem);
    return std::nullopt;
  }
  return std::get<sdl::InputRecord>(std::move(parsed));
}

// Everything a run installs into the engine's process-wide hooks, taken out again at the end.
struct InstalledServices {
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::AudioEngine> audio;
  engine::HostBridge bridge;

  ~InstalledServices() {
    engine::Director::instance().reset();
    engine::PictureCache::instance().clear();
    if (store) store->flush();
    engine::setSettingsStore(nullptr);
    engine::setAudioEngine(nullptr);
    engine::setHostBridge(nullptr);
  }
};

}  // namespace

int runProgram(const Options& options, std::ostream& out) {
  if (options.help) {
    out << helpText();
    return 0;
  }

  std::optional<sdl::InputRecord> replay;
  if (!options.replayPath.empty()) {
    replay = readReplay(options.replayPath);
    if (!replay) return 1;
  }

  // A replay is only exact with the seed of its run: take the record's unless one is given.
  std::uint64_t seed = 0;
  if (options.seed) {
    seed = *options.seed;
    engine::seedRandom(seed);
  } else if (replay && replay->seed) {
    seed = *replay->seed;
    engine::seedRandom(seed);
  } else {
    seed = engine::seedRandomFromClock();
  }
  const std::string language =
      options.language.empty() ? sdl::preferredLanguage() : options.language;
  engine::log(engine::LogLevel::Info, "desktop",
              "seed " + std::to_string(seed) + ", language " + language +
                  " (repeat a run with --seed " + std::to_string(seed) + ")");

  // The showcase brings its own pictures; the game reads the generated data folder.
  TemporaryFolder showcaseFolder;
  if (options.showcase) {
    if (showcaseFolder.path().empty() || !writeShowcasePictures(showcaseFolder.path())) {
      return 1;
    }
    engine::setDataDirectory(showcaseFolder.path());
  } else {
    const std::string data =
        options.dataDirectory.empty() ? defaultDataDirectory() : options.dataDirectory;
    if (!std::filesystem::is_directory(data)) {
      engine::log(engine::LogLevel::Error, "desktop",
                  "no data folder at " + data + "; build the assets or pass --data DIR");
      return 1;
    }
    engine::setDataDirectory(data);
  }

  engine::Director::instance().reset();
  engine::PictureCache::instance().clear();
  InstalledServices services;

  const std::string folder = saveFolder(options.saveDirectory);
  std::string rankingPath;
  if (folder.empty()) {
    engine::log(engine::LogLevel::Warning, "save", "progress will not be kept after this run");
    services.store = std::make_unique<engine::MemoryStore>();
  } else {
    services.store = std::make_unique<engine::FileStore>(folder + "/save.dat");
    rankingPath = folder + "/ranking.txt";
  }
  engine::setSettingsStore(services.store.get());

  // Headless runs are for tests and CI: no device, and nothing that depends on the sound card.
  services.audio = options.headless ? std::make_unique<engine::SilentAudio>() : sdl::openAudio();
  engine::setAudioEngine(services.audio.get());

  Browser browser(spawnLauncher());
  RankingBoards boards(rankingPath);
  registerHostMethods(services.bridge, pawsprint::host_activity::kClassName, browser, boards, out);
  engine::setHostBridge(&services.bridge);

  sdl::Session session;
  if (!options.recordPath.empty() && !session.startRecording(options.recordPath, seed)) {
    return 1;
  }
  if (replay) {
    session.startReplay(std::move(*replay));
  }

  std::unique_ptr<engine::Application> application;
  if (options.showcase) {
    application = std::make_unique<ShowcaseApplication>();
  } else {
    application = pawsprint::startGameApplication();
  }
  application->setCurrentLanguageCode(language);
  std::unique_ptr<Autoplay> autoplay;
  if (options.autoplayDifficulty) {
    autoplay = std::make_unique<Autoplay>(*options.autoplayDifficulty);
    session.setBeforeFrame([&autoplay] { autoplay->beforeFrame(); });
  }
  const auto launch = [&application, &autoplay] {
    if (!application->applicationDidFinishLaunching()) {
      return false;
    }
    if (autoplay) {
      autoplay->start();
    }
    return true;
  };
  return options.headless ? runHeadless(options, session, launch)
                          : runWindow(options, session, launch);
}

}  // namespace desktop
