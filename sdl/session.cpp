#include "sdl/session.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/text_entry.h"
#include "engine/platform/application.h"
#include "engine/scene/director.h"
#include "engine/ui/wheel_scroll.h"

namespace sdl {

Session::Session() = default;
Session::~Session() = default;

bool Session::startRecording(const std::string& path, std::uint64_t seed) {
  auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*file) {
    engine::log(engine::LogLevel::Error, "record",
                "cannot write " + path + "; check that its folder exists and is writable");
    return false;
  }
  writeRecordHeader(*file, seed);
  file->flush();
  record_ = std::move(file);
  return true;
}

void Session::startReplay(InputRecord record) {
  replay_.assign(record.events.begin(), record.events.end());
}

void Session::submit(const std::vector<ScheduledInput>& inputs) {
  if (replaying()) {
    return;  // a person's input would make the replay diverge
  }
  for (const ScheduledInput& input : inputs) {
    if (const auto* text = std::get_if<TextInput>(&input.event)) {
      type(*text);
    }
  }
  queue(inputs, true);
}

void Session::type(const TextInput& text) {
  const engine::TextEntry& entry = engine::TextEntry::instance();
  switch (text.kind) {
    case TextInput::Kind::Insert:
      entry.insert(text.text);
      break;
    case TextInput::Kind::Erase:
      entry.erase();
      break;
    case TextInput::Kind::Confirm:
      entry.confirm();
      break;
  }
}

void Session::followTextEntry() {
  // SDL starts with text input on; the platform's input method shows only while a field asks.
  const bool wanted = engine::TextEntry::instance().active();
  if (textInputOn_ == wanted) {
    return;
  }
  textInputOn_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void Session::queue(const std::vector<ScheduledInput>& inputs, bool recorded) {
  for (const ScheduledInput& input : inputs) {
    if (!isRecordable(input.event)) {
      continue;
    }
    const std::uint64_t due = frame_ + static_cast<std::uint64_t>(std::max(0, input.frameDelay));
    // Stable by due frame: inputs of one frame keep the order they were made in.
    const auto after = std::upper_bound(
        pending_.begin(), pending_.end(), due,
        [](std::uint64_t frame, const Pending& pending) { return frame < pending.frame; });
    pending_.insert(after, Pending{due, input.event, recorded});
  }
}

void Session::deliver(const InputEvent& event, bool recorded) {
  if (recorded) {
    proofs_.observe({frame_, event});
  }
  if (record_ && recorded) {
    writeRecordedEvent(*record_, {frame_, event});
    record_->flush();  // a record of a crash is most useful when it reaches the crash
  }
  engine::Director& director = engine::Director::instance();
  if (const auto* touch = std::get_if<TouchInput>(&event)) {
    if (recorded) {
      focus_.hide();  // a finger or the mouse took over from the keys
    }
    director.dispatchTouch(touch->phase, touch->id, touch->location);
    return;
  }
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    queue(routeKey(focus_, *key), false);
    return;
  }
  if (const auto* wheel = std::get_if<WheelInput>(&event)) {
    if (engine::Scene* scene = director.getRunningScene()) {
      engine::scrollWheelAt(*scene, wheel->location, wheel->notches);
    }
    return;
  }
  engine::Application* application = engine::Application::instance();
  switch (std::get<HostAction>(event)) {
    case HostAction::EnterBackground:
      if (application) application->applicationDidEnterBackground();
      break;
    case HostAction::EnterForeground:
      if (application) application->applicationWillEnterForeground();
      break;
    case HostAction::PauseKey:
      if (application) application->applicationPauseKeyPressed();
      break;
    default:
      break;
  }
}

void Session::step() {
  while (!replay_.empty() && replay_.front().frame <= frame_) {
    const InputEvent event = replay_.front().event;
    replay_.pop_front();
    deliver(event);
  }
  while (!pending_.empty() && pending_.front().frame <= frame_) {
    const Pending due = pending_.front();
    pending_.pop_front();
    deliver(due.event, due.recorded);
  }
  if (beforeFrame_) {
    beforeFrame_();
  }
  engine::Director& director = engine::Director::instance();
  director.mainLoop(director.getAnimationInterval());
  focus_.refresh(director);
  followTextEntry();
  ++frame_;
}

}  // namespace sdl
