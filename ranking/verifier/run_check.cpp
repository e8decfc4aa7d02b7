/*
 * Decides whether a run proof is true by playing the run again and comparing the end with the
 * claim. checkRun() first refuses proofs whose fields cannot be read or lie out of range, which
 * costs little, and only then builds a Replay, the headless game with its own store, audio and
 * host bridge. The game announces the start and end of the run through the bridge; those reports
 * give the frame from which recorded inputs are counted and the outcome to compare.
 * checkResultLine() turns the result into the JSON line that the service's pool reads.
 */
#include "ranking/verifier/run_check.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/game_application.h"
#include "app/screen_registry.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio.h"
#include "engine/host/host_bridge.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/store/memory_store.h"
#include "engine/store/settings_store.h"
#include "sdl/run_proof.h"
#include "sdl/session.h"

namespace ranking {
namespace {

using pawsprint::run::RunOutcome;
using pawsprint::run::RunStart;
using Kind = CheckRefusal::Kind;

// Frames the opening curtain may take before the run starts: a fresh run screen opens in a few.
constexpr std::uint64_t kFramesToStart = 600;
// The screens the game is played on, in pixels.
constexpr int kSmallestScreen = 64;
// Whole numbers up to this size convert to float exactly, so the replay gets precisely the size
// the proof names.
constexpr int kLargestScreen = 16384;

CheckRefusal refusal(Kind kind, std::string reason) {
  return {kind, std::move(reason)};
}

// The number must fill the whole text: "-3" is read, while "", "+5", " 5", "12x" and values too
// large for 64 bits give nothing.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<engine::Size> screenOf(const sdl::RunProof& proof) {
  const auto found = proof.fields.find("screen");
  if (found == proof.fields.end()) {
    return std::nullopt;
  }
  const std::string_view text = found->second;
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) {
    return std::nullopt;
  }
  const auto width = wholeNumber(text.substr(0, space));
  // Takes all that follows the first space, so "1080 1920" is read, while "1080 1920 3" fails
  // because "1920 3" is no whole number.
  const auto height = wholeNumber(text.substr(space + 1));
  const auto fits = [](std::optional<std::int64_t> side) {
    return side && *side >= kSmallestScreen && *side <= kLargestScreen;
  };
  if (!fits(width) || !fits(height)) {
    return std::nullopt;
  }
  return engine::Size{static_cast<float>(*width), static_cast<float>(*height)};
}

// What the game reported through its host methods while the run was played again.
struct Reports {
  // Each frame is stored together with its text, so whenever a frame is set its text is set as
  // well.
  std::optional<std::uint64_t> beganAt;
  std::optional<std::string> beganWith;
  std::optional<std::uint64_t> endedAt;
  std::optional<std::string> endedWith;
};

// The game's world for one run: its services, the application (which pauses a run sent to the
// background), the run screen and the session that feeds it.
class Replay {
 public:
  explicit Replay(engine::Size screen) {
    // These setters and the Director are global to the process, so only one Replay may exist at a
    // time. The services are put in place before the application starts, so that it finds them
    // there.
    engine::setSettingsStore(&store_);
    engine::setAudioEngine(&audio_);
    engine::setHostBridge(&bridge_);
    engine::Director& director = engine::Director::instance();
    director.reset();
    director.setView(std::make_unique<engine::View>("verifier", screen));
    application_ = pawsprint::startGameApplication();
    application_->setCurrentLanguageCode("en");
  }
  ~Replay() {
    // The scenes go first, while the services they may still call are installed; only then are the
    // global pointers cleared, before the members they point to are destroyed.
    engine::Director::instance().reset();
    engine::setHostBridge(nullptr);
    engine::setAudioEngine(nullptr);
    engine::setSettingsStore(nullptr);
  }
  // The global pointers and the bridge's callbacks hold addresses inside this object, so a copy
  // would not be the one they refer to.
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Must be called before open(), or a run that starts early would go unheard. The callbacks keep
  // a reference to `reports`, so it has to live as long as the game can report.
  void listen(Reports& reports) {
    const auto text = [](const engine::HostArguments& arguments) {
      return std::get<std::string>(arguments.at(0));
    };
    namespace activity = pawsprint::host_activity;
    bridge_.registerStaticMethod(activity::kClassName, activity::kRunBegan,
                                 activity::kTextSignature,
                                 [this, &reports, text](const engine::HostArguments& arguments) {
                                   // Only the first start counts. A later one would move the
                                   // origin from which the recorded inputs are counted.
                                   if (!reports.beganAt) {
                                     reports.beganAt = session.frame();
                                     reports.beganWith = text(arguments);
                                   }
                                 });
    bridge_.registerStaticMethod(activity::kClassName, activity::kRunEnded,
                                 activity::kTextSignature,
                                 [this, &reports, text](const engine::HostArguments& arguments) {
                                   // The first end is final too, so nothing the game reports
                                   // afterwards can replace the outcome that is judged.
                                   if (!reports.endedAt) {
                                     reports.endedAt = session.frame();
                                     reports.endedWith = text(arguments);
                                   }
                                 });
  }

