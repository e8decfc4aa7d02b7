#include "desktop/program.h"

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/address_popup.h"
#include "app/game_application.h"
#include "app/save_notice.h"
#include "core/host_activity.h"
#include "desktop/autoplay.h"
#include "desktop/browser_launcher.h"
#include "desktop/headless.h"
#include "desktop/host_methods.h"
#include "desktop/save_folder_lock.h"
#include "desktop/save_location.h"
#include "desktop/showcase.h"
#include "desktop/version.h"
#include "desktop/window_loop.h"
#include "desktop/window_output.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/core/random.h"
#include "engine/core/temporary_folder.h"
#include "engine/host/host_bridge.h"
#include "engine/host/host_services.h"
#include "engine/store/file_store.h"
#include "engine/store/memory_store.h"
#include "engine/store/private_file.h"
#include "engine/store/settings_store.h"
#include "host/ranking_boards.h"
#include "ranking/client/online_ranking.h"
#include "ranking/client/player_identity.h"
#include "sdl/replay.h"
#include "sdl/run_proof_methods.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_locale.h"
#include "sdl/session.h"

namespace desktop {
namespace {

// Where the generated data folder is, looked for from the program's own folder: "data" beside
// that folder (the build tree: build/release/desktop/pawsprint reads build/release/data), "data"
// in it, or the installed share folder (PREFIX/bin/pawsprint reads PREFIX/share/pawsprint/data).
std::string defaultDataDirectory() {
  const std::unique_ptr<char, decltype(&SDL_free)> base{SDL_GetBasePath(), &SDL_free};
  if (!base) {
    return "data";
  }
  const std::filesystem::path folder(base.get());
  const std::filesystem::path candidates[] = {folder / ".." / "data", folder / "data",
                                              folder / ".." / "share" / "pawsprint" / "data"};
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_directory(candidate / "pic", error)) {
      return candidate.lexically_normal().string();
    }
  }
  return candidates[0].lexically_normal().string();
}

std::optional<sdl::InputRecord> readReplay(const std::string& path) {
  auto read = sdl::readInputRecordFile(path);
  if (const auto* problem = std::get_if<std::string>(&read)) {
    engine::log(engine::LogLevel::Error, "replay", *problem);
    return std::nullopt;
  }
  return std::get<sdl::InputRecord>(std::move(read));
}

// The online ranking of --ranking-url: the player's id and the queue live beside the save file.
// Nothing when no URL is given or no player file can be kept; the ranking then stays local.
std::unique_ptr<ranking::OnlineRanking> startOnlineRanking(const Options& options,
                                                           const std::string& folder) {
  if (options.rankingUrl.empty()) {
    return nullptr;
  }
  if (folder.empty()) {
    engine::log(engine::LogLevel::Warning, "ranking",
                "no folder for the player file; the online ranking stays off");
    return nullptr;
  }
  const std::string identityPath = folder + "/ranking-player";
  auto identity = ranking::loadOrCreateIdentity(identityPath);
  if (!identity) {
    return nullptr;
  }
  if (!options.rankingName.empty() && options.rankingName != identity->name) {
    identity->name = options.rankingName;
    if (const auto problem = ranking::saveIdentity(identityPath, *identity)) {
      engine::log(engine::LogLevel::Warning, "ranking", *problem);
    }
  }
  ranking::OnlineRankingSettings settings;
  settings.address = *ranking::parseServiceAddress(options.rankingUrl);
  settings.identity = std::move(*identity);
  settings.identityPath = identityPath;
  settings.queuePath = folder + "/ranking-queue";
  engine::log(engine::LogLevel::Info, "ranking", "online ranking at " + options.rankingUrl);
  return std::make_unique<ranking::OnlineRanking>(std::move(settings));
}

// How long a second process waits for the save folder before it plays read-only: long enough for
// a first one that is closing to write its last save.
constexpr std::chrono::milliseconds kSaveFolderPatience{3000};

// Says what the lock of the save folder gives this run; the reason it saves nothing, or empty.
std::string readOnlyReason(const SaveFolderLock& lock, const std::string& folder) {
  const std::string name = engine::quotedPath(folder);
  switch (lock.state()) {
    case SaveFolderLock::State::Held:
      if (lock.waited()) {
        engine::log(engine::LogLevel::Info, "save",
                    "another PawSprint was using the save folder " + name +
                        "; it has closed and this one took the folder over");
      }
      return {};
    case SaveFolderLock::State::Unavailable:
      engine::log(
          engine::LogLevel::Warning, "save",
          "cannot lock the save folder " + name + " (" + lock.detail() +
              "); saving anyway, but a second PawSprint on this folder could undo its saves");
      return {};
    case SaveFolderLock::State::HeldElsewhere:
      break;
  }
  const std::string other =
      "another PawSprint" + (lock.detail().empty() ? std::string() : " (" + lock.detail() + ")");
  engine::log(engine::LogLevel::Warning, "save",
              other + " is using the save folder " + name +
                  "; this one plays read-only: nothing of this run is saved and no file there is "
                  "changed (close the other one to keep your progress)");
  return other + " holds the save folder";
}

