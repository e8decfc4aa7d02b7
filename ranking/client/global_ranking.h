// The online ranking as the game's side sees it, whichever host runs it: values handed over one
// board at a time and the latest global standings. The desktop delivers from a worker thread
// (online_ranking.h), the browser from the page's asynchronous requests (async_ranking.h); a panel
// that shows the standings takes either.
#pragma once

#include <cstdint>
#include <optional>

#include "ranking/client/ranking_protocol.h"

namespace ranking {

class GlobalRanking {
 public:
  virtual ~GlobalRanking() = default;

  /// Hands one board's value over for delivery. Never blocks on the disk or the network.
  virtual void send(int board, std::int64_t value) = 0;
  /// Asks for fresh global standings (after delivering what is queued).
  virtual void requestStandings() = 0;
  /// The latest standings fetched; nothing while none arrived.
  virtual std::optional<GlobalStandings> standings() const = 0;
  /// Grows by one with every fetch that arrives, so a panel can tell when to redraw.
  virtual std::uint64_t standingsVersion() const = 0;
  /// True when the last fetch of the standings failed (the panel then says it is offline).
  virtual bool standingsFailed() const = 0;

 protected:
  GlobalRanking() = default;
  GlobalRanking(const GlobalRanking&) = default;
  GlobalRanking& operator=(const GlobalRanking&) = default;
};

}  // namespace ranking
