// One run of the program, window or not: it delivers inputs to the engine at fixed frames, steps
// the director at its animation interval, records what it delivered and feeds a record back.
// Everything the game sees goes through here, which is what makes a replay exact.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/output_file.h"
#include "engine/ui/focus_navigator.h"
#include "sdl/replay.h"
#include "sdl/run_proof.h"
#include "sdl/sdl_input.h"

namespace sdl {

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  /// Writes every delivered input to `path` (see replay.h) through an OutputFile: the record gets
  /// its name when it is finished (finishRecording, or the session's end). False, logged, when the
  /// file cannot be made.
  bool startRecording(const std::string& path, std::uint64_t seed);
  /// Ends the record and gives it its name; false (and logged) when a write or the close failed
  /// at any moment of the run, and no file with a part of it is left under its name. True when
  /// nothing is recorded.
  bool finishRecording();
  /// Delivers the events of `record` at their frames; live game inputs are ignored until the
  /// last one has been delivered.
  void startReplay(InputRecord record);
  /// True while replayed events remain.
  bool replaying() const { return !replay_.empty(); }

  /// Queues inputs from the translator; window actions (resize, full screen, quit) are not the
  /// session's and are ignored here.
  void submit(const std::vector<ScheduledInput>& inputs);

  /// An input the program makes itself this frame (the autopilot's touches, from the
  /// before-frame hook): delivered at once and recorded like a player's.
  void inject(const InputEvent& event) { deliver(event); }

  /// One frame: delivers the inputs due, runs the before-frame hook, then runs the director for
  /// one animation interval.
  void step();

  /// Called every frame just before the director runs (the autopilot looks and plays here).
  void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }

  /// Frames run so far.
  std::uint64_t frame() const { return frame_; }

  /// The proof of the run under way: it sees every input delivered.
  RunProofRecorder& proofs() { return proofs_; }

  /// The keyboard and gamepad focus.
  const engine::FocusNavigator& focus() const { return focus_; }

 private:
  struct Pending {
    std::uint64_t frame;
    InputEvent event;
    // The touches a key's gesture makes follow from the recorded key: not recorded again.
    bool recorded = true;
  };

  void deliver(const InputEvent& event, bool recorded = true);
  /// Typed text goes to the field at once: it is never recorded or replayed.
  void type(const TextInput& text);
  /// Turns the platform's text input on while a field takes text, off otherwise.
  void followTextEntry();
  void queue(const std::vector<ScheduledInput>& inputs, bool recorded);

  // SDL turns text input on when its video starts.
  bool textInputOn_ = true;

  std::uint64_t frame_ = 0;
  // By due frame, each frame's inputs in the order they were made: queueing stays cheap however
  // many inputs one frame holds (a record may give thousands of keys to a single frame).
  std::map<std::uint64_t, std::deque<Pending>> pending_;
  std::deque<RecordedEvent> replay_;
  void writeRecord(std::string_view text);

  std::unique_ptr<engine::OutputFile> record_;
  std::function<void()> beforeFrame_;
  engine::FocusNavigator focus_;
  RunProofRecorder proofs_;
};

}  // namespace sdl
