#include "web/web_program.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/game_application.h"
#include "app/save_notice.h"
#include "core/host_activity.h"
#include "engine/core/data_parts.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "golden/conditions.h"
#include "sdl/run_proof_methods.h"
#include "sdl/sdl_audio.h"
#include "sdl/sdl_locale.h"
#include "web/host_methods.h"
#include "web/page_transport.h"

namespace web {
namespace {

// The page preloads the generated data/ folder here.
constexpr const char* kDataFolder = "/data";
// A replay runs this long per animation frame, then draws where it is: fast, and still watchable.
constexpr double kReplayMillisecondsPerFrame = 50;

// Tells the page that the game has drawn: it hides its loader and notes the time.
EM_JS(void, tellPageFirstFrameDrawn, (), {
  if (Module.firstFrameDrawn) Module.firstFrameDrawn();
});

// The parts of the data the page still downloads behind the splash (page/rest_of_data.js).
EM_JS(int, countPartsStillArriving, (), { return (Module.dataPartsArriving || []).length; });
EM_JS(void, nameOfPartStillArriving, (int index, char* name, int size),
      { stringToUTF8(String(Module.dataPartsArriving[index]), name, size); });

void expectThePagesDataParts() {
  const int count = countPartsStillArriving();
  for (int index = 0; index < count; ++index) {
    std::array<char, 64> name{};
    nameOfPartStillArriving(index, name.data(), static_cast<int>(name.size()));
    engine::expectDataPart(name.data());
  }
}

bool isLifecycleEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) {
    return false;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

// The online ranking of the page's own origin: the player's id and the queue of unsent values
// live in the save folder beside the save, and go to IndexedDB with it.
std::unique_ptr<ranking::AsyncRanking> startOnlineRanking() {
  const std::string identityPath = std::string(kSaveFolder) + "/ranking-player";
  const bool known = engine::readFile(identityPath).has_value();
  auto identity = ranking::loadOrCreateIdentity(identityPath);
  if (!identity) {
    return nullptr;
  }
  if (!known) {
    persistSaveFolder();
  }
  ranking::AsyncRankingSettings settings;
  settings.identity = std::move(*identity);
  settings.identityPath = identityPath;
  settings.queuePath = std::string(kSaveFolder) + "/ranking-queue";
  settings.filesWritten = [] { persistSaveFolder(); };
  return std::make_unique<ranking::AsyncRanking>(std::move(settings),
                                                 std::make_unique<PageTransport>());
}

}  // namespace

WebProgram::WebProgram(std::unique_ptr<ReplayMode> replay) : replay_(std::move(replay)) {}

WebProgram::~WebProgram() {
  SDL_DelEventWatch(&WebProgram::watchLifecycle, this);
  pawsprint::setSaveTransferHost(nullptr);
}

bool WebProgram::start() {
  engine::setDataDirectory(kDataFolder);
  // A replay has everything from the start: its touches must find the screens where they were.
  if (!replay_) {
    expectThePagesDataParts();
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::log(engine::LogLevel::Error, "page",
                std::string("cannot start SDL: ") + SDL_GetError());
    return false;
  }
  const std::string language = replay_ ? std::string(golden::kLanguage) : sdl::preferredLanguage();
  if (replay_) {
    services_.emplace(replay_->install(session_));
  } else {
    const std::uint64_t seed = engine::seedRandomFromClock();
    engine::log(engine::LogLevel::Info, "page",
                "seed " + std::to_string(seed) + ", language " + language);
    services_.emplace(playerServices());
  }

  // Fingers arrive as fingers; SDL's mouse copies of them are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The page sizes the canvas with CSS; SDL follows it at the screen's pixel density.
  window_.reset(SDL_CreateWindow("PawSprint", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    engine::log(engine::LogLevel::Error, "page",
                std::string("cannot open the canvas: ") + SDL_GetError());
    return false;
  }
  sdl::RendererHandle sdlRenderer{SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED)};
  if (!sdlRenderer) {
    engine::log(engine::LogLevel::Error, "page",
                std::string("cannot draw with WebGL: ") + SDL_GetError());
    return false;
  }
  renderer_ = std::make_unique<sdl::SdlRenderer>(std::move(sdlRenderer));

  engine::Director& director = engine::Director::instance();
  if (replay_) {
    // The replays' window, whatever the canvas: it decides where the layouts put their buttons.
    director.setView(std::make_unique<engine::View>(
        "PawSprint",
        engine::Size{static_cast<float>(golden::kWidth), static_cast<float>(golden::kHeight)}));
  } else {
    director.setView(std::make_unique<engine::View>("PawSprint"));
    refit();
  }

  application_ = pawsprint::startGameApplication();
  application_->setCurrentLanguageCode(language);
  if (!application_->applicationDidFinishLaunching()) {
    return false;
  }
  // The page may draw no frame at all while hidden, so its visibility is acted on as it changes.
  SDL_AddEventWatch(&WebProgram::watchLifecycle, this);
  loop_ = sdl::FixedStepLoop(emscripten_get_now() / 1000.0);
  return true;
}

engine::HostServices::Lent WebProgram::playerServices() {
  store_ = std::make_unique<BrowserStore>(std::string(kSaveFolder) + "/save.dat");
  if (!store_->setAsidePath().empty()) {
    persistSaveFolder();  // keep the damaged save where the player's data can be recovered
    pawsprint::tellAboutSave(pawsprint::SaveNotice::SetAside);
  }
  // Browsers start sound only after a touch; SDL resumes its audio context on the first one.
  audio_ = sdl::openAudio();
  online_ = startOnlineRanking();
  registerHostMethods(bridge_, boards_, online_.get());
  namespace activity = pawsprint::host_activity;
  sdl::registerRunProofMethods(
      bridge_,
      {activity::kClassName, activity::kRunBegan, activity::kRunEnded, activity::kTextSignature},
      session_, [online = online_.get()](std::string proof) {
        if (online != nullptr) {
          online->sendRun(std::move(proof));
        }
      });
  pawsprint::setSaveTransferHost(&transfer_);
  return {.store = *store_, .audio = audio_.get(), .bridge = &bridge_};
}

int WebProgram::watchLifecycle(void* self, SDL_Event* event) {
  auto* program = static_cast<WebProgram*>(self);
  if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_HIDDEN ||
                                         event->window.event == SDL_WINDOWEVENT_SHOWN)) {
    program->hidden_ = event->window.event == SDL_WINDOWEVENT_HIDDEN;
    program->translateLifecycle(*event);
  }
  return 0;
}

