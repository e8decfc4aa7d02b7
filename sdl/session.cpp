#include "sdl/session.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/scene/director.h"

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
    if (!isRecordable(input.event)) {
      continue;
    }
    const std::uint64_t due = frame_ + static_cast<std::uint64_t>(std::max(0, input.frameDelay));
    // Stable by due frame: inputs of one frame keep the order they were made in.
    const auto after = std::upper_bound(
        pending_.begin(), pending_.end(), due,
        [](std::uint64_t frame, const Pending& pending) { return frame < pending.frame; });
    pending_.insert(after, Pending{due, input.event});
  }
}

void Session::deliver(const InputEvent& event) {
  if (record_) {
    writeRecordedEvent(*record_, {frame_, event});
    record_->flush();  // a record of a crash is most useful when it reaches the crash
  }
  if (const auto* touch = std::get_if<TouchInput>(&event)) {
    engine::Director::instance().dispatchTouch(touch->phase, touch->id, touch->location);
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
    const InputEvent event = pending_.front().event;
    pending_.pop_front();
    deliver(event);
  }
  if (beforeFrame_) {
    beforeFrame_();
  }
  engine::Director& director = engine::Director::instance();
  director.mainLoop(director.getAnimationInterval());
  ++frame_;
}

}  // namespace sdl
