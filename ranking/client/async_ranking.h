// The online ranking for a host with one thread and asynchronous requests (the browser): the
// game's sends go to the queue file at once and to the service as soon as it answers; while it
// cannot be reached they wait, tried again after pauses that grow, and the next session delivers
// what an earlier one left. The service is looked for first (GET /v1/health): where the page's
// origin answers but is no ranking service, the ranking stays local for the session and says so
// once. Every call returns at once; the work happens in the transport's callbacks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ranking/client/async_transport.h"
#include "ranking/client/global_ranking.h"
#include "ranking/client/player_identity.h"
#include "ranking/client/submission_queue.h"

namespace ranking {

struct AsyncRankingSettings {
  PlayerIdentity identity;
  /// The queue file (beside the save file); empty keeps the queue in memory only.
  std::string queuePath;
  /// Called after each write of the queue file (the browser then writes its folder to
  /// IndexedDB); may be empty.
  std::function<void()> queueWritten;
  /// The pause after the first failed attempt; it doubles up to `longestPause`.
  std::chrono::milliseconds firstPause{std::chrono::seconds(2)};
  std::chrono::milliseconds longestPause{std::chrono::minutes(5)};
  /// Rows fetched per board.
  int top = 10;
};

class AsyncRanking final : public GlobalRanking {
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
  void send(int board, std::int64_t value) override;
  void requestStandings() override;
  std::optional<GlobalStandings> standings() const override;
  std::uint64_t standingsVersion() const override;
  bool standingsFailed() const override;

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
