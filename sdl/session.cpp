/*
 * Runs the program frame by frame: step delivers the replayed events that are due, then the queued
 * inputs that are due, calls the before-frame hook, runs the director for one interval and only
 * then moves frame_ on. Live inputs wait in pending_ under the frame they are due, while a replay
 * is read straight from replay_. Both end in deliver, which notes a recorded event in the proof
 * and the record before acting on it. A key can make further inputs there, which go back through
 * the queue marked as not recorded.
 */
#include "sdl/session.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/input/text_entry.h"
#include "engine/platform/application.h"
#include "engine/scene/director.h"
#include "engine/ui/wheel_scroll.h"

namespace sdl {

Session::Session() = default;

Session::~Session() {
  finishRecording();
}

bool Session::startRecording(const std::string& path, std::uint64_t seed) {
  auto file = std::make_unique<engine::OutputFile>(path);
  if (!file->ok()) {
    engine::log(engine::LogLevel::Error, "record",
                file->problem() + "; check that its folder exists and is writable");
    return false;
  }
  // Set before the header is written, because writeRecord reaches the file through record_.
  record_ = std::move(file);
  std::ostringstream header;
  writeRecordHeader(header, seed);
  writeRecord(header.str());
  return record_->ok();
}

void Session::writeRecord(std::string_view text) {
  // Written at once, unbuffered: a record of a crash is most useful when it reaches the crash.
  if (record_->ok() && !record_->write(text)) {
    engine::log(engine::LogLevel::Error, "record",
                record_->problem() + "; the rest of the run is not recorded");
  }
}

bool Session::finishRecording() {
  if (!record_) {
    return true;
  }
  // A failed write was already logged by writeRecord, so a failure is logged here only when the
  // record was still good before finishing.
  const bool wasOk = record_->ok();
  if (!record_->finish() && wasOk) {
    engine::log(engine::LogLevel::Error, "record", record_->problem());
  }
  return record_->ok();
}

void Session::startReplay(InputRecord record) {
  replay_.assign(record.events.begin(), record.events.end());
}

void Session::submit(const std::vector<ScheduledInput>& inputs) {
  if (replaying()) {
    return;  // a person's input would make the replay diverge
  }
  // Text is acted on now, whatever its frameDelay says.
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
    // A negative delay counts as none: at frame 100 a delay of 3 is due at frame 103, and one of
    // -2 at frame 100.
    const std::uint64_t due = frame_ + static_cast<std::uint64_t>(std::max(0, input.frameDelay));
    pending_[due].push_back(Pending{due, input.event, recorded});
  }
}

void Session::deliver(const InputEvent& event, bool recorded) {
  if (recorded) {
    proofs_.observe({frame_, event});
  }
  if (record_ && recorded) {
    std::ostringstream line;
    writeRecordedEvent(line, {frame_, event});
    writeRecord(line.str());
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
    // A replay gives the key again and routeKey makes these inputs afresh, so recording them too
    // would deliver them twice. Those without a delay are due in the current frame.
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
  // Delivering may queue more for this very frame: they are delivered too, after the others.
  while (!pending_.empty() && pending_.begin()->first <= frame_) {
    std::deque<Pending>& bucket = pending_.begin()->second;
    // Taken out, and an emptied bucket erased, before deliver runs: a key may queue inputs for
    // this same frame, which adds to pending_ and can make the bucket anew.
    const Pending due = std::move(bucket.front());
    bucket.pop_front();
    if (bucket.empty()) {
      pending_.erase(pending_.begin());
    }
    deliver(due.event, due.recorded);
  }
  if (beforeFrame_) {
    beforeFrame_();
  }
  engine::Director& director = engine::Director::instance();
  director.mainLoop(director.getAnimationInterval());
  focus_.refresh(director);
  followTextEntry();
  // Moved on last, so inputs delivered by the loops above and those injected by the hook carry the
  // same frame number.
  ++frame_;
}

}  // namespace sdl