// What a run lends the engine's process-wide hooks; `installed` (last, so first to go) puts them
// in and takes them out again in order.
struct InstalledServices {
  // Held until the last save below is written.
  std::optional<SaveFolderLock> lock;
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::AudioEngine> audio;
  // Stopped (its queue written) only after the game and the host bridge are gone.
  std::unique_ptr<ranking::OnlineRanking> online;
  engine::HostBridge bridge;
  std::optional<engine::HostServices> installed;
};

// A replay is only exact with the seed of its run: take the record's unless one is given.
std::uint64_t seedRandomness(const Options& options,
                             const std::optional<sdl::InputRecord>& replay) {
  if (options.seed) {
    engine::seedRandom(*options.seed);
    return *options.seed;
  }
  if (replay && replay->seed) {
    engine::seedRandom(*replay->seed);
    return *replay->seed;
  }
  return engine::seedRandomFromClock();
}

// The showcase brings its own pictures (into `showcaseFolder`, removed with it at the end); the
// game reads the generated data folder. False, with the reason logged, when there is none.
bool chooseDataFolder(const Options& options, const engine::TemporaryFolder& showcaseFolder) {
  if (options.showcase) {
    if (showcaseFolder.path().empty() || !writeShowcasePictures(showcaseFolder.path())) {
      return false;
    }
    engine::setDataDirectory(showcaseFolder.path());
    return true;
  }
  const std::string data =
      options.dataDirectory.empty() ? defaultDataDirectory() : options.dataDirectory;
  // The error-code form: a link loop or an over-long name is a bad path, not a crash.
  std::error_code error;
  if (!std::filesystem::is_directory(data, error)) {
    engine::log(engine::LogLevel::Error, "desktop",
                "no data folder at " + engine::quotedPath(data) +
                    (error ? " (" + error.message() + ")" : std::string()) +
                    "; build the assets or pass --data DIR");
    return false;
  }
  engine::setDataDirectory(data);
  return true;
}

// The save file, whose troubles the player hears of: a damaged file set aside at opening, one
// that could not be read (this run saves nothing over it), a save that could not be written (the
// log says why; the next save tries again).
class ToldFileStore : public engine::FileStore {
 public:
  explicit ToldFileStore(std::string path) : engine::FileStore(std::move(path)) {
    if (!setAsidePath().empty()) {
      pawsprint::tellAboutSave(pawsprint::SaveNotice::SetAside);
    }
    if (!notSavingReason().empty()) {
      pawsprint::tellAboutSave(pawsprint::SaveNotice::NotRead);
    }
  }

  bool flush() override {
    const bool written = engine::FileStore::flush();
    if (!written && notSavingReason().empty()) {
      pawsprint::tellAboutSave(pawsprint::SaveNotice::NotWritten);
    }
    return written;
  }
};

// The save file in `folder`, or, without a folder, a store that lasts only this run; read-only
// for a `readOnly` reason.
std::unique_ptr<engine::SettingsStore> openStore(const std::string& folder,
                                                 const std::string& readOnly) {
  if (folder.empty()) {
    engine::log(engine::LogLevel::Warning, "save", "progress will not be kept after this run");
    return std::make_unique<engine::MemoryStore>();
  }
  if (!readOnly.empty()) {
    return std::make_unique<engine::FileStore>(folder + "/save.dat",
                                               engine::FileStore::ReadOnly{readOnly});
  }
  return std::make_unique<ToldFileStore>(folder + "/save.dat");
}

