// The online ranking as a host runs it: the game's sends are handed to a worker thread that keeps
// them in the queue file, delivers them, and retries with growing pauses while the service cannot
// be reached; the global standings are fetched on request. The game's thread only ever takes a
// lock for a moment: no file or network work happens on it, so no frame waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ranking/client/player_identity.h"
#include "ranking/client/ranking_client.h"
#include "ranking/client/submission_queue.h"

namespace ranking {

struct OnlineRankingSettings {
  ServiceAddress address;
  PlayerIdentity identity;
  /// The player file the identity is kept in (a new display name is written there); empty keeps
  /// it in memory only.
  std::string identityPath;
  /// The queue file (beside the save file); empty keeps the queue in memory only.
  std::string queuePath;
  /// How long the worker waits after a send for the rest of a result's nine.
  std::chrono::milliseconds gather{100};
  /// The pause after the first failed delivery; it doubles up to `longestPause`.
  std::chrono::milliseconds firstPause{std::chrono::seconds(2)};
  std::chrono::milliseconds longestPause{std::chrono::minutes(5)};
  /// Network timeout of one request.
  std::chrono::milliseconds timeout{std::chrono::seconds(3)};
  /// How long the answer to a run may take: the service plays it again first.
  std::chrono::milliseconds runTimeout{std::chrono::seconds(30)};
  /// Rows fetched per board.
  int top = 10;
};

class OnlineRanking {
 public:
  /// Starts the worker, which first reads the queue left by earlier sessions and delivers it.
  explicit OnlineRanking(OnlineRankingSettings settings);
  /// Stops the worker after one last delivery of what is queued (unless the service is known to be
  /// away): the queue is on the disk when this returns. Takes at most about the timeout.
  ~OnlineRanking();
  OnlineRanking(const OnlineRanking&) = delete;
  OnlineRanking& operator=(const OnlineRanking&) = delete;

  /// Hands one board's value to the worker. Never blocks on the disk or the network.
  void send(int board, std::int64_t value);
  /// Hands a finished run's proof to the worker, which queues and delivers it.
  void sendRun(std::string proof);
  /// Asks the worker for fresh global standings (after delivering what is queued). The worker
  /// also fetches them at start and after each delivery.
  void requestStandings();
  /// The latest standings fetched; nothing while none arrived.
  std::optional<GlobalStandings> standings() const;
  /// Grows by one with every fetch that arrives, so a panel can tell when to redraw.
  std::uint64_t standingsVersion() const;

  /// True when the last fetch of the standings failed (the panel then says it is offline).
  bool standingsFailed() const;

  /// The name the submissions carry; empty until one is chosen.
  std::string displayName() const;
  /// Takes `name` (an allowed display name) for the next submissions; the worker writes it to the
  /// player file. Never blocks on the disk.
  void setDisplayName(std::string name);
  /// True when nothing waits to be delivered and no request is under way (for tests and the log).
  bool settled() const;

 private:
  void work();
  /// True when the values went (or were refused for good).
  bool deliver(SubmissionQueue& queue, std::chrono::steady_clock::time_point& nextAttempt,
               std::chrono::milliseconds& pause);
  /// Writes the chosen name to the player file (on the worker, without the lock).
  void saveName(const std::string& name) const;

  const OnlineRankingSettings settings_;
  RankingClient client_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  BoardValues offered_{};
  std::vector<std::string> offeredRuns_;
  bool offeredAny_ = false;
  bool standingsWanted_ = true;
  std::uint64_t standingsVersion_ = 0;
  bool standingsFailed_ = false;
  bool busy_ = true;  // until the worker has read the queue
  bool queueEmpty_ = true;
  std::optional<GlobalStandings> standings_;
  std::string name_;
  bool nameToSave_ = false;
  bool stopping_ = false;
  // Last: the worker starts once everything above exists.
  std::thread worker_;
};

}  // namespace ranking
