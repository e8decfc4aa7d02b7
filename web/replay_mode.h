// A golden replay played in the page instead of the player's game (index.html?replay=..., see
// page/replay_files.js): the record's seed, the replays' conditions (golden/conditions.h), a save
// file of its own beside the player's saves, the recording audio and host of the golden tests, and
// every frame of the record run as fast as the page allows. At the end the page gets the hashes
// of the final state and of the save file, the state dump and the save's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/recording_audio.h"
#include "engine/host/host_services.h"
#include "engine/host/recording_host.h"
#include "engine/store/file_store.h"
#include "sdl/replay.h"
#include "sdl/session.h"

namespace web {

class ReplayMode {
 public:
  /// The record at `recordPath`, played with its save file at `savePath` (which holds the save
  /// it starts from, if any); nullptr and a log line when the record cannot be used.
  static std::unique_ptr<ReplayMode> open(const std::string& recordPath,
                                          const std::string& savePath);
  ReplayMode(sdl::InputRecord record, std::uint64_t frames, const std::string& savePath);

  /// Seeds the randomness, stops the calendar and hands the record to `session`; returns the
  /// store, audio and host bridge the replay plays with, for the host to install. Before the game
  /// launches.
  engine::HostServices::Lent install(sdl::Session& session);

  /// Runs frames of `session` for about `budgetMs` of wall time; true once every frame has run.
  bool run(sdl::Session& session, double budgetMs);

  /// Saves what the game holds, as the desktop program does when it ends, and tells the page how
  /// the replay ended.
  void finish(const sdl::Session& session);

  bool finished() const { return finished_; }

 private:
  sdl::InputRecord record_;
  std::uint64_t frames_;
  engine::FileStore store_;
  engine::RecordingAudio audio_;
  engine::RecordingHost host_;
  bool finished_ = false;
};

}  // namespace web
