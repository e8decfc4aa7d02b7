// What the ranking panel reads of an online ranking, whichever host's client fetches it: the
// latest standings, a counter that grows with each fetch (so the panel redraws only then), whether
// the last fetch failed, and the display name the player's submissions carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ranking/client/global_standings.h"

namespace pawsprint {

class StandingsSource {
 public:
  virtual ~StandingsSource() = default;
  /// The latest standings fetched; nothing while none arrived.
  virtual std::optional<ranking::GlobalStandings> standings() const = 0;
  /// Grows by one with every fetch that arrives.
  virtual std::uint64_t standingsVersion() const = 0;
  /// True when the last fetch failed (the panel says it is offline).
  virtual bool standingsFailed() const = 0;
  /// The name on the online boards; empty until one is chosen.
  virtual std::string displayName() const = 0;
  /// Keeps `name` (an allowed display name) for the next submissions. Never blocks.
  virtual void setDisplayName(std::string name) = 0;
  /// True when the server asked has no ranking service at all (a page served by a plain file
  /// server): the panel says so instead of offline.
  virtual bool serviceAbsent() const { return false; }
};

/// A client with those five member functions (and, where it finds out whether its server has a
/// ranking service, `service()`) (the desktop's ranking::OnlineRanking, the browser
/// host's client) as a StandingsSource; `client` must outlive it.
template <typename Client>
class StandingsSourceOf final : public StandingsSource {
 public:
  explicit StandingsSourceOf(Client& client) : client_(client) {}
  std::optional<ranking::GlobalStandings> standings() const override { return client_.standings(); }
  std::uint64_t standingsVersion() const override { return client_.standingsVersion(); }
  bool standingsFailed() const override { return client_.standingsFailed(); }
  std::string displayName() const override { return client_.displayName(); }
  void setDisplayName(std::string name) override { client_.setDisplayName(std::move(name)); }
  bool serviceAbsent() const override {
    if constexpr (requires { client_.service() == Client::Service::Absent; }) {
      return client_.service() == Client::Service::Absent;
    } else {
      return false;  // a client given its service's address always has one to reach
    }
  }

 private:
  Client& client_;
};

}  // namespace pawsprint
