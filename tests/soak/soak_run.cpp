/*
 * Plays one seeded soak of the game from launch to teardown and reports what happened. runSoak()
 * first installs its own log sink, file store, random seed and clock, then prepares a starting
 * record and launches the application. After that each step lets the Monkey act, checks the
 * record, the save and the engine's diagnostics, and mixes the outcome into a fingerprint. The
 * first step with a breach ends the run with a replay command in the report. Clock, store and sink
 * are global and refer to locals of runSoak(), so they must be undone before it returns.
 */
#include "tests/soak/soak_run.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>

#include "app/game_application.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/diagnostics.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/host/recording_host.h"
#include "engine/scene/director.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_store.h"
#include "tests/soak/monkey.h"
#include "tests/soak/player_invariants.h"
#include "tests/soak/save_check.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace soak {
namespace {

using pawsprint::CustomUserDefault;
using pawsprint::PlayerData;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::time_t kCalendarStart = 1'772'323'200;  // 1 March 2026, 00:00 UTC
constexpr std::size_t kHistoryLength = 16;
constexpr std::uint64_t kProgressEvery = 5000;  // steps, about an hour of play

// The step under way, for a sanitizer report that ends the process before any message of ours.
struct Progress {
  std::uint64_t seed = 0;
  std::uint64_t step = 0;
};
Progress progress;

#if defined(__SANITIZE_ADDRESS__)
void reportProgressOnDeath() {
  std::fprintf(stderr,
               "soak died at seed %llu step %llu; replay: scripts/soak --seed %llu "
               "--until-step %llu\n",
               static_cast<unsigned long long>(progress.seed),
               static_cast<unsigned long long>(progress.step),
               static_cast<unsigned long long>(progress.seed),
               static_cast<unsigned long long>(progress.step));
}
#endif

void installDeathReport() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(reportProgressOnDeath);
#endif
}

// A file store that tells after each flush, so that the save can be read back.
class WatchedStore : public engine::FileStore {
 public:
  using FileStore::FileStore;
  std::function<void()> onFlush;
  bool flush() override {
    // onFlush runs after the write and whether or not it succeeded, so a failed write is checked
    // too; callers still get the base result.
    const bool lasting = FileStore::flush();
    if (onFlush) onFlush();
    return lasting;
  }
};

// Who the player is at the start, by seed: a first run, a player with fish for the whole shop,
// or one whose counters are about to reach the cap.
void prepareStart(std::uint64_t seed, CustomUserDefault& record) {
  switch (seed % 3) {
    case 0:
      return;  // the first launch: nothing saved yet
    case 1:
      record.mCurrentCatfood = record.mTotalCatfood = 5'000'000;
      record.mTotalPlay = 40;
      record.mTotalScore = 60'000;
      break;
    default:
      record.mCurrentCatfood = 999'999'000;
      // This leaves 499 before the cap of 999,999,999, and the totals below leave 9, so a few
      // gains are enough to reach it.
      record.mTotalCatfood = 999'999'500;
      for (int* total : {&record.mTotalScore, &record.mTotalPlay, &record.mTotalJump,
                         &record.mTotalAttack, &record.mTotalDeffense, &record.mTotalSliding}) {
        *total = 999'999'990;
      }
      record.mMaxMeter.fill(999'999'000);
      break;
  }
  // Runs before onFlush is set, so this save is neither counted nor read back.
  record.saveAll();
}

// FNV-1a, for the fingerprint of a soak.
void mix(std::uint64_t& hash, std::string_view text) {
  for (const char c : text) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the high bits of
    // the hash on platforms where char is signed.
    hash = (hash ^ static_cast<unsigned char>(c)) * 1'099'511'628'211ULL;
  }
}

// The record as numbers and owned items, for the fingerprint.
std::string digest(const PlayerData& data) {
  // Only these fields count: a difference elsewhere in the record shows in the fingerprint only
  // once it affects them or the step's text.
  std::string text = std::to_string(data.mCurrentCatfood) + ' ' +
                     std::to_string(data.mTotalCatfood) + ' ' + std::to_string(data.mTotalPlay) +
                     ' ' + std::to_string(data.mTotalScore);
  for (const bool earned : data.mTrophyFlag) text += earned ? '1' : '0';
  for (const auto& flag : data.mBuyFlagChara) text += flag;
  return text;
}

}  // namespace