// --help, --version and --opengl-renderer answer and end the program.
bool answerWithoutPlaying(const Options& options, std::ostream& out) {
  if (options.help) {
    out << helpText();
  } else if (options.version) {
    out << "pawsprint " << kVersion << '\n';
  } else if (options.printOpenGlRenderer) {
    out << openGlRendererName() << '\n';
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<engine::Application> makeApplication(const Options& options,
                                                     const std::string& language) {
  std::unique_ptr<engine::Application> application;
  if (options.showcase) {
    application = std::make_unique<ShowcaseApplication>();
  } else {
    application = pawsprint::startGameApplication();
  }
  application->setCurrentLanguageCode(language);
  return application;
}

}  // namespace

int runProgram(const Options& options, std::ostream& out) {
  if (answerWithoutPlaying(options, out)) {
    return 0;
  }

  std::optional<sdl::InputRecord> replay;
  if (!options.replayPath.empty()) {
    replay = readReplay(options.replayPath);
    if (!replay) return 1;
  }

  const std::uint64_t seed = seedRandomness(options, replay);
  const std::string language =
      options.language.empty() ? sdl::preferredLanguage() : options.language;
  engine::log(engine::LogLevel::Info, "desktop",
              "seed " + std::to_string(seed) + ", language " + language +
                  " (repeat a run with --seed " + std::to_string(seed) + ")");

  const engine::TemporaryFolder showcaseFolder;
  if (!chooseDataFolder(options, showcaseFolder)) {
    return 1;
  }

  InstalledServices services;
  const std::string folder = saveFolder(options.saveDirectory);
  std::string readOnly;
  if (!folder.empty()) {
    services.lock.emplace(folder, kSaveFolderPatience);
    readOnly = readOnlyReason(*services.lock, folder);
  }
  services.store = openStore(folder, readOnly);
  const std::string rankingPath = folder.empty() ? std::string() : folder + "/ranking.txt";
  // Headless runs are for tests and CI: no device, and nothing that depends on the sound card.
  services.audio = options.headless ? std::make_unique<engine::SilentAudio>() : sdl::openAudio();

  // Without a browser the player still gets the address: on screen and on the clipboard.
  Browser browser([](std::string_view address) {
    if (SDL_SetClipboardText(std::string(address).c_str()) != 0) {
      engine::log(engine::LogLevel::Warning, "browser",
                  std::string("cannot copy the address to the clipboard: ") + SDL_GetError());
    }
    pawsprint::showUnopenedAddress(address);
  });
  host::RankingBoards boards(rankingPath);
  if (!readOnly.empty()) {
    boards.saveNothing(readOnly);
    if (!options.rankingUrl.empty()) {
      engine::log(engine::LogLevel::Warning, "ranking",
                  "the online ranking stays off in a read-only run (its player file and queue "
                  "belong to the other PawSprint)");
    }
  } else {
    services.online = startOnlineRanking(options, folder);
  }
  registerHostMethods(services.bridge, pawsprint::host_activity::kClassName, browser, boards,
                      services.online.get());
  services.installed.emplace(engine::HostServices::Lent{
      .store = *services.store, .audio = services.audio.get(), .bridge = &services.bridge});

  sdl::Session session;
  namespace activity = pawsprint::host_activity;
  sdl::registerRunProofMethods(
      services.bridge,
      {activity::kClassName, activity::kRunBegan, activity::kRunEnded, activity::kTextSignature},
      session,
      [online = services.online.get(), folder = options.runProofFolder,
       runs = 0](std::string proof) mutable {
        if (!folder.empty()) {
          const std::string path = folder + "/run-" + std::to_string(++runs) + ".proof";
          if (const auto problem = engine::replaceFile(path, proof)) {
            engine::log(engine::LogLevel::Warning, "ranking", *problem);
          }
        }
        if (online != nullptr) {
          online->sendRun(std::move(proof));
        }
      });
  if (!options.recordPath.empty() && !session.startRecording(options.recordPath, seed)) {
    return 1;
  }
  if (replay) {
    session.startReplay(std::move(*replay));
  }

  const std::unique_ptr<engine::Application> application = makeApplication(options, language);
  std::unique_ptr<Autoplay> autoplay;
  if (options.autoplayDifficulty) {
    autoplay = std::make_unique<Autoplay>(
        *options.autoplayDifficulty, [&session](engine::TouchPhase phase, int id, engine::Vec2 at) {
          session.inject(sdl::TouchInput{phase, id, at});
        });
  }
  session.setBeforeFrame([&browser, &autoplay] {
    browser.poll();
    pawsprint::showToldSaveNotices();
    if (autoplay) autoplay->beforeFrame();
  });
  const auto launch = [&application, &autoplay] {
    if (!application->applicationDidFinishLaunching()) {
      return false;
    }
    if (autoplay) {
      autoplay->start();
    }
    return true;
  };
  const int status = options.headless ? runHeadless(options, session, launch)
                                      : runWindow(options, session, launch);
  // A record that could not be written whole is a failed run, whatever the game did.
  return session.finishRecording() ? status : 1;
}

}  // namespace desktop