void WebProgram::setPortrait(bool portrait) {
  portrait_ = portrait;
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = portrait ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
  translateLifecycle(event);
}

// The game is in the background while the page is hidden or turned to portrait. The translator
// knows the desktop's words for the two: a hidden window, and one restored.
void WebProgram::translateLifecycle(const SDL_Event& event) {
  if (replay_) {
    return;  // a replay plays what was recorded, visible or not
  }
  SDL_Event state = event;
  state.window.event = hidden_ || portrait_ ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_RESTORED;
  const std::vector<sdl::ScheduledInput> inputs = translator_.translate(state, geometry());
  if (inputs.empty()) {
    return;
  }
  engine::log(engine::LogLevel::Info, "page",
              translator_.inBackground() ? "in the background (hidden or in portrait)"
                                         : "back in the foreground");
  handle(inputs);
  // Delivered at once: a hidden page runs no animation frame that would deliver it.
  session_.step();
}

sdl::WindowGeometry WebProgram::geometry() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height),
          engine::Director::instance().getView()};
}

void WebProgram::refit() {
  const SDL_Point pixels = renderer_->outputSize();
  engine::Director::instance().getView()->setFrameSize(
      {static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
}

void WebProgram::handle(const std::vector<sdl::ScheduledInput>& inputs) {
  for (const sdl::ScheduledInput& input : inputs) {
    if (const auto* action = std::get_if<sdl::HostAction>(&input.event);
        action && *action == sdl::HostAction::Resized) {
      refit();
    }
  }
  session_.submit(inputs);
}

void WebProgram::type(sdl::TextInput text) {
  handle({{0, std::move(text)}});
}

void WebProgram::frame() {
  if (replay_) {
    replayFrame();
    return;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Visibility was handled by the watch as it happened; focus is not the page's lifecycle.
    if (isLifecycleEvent(event)) {
      continue;
    }
    handle(translator_.translate(event, geometry()));
  }
  passPageSaveNotices();
  pawsprint::showToldSaveNotices();

  engine::Director& director = engine::Director::instance();
  const bool stepped = loop_.advance(emscripten_get_now() / 1000.0, director.getAnimationInterval(),
                                     [this] { session_.step(); }) > 0;
  textField_.follow();
  if (stepped || !director.isAnimating() || !drawnOnce_) {
    renderer_->drawScene(*director.getView());
    SDL_RenderPresent(renderer_->get());
    if (!drawnOnce_) {
      drawnOnce_ = true;
      tellPageFirstFrameDrawn();
    }
  }
}

void WebProgram::replayFrame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // The player's touches and keys are not the record's.
  }
  if (replay_->finished() && drawnOnce_) {
    return;  // the end stays on the canvas
  }
  if (!replay_->finished() && replay_->run(session_, kReplayMillisecondsPerFrame)) {
    replay_->finish(session_);
  }
  renderer_->drawScene(*engine::Director::instance().getView());
  SDL_RenderPresent(renderer_->get());
  if (!drawnOnce_) {
    drawnOnce_ = true;
    tellPageFirstFrameDrawn();
  }
}

}  // namespace web