  /// Launches the game as a host does, then opens the run screen in place of the splash.
  bool open() {
    if (!application_->applicationDidFinishLaunching()) {
      return false;
    }
    auto run = pawsprint::makeScreenScene(pawsprint::Screen::Game);
    if (!run) {
      return false;
    }
    engine::Director::instance().replaceScene(std::move(run));
    return true;
  }

  sdl::Session session;

 private:
  engine::MemoryStore store_;
  engine::SilentAudio audio_;
  engine::HostBridge bridge_;
  std::unique_ptr<pawsprint::GameApplication> application_;
};

// The player's choices the run screen reads at its start, as the proof names them.
void chooseStart(const RunStart& start) {
  // The choices go straight into the game's shared objects, so this has to run before the run
  // screen opens and reads them. checkRun() later compares the start the game reports with the one
  // wanted, which catches a choice the screen did not take.
  pawsprint::Common& common = *pawsprint::Common::getInstance();
  common.mDifficulty = start.difficulty;
  common.mSecretMode = start.secret;
  common.mFixedRunSeed = start.seed;
  pawsprint::CustomUserDefault& player = *pawsprint::CustomUserDefault::getInstance();
  player.mSelectedCat = start.cat;
  player.mSelectedRide = start.ride;
  player.mOptionFlagTapJump = start.tapJump;
  player.mOptionFlickLength = start.flickLength;
  player.mOptionBgQuality = start.quality;
  player.mOptionFlagCharaEffect = start.charaEffect;
  player.mOptionFlagTenkouEffect = start.weatherEffect;
}

// Gives text such as "120 m, 8 fish (5 gained), 3600 frames", used for both sides of a mismatch so
// that they can be compared by eye.
std::string describe(const RunOutcome& outcome, std::uint64_t frames) {
  return std::to_string(outcome.meters) + " m, " + std::to_string(outcome.fish) + " fish (" +
         std::to_string(outcome.fishGained) + " gained), " + std::to_string(frames) + " frames";
}

}  // namespace

