// The online ranking for a host with one thread and asynchronous requests (the browser): the
// game's sends go to the queue file at once and to the service as soon as it answers; while it
// cannot be reached they wait, tried again after pauses that grow, and the next session delivers
// what an earlier one left. The service is looked for first (GET /v1/health): where the page's
// origin answers but is no ranking service, the ranking stays local for the session and says so
// once. Every call returns at once; the work happens in the transport's callbacks. It offers what
// the desktop's OnlineRanking does, so the ranking panel reads either.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ranking/client/async_transport.h"
#include "ranking/client/player_identity.h"
#include "ranking/client/ranking_protocol.h"
#include "ranking/client/submission_queue.h"

namespace ranking {

struct AsyncRankingSettings {
  PlayerIdentity identity;
  /// The player file the identity is kept in (a new display name is written there); empty keeps
  /// it in memory only.
  std::string identityPath;
  /// The queue file (beside the save file); empty keeps the queue in memory only.
  std::string queuePath;
  /// Called after each write of the queue or the player file (the browser then writes its folder
  /// to IndexedDB); may be empty.
  std::function<void()> filesWritten;
  /// The pause after the first failed attempt; it doubles up to `longestPause`.
  std::chrono::milliseconds firstPause{std::chrono::seconds(2)};
  std::chrono::milliseconds longestPause{std::chrono::minutes(5)};
  /// Rows fetched per board.
  int top = 10;
};

class AsyncRanking {
 public:
  enum class Service {
    /// Not answered yet, or not reachable: the values wait.
    Unknown,
    Present,
    /// The origin answers, but as something else: the ranking stays local.
    Absent,
  };

  /// Reads the queue left by earlier sessions and looks for the service.
  AsyncRanking(AsyncRankingSettings settings, std::unique_ptr<AsyncTransport> transport);

  /// Queues the value (written at the end of the current event, so a result's nine go together)
  /// and delivers it when the service can be reached.
  void send(int board, std::int64_t value);
  /// Queues a finished run's proof (written at once) and delivers it when the service answers.
  void sendRun(std::string proof);
  /// Asks for fresh global standings (after delivering what is queued); they are also fetched
  /// when the service is found and after each delivery.
  void requestStandings();
  /// The latest standings fetched; nothing while none arrived.
  std::optional<GlobalStandings> standings() const;
  /// Grows by one with every fetch that arrives, so a panel can tell when to redraw.
  std::uint64_t standingsVersion() const;
  /// True when the last fetch of the standings failed (the panel then says it is offline).
  bool standingsFailed() const;

  /// The name the submissions carry; empty until one is chosen.
  std::string displayName() const;
  /// Takes `name` (an allowed display name) for the next submissions and writes it to the player
  /// file.
  void setDisplayName(std::string name);

  Service service() const { return service_; }
  /// True when nothing waits to be delivered and no request is under way.
  bool settled() const;

 private:
  /// Starts whatever is due: the search for the service, a delivery or a fetch of the standings.
  void next();
  void lookForService();
  void deliver();
  void fetchStandings();
  void writeQueue();
  /// Waits before the next attempt: the current pause, or longer when the service asked.
  void pauseAfterFailure(const std::string& message, std::optional<std::chrono::seconds> asked);

  const AsyncRankingSettings settings_;
  std::string name_;
  std::unique_ptr<AsyncTransport> transport_;
  SubmissionQueue queue_;
  Service service_ = Service::Unknown;
  bool busy_ = false;      // a request is under way
  bool pausing_ = false;   // waiting to try again
  bool writeDue_ = false;  // the queue changed; written at the end of the event
  bool standingsWanted_ = true;
  bool standingsFailed_ = false;
  std::uint64_t standingsVersion_ = 0;
  std::optional<GlobalStandings> standings_;
  std::chrono::milliseconds pause_;
};

}  // namespace ranking