SoakReport runSoak(const SoakOptions& options) {
  SoakReport report;
  report.fingerprint = 14'695'981'039'346'656'037ULL;
  progress = {options.seed, 0};
  installDeathReport();

  // Warnings and errors are counted by what they say, not printed line by line for hours.
  std::map<std::string, int> logged;
  const engine::LogSink previousSink = engine::setLogSink(
      [&logged](engine::LogLevel level, std::string_view tag, std::string_view message) {
        if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error) {
          const std::string kind = level == engine::LogLevel::Error ? "error " : "warning ";
          // Messages of one level and tag that share their first 100 characters count as one.
          ++logged[kind + std::string(tag) + ": " + std::string(message.substr(0, 100))];
        }
      });

  const std::string savePath = options.saveFolder + "/settings.json";
  WatchedStore store(savePath);
  engine::setSettingsStore(&store);
  // The + 1 gives seed 0 a start other than zero. This seeds the engine's generator; the Monkey
  // has one of its own.
  engine::seedRandom(options.seed * 0x9E37'79B9'7F4A'7C15ULL + 1);

  std::uint64_t framesRun = 0;
  std::int64_t clockJump = 0;
  pawsprint::Common* common = pawsprint::Common::getInstance();
  // The calendar follows the frames: a seed-chosen hour of 1 March, plus the breaks' jumps.
  const std::time_t start = kCalendarStart + static_cast<std::time_t>(options.seed % 24) * 3600;
  common->setClockForTesting([&framesRun, &clockJump, start] {
    // The fraction is cut to whole seconds: seed 30 starts at 06:00 (30 % 24 = 6), and 7,230
    // frames later, after 120.5 s, the clock reads 06:02:00.
    return start + static_cast<std::time_t>(static_cast<double>(framesRun) * kFrameSeconds) +
           static_cast<std::time_t>(clockJump);
  });

  CustomUserDefault& record = *CustomUserDefault::getInstance();
  prepareStart(options.seed, record);
  std::optional<PlayerData> saved;
  // A copy, because the record goes on changing after the flush. Several flushes in one step leave
  // only the last, so report.saves counts steps that saved rather than flushes.
  store.onFlush = [&saved, &record] { saved = static_cast<const PlayerData&>(record); };

  const auto application = pawsprint::startGameApplication();
  application->setCurrentLanguageCode(options.seed % 2 == 0 ? "en" : "ja");
  engine::Director& director = engine::Director::instance();
  const auto runFrames = [&director, &framesRun](int count) {
    int ran = 0;
    for (int i = 0; i < count; ++i) {
      // Asked before each frame, as a frame may itself stop the animation; the count returned can
      // then be smaller than the one asked for.
      if (!director.isAnimating()) break;  // in the background no frame runs
      director.mainLoop(kFrameSeconds);
      ++framesRun;
      ++ran;
    }
    return ran;
  };
  Monkey monkey(options.seed, *application, runFrames);

  // Adding 0.5 rounds to the nearest frame, so 10 s gives 600 even if the division lands a hair
  // below. The budget is checked between steps, so the last step may run past it.
  const std::uint64_t frameBudget =
      static_cast<std::uint64_t>(options.simulatedSeconds / kFrameSeconds + 0.5);
  PlayerInvariants rules;
  std::deque<std::string> history;
  const int playsAtStart = record.mTotalPlay;
  std::size_t missesBefore = 0;

  // Filling report.failure is what stops the main loop. The replay command names the current step,
  // which the step limit includes.
  const auto fail = [&](const std::string& what) {
    std::ostringstream text;
    text << "seed " << options.seed << " step " << report.steps << " ("
         << static_cast<double>(framesRun) * kFrameSeconds << " simulated s, on " << screenName()
         << (director.isPaused() ? ", engine paused" : "") << "): " << what
         << "\nreplay: scripts/soak --seed " << options.seed << " --until-step " << report.steps
         << " --trace\nlast steps:\n";
    for (const std::string& line : history) text << "  " << line << '\n';
    report.failure = text.str();
  };

  if (!application->applicationDidFinishLaunching()) {
    fail("the game did not start");
  }
  // This also stores the launch record as the base that step 1 is compared with.
  for (const std::string& broken : rules.check(record)) fail("at launch: " + broken);

  while (report.failure.empty() && framesRun < frameBudget &&
         (!options.untilStep || report.steps < *options.untilStep)) {
    ++report.steps;
    progress.step = report.steps;
    if (report.steps % kProgressEvery == 0 && !options.trace) {
      // A sanitizer report of undefined behaviour ends the process without the death report
      // above; these lines bound its step (a --trace replay then shows it exactly).
      std::printf("soak seed %llu: step %llu, %.0f simulated s\n",
                  static_cast<unsigned long long>(options.seed),
                  static_cast<unsigned long long>(report.steps),
                  static_cast<double>(framesRun) * kFrameSeconds);
      std::fflush(stdout);
    }
    const std::uint64_t framesBefore = framesRun;
    const std::string done = monkey.step();
    clockJump = monkey.clockJumpSeconds();
    const std::string screen = screenName();
    // A step's whole time goes to the screen it ends on: 90 frames that end in another screen add
    // 1.5 s to that one.
    report.secondsOnScreen[screen] += static_cast<double>(framesRun - framesBefore) * kFrameSeconds;

    std::string line = std::to_string(report.steps) + " [" + screen + "] " + done;
    if (options.trace) std::printf("%s\n", line.c_str());
    // Added before the checks, so that a failure's last lines include the step that broke.
    history.push_back(line);
    if (history.size() > kHistoryLength) history.pop_front();
    mix(report.fingerprint, line);
    mix(report.fingerprint, digest(record));

    std::string broken;
    for (const std::string& rule : rules.check(record)) broken += rule + "; ";
    if (saved) {
      ++report.saves;
      // Reading back waits until the step is over, because loadRecord() overwrites the live record
      // while it borrows it. It uses a plain FileStore, so no flush there can reach onFlush.
      const std::string problem = readBackProblem(savePath, *saved);
      if (!problem.empty()) broken += "the save does not read back: " + problem + "; ";
      saved.reset();
    }
    const engine::Diagnostics& diagnostics = engine::Diagnostics::instance();
    const std::size_t misses = diagnostics.missingFileCount() + diagnostics.missingWidgetCount();
    // The counts are running totals, so only a rise is reported; misses from the launch surface at
    // step 1, as missesBefore starts at 0.
    if (misses > missesBefore) {
      broken += "the engine could not find: " + diagnostics.summary() + "; ";
      missesBefore = misses;
    }
    if (options.host) {
      for (const engine::HostCall& call : options.host->calls())
        ++report.hostCalls[call.methodName];
      options.host->clearCalls();
    }
    if (options.audio) options.audio->clearCalls();
    if (monkey.softLocked()) {
      broken +=
          "nothing the player can press has changed for ten simulated minutes, escapes "
          "and the pause key included; ";
    }
    if (!broken.empty()) fail(broken);
  }

  report.simulatedSeconds = static_cast<double>(framesRun) * kFrameSeconds;
  report.presses = monkey.presses();
  report.escapes = monkey.escapes();
  report.runsFinished = record.mTotalPlay - playsAtStart;
  report.logged = std::move(logged);

  // Cleared first, so that a flush during the teardown does not call back. The store itself stays
  // installed until the director has been reset.
  store.onFlush = nullptr;
  director.reset();
  common->setClockForTesting({});
  engine::setSettingsStore(nullptr);
  engine::setLogSink(previousSink);
  return report;
}

std::string describe(const SoakReport& report) {
  std::ostringstream text;
  text << report.steps << " steps, " << report.simulatedSeconds << " simulated s, "
       << report.runsFinished << " runs finished, " << report.saves << " saves read back, "
       << report.escapes << " escapes, fingerprint " << std::hex << report.fingerprint << std::dec
       << "\ntime on screen:\n";
  for (const auto& [screen, seconds] : report.secondsOnScreen) {
    // 90 s out of 360 s prints as 25 %; with no simulated time the share is 0 instead of a
    // division by zero.
    text << "  " << screen << ": " << seconds << " s ("
         << (report.simulatedSeconds > 0 ? 100 * seconds / report.simulatedSeconds : 0) << " %)\n";
  }
  text << "presses:";
  for (const auto& [name, count] : report.presses) text << ' ' << name << '=' << count;
  text << "\nhost calls:";
  for (const auto& [method, count] : report.hostCalls) text << ' ' << method << '=' << count;
  text << "\nlog warnings and errors:\n";
  for (const auto& [line, count] : report.logged) text << "  " << count << "x " << line << '\n';
  return text.str();
}

}  // namespace soak