CheckResult checkRun(std::string_view proofText) {
  auto parsed = sdl::parseRunProof(proofText);
  if (auto* problem = std::get_if<std::string>(&parsed)) {
    return refusal(Kind::Malformed, std::move(*problem));
  }
  sdl::RunProof proof = std::move(std::get<sdl::RunProof>(parsed));

  const auto rules = proof.fields.find("rules");
  if (rules != proof.fields.end()) {
    // The version is judged before the other fields, so a player with an older game is told to
    // update rather than that the proof is malformed. A missing or unreadable version passes on to
    // readStart().
    if (const auto version = wholeNumber(rules->second);
        version && *version != pawsprint::run::kRulesVersion) {
      return refusal(Kind::Rules, "the run was played by rules " + std::to_string(*version) +
                                      ", this service has rules " +
                                      std::to_string(pawsprint::run::kRulesVersion) +
                                      ": update the game");
    }
  }
  auto start = pawsprint::run::readStart(proof.fields);
  if (auto* problem = std::get_if<std::string>(&start)) {
    return refusal(Kind::Malformed, std::move(*problem));
  }
  auto claimed = pawsprint::run::readOutcome(proof.fields);
  if (auto* problem = std::get_if<std::string>(&claimed)) {
    return refusal(Kind::Malformed, std::move(*problem));
  }
  const auto screen = screenOf(proof);
  if (!screen) {
    return refusal(Kind::Malformed, "'screen' must be two whole numbers from " +
                                        std::to_string(kSmallestScreen) + " to " +
                                        std::to_string(kLargestScreen));
  }
  const auto frames = proof.fields.contains("frames")
                          ? wholeNumber(proof.fields.find("frames")->second)
                          : std::nullopt;
  // The test for less than 1 comes before the cast, which would turn a negative count into a huge
  // one. The upper bound also limits how long a replay can go on.
  if (!frames || *frames < 1 || static_cast<std::uint64_t>(*frames) > kLongestRunFrames) {
    return refusal(Kind::Malformed, "'frames' must be a whole number from 1 to " +
                                        std::to_string(kLongestRunFrames));
  }
  const auto claimedFrames = static_cast<std::uint64_t>(*frames);
  // Looking at the last event is enough only as long as the events are in frame order.
  if (!proof.record.events.empty() && proof.record.events.back().frame > claimedFrames) {
    return refusal(Kind::Malformed, "an input comes after the run's last frame");
  }

  // Refers into `start`, which must therefore stay unchanged until the result has been built.
  const RunStart& wanted = std::get<RunStart>(start);
  Replay replay(*screen);
  Reports reports;
  replay.listen(reports);
  chooseStart(wanted);
  if (!replay.open()) {
    return refusal(Kind::Mismatch, "the run screen could not be opened");
  }
  // No recorded input is fed yet; the game is only stepped through its opening. The bound ends the
  // wait if the run screen opens but never reports a start.
  while (!reports.beganAt && replay.session.frame() < kFramesToStart) {
    replay.session.step();
  }
  if (!reports.beganAt) {
    return refusal(Kind::Mismatch, "the run never started");
  }
  const std::uint64_t origin = *reports.beganAt;
  // A start that reads well can still hold values the game adjusts or rejects. Replaying then
  // would test a different run, so it is refused as malformed before any input is played.
  if (reports.beganWith != pawsprint::run::startLines(wanted)) {
    return refusal(Kind::Malformed, "the run screen does not take the start the proof names");
  }
  sdl::InputRecord inputs = std::move(proof.record);
  // The proof counts frames from the start of the run, the session from its own beginning. With an
  // origin of 12, an event at frame 30 is played at session frame 42.
  for (sdl::RecordedEvent& event : inputs.events) {
    event.frame += origin;
  }
  replay.session.startReplay(std::move(inputs));
  // Never past the claimed end: a run that has not ended by then is not the run claimed.
  while (!reports.endedAt && replay.session.frame() <= origin + claimedFrames) {
    // With an origin of 12 and 300 claimed frames, no further step begins once frame() is past
    // 312.
    replay.session.step();
  }
  if (!reports.endedAt) {
    return refusal(Kind::Mismatch, "the run had not ended by its claimed last frame " +
                                       std::to_string(claimedFrames));
  }
  // Back to the proof's own count: an end reported at session frame 312 with origin 12 makes 300
  // frames played.
  const std::uint64_t playedFrames = *reports.endedAt - origin;
  pawsprint::run::ProofFields endFields;
  {
    // The outcome as the game reported it, read by the same reader as the claim.
    std::string_view lines = *reports.endedWith;
    while (!lines.empty()) {
      // The last line may lack a newline. For "fish 8", find() gives npos and the end becomes 6,
      // the size; below, min(7, 6) removes just those 6 characters, since removing more than the
      // view holds is undefined.
      const std::size_t end = std::min(lines.find('\n'), lines.size());
      const std::string_view line = lines.substr(0, end);
      const std::size_t space = line.find(' ');
      // The name ends at the first space and the value keeps any later ones. Lines without a space
      // are passed over, and readOutcome() judges whether enough is left.
      if (space != std::string_view::npos) {
        endFields.emplace(std::string(line.substr(0, space)), std::string(line.substr(space + 1)));
      }
      lines.remove_prefix(std::min(end + 1, lines.size()));
    }
  }
  const auto played = pawsprint::run::readOutcome(endFields);
  if (!std::holds_alternative<RunOutcome>(played)) {
    return refusal(Kind::Mismatch, "the replayed run reported no outcome");
  }
  const RunOutcome& outcome = std::get<RunOutcome>(played);
  // The match has to be exact in the outcome and in the length: the same score reached one frame
  // earlier or later is still refused.
  if (outcome != std::get<RunOutcome>(claimed) || playedFrames != claimedFrames) {
    return refusal(Kind::Mismatch,
                   "the run claims " + describe(std::get<RunOutcome>(claimed), claimedFrames) +
                       " but its replay ends at " + describe(outcome, playedFrames));
  }
  // Hands on the outcome the replay produced, not the text of the claim, though by now the two are
  // equal.
  return CheckedRun{wanted, outcome, playedFrames};
}

std::string checkResultLine(const CheckResult& result) {
  nlohmann::json line;
  if (const auto* run = std::get_if<CheckedRun>(&result)) {
    line = {{"ok", true},
            {"rules", run->start.rules},
            {"difficulty", run->start.difficulty},
            {"secret", run->start.secret},
            {"frames", run->frames},
            {"meters", run->outcome.meters},
            {"fish", run->outcome.fish},
            {"fishGained", run->outcome.fishGained},
            {"jumps", run->outcome.jumps},
            {"slides", run->outcome.slides},
            {"attacks", run->outcome.attacks},
            {"shields", run->outcome.shields}};
  } else {
    const auto& refused = std::get<CheckRefusal>(result);
    // The pool's readAnswer() acts on these words: "rules" tells the player to update, the others
    // mean a refused proof. Renaming one here needs the same change there.
    const char* kind = refused.kind == Kind::Rules      ? "rules"
                       : refused.kind == Kind::Mismatch ? "mismatch"
                                                        : "malformed";
    line = {{"ok", false}, {"kind", kind}, {"reason", refused.reason}};
  }
  // Without indentation, and with line breaks inside strings escaped, the result stays on one
  // line, which matters because the pool reads only up to the first newline.
  return line.dump(-1, ' ', true);
}

}  // namespace ranking
