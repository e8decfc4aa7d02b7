// The game's side of the ranking service's HTTP interface (docs/ranking.md): deliver the values of
// the nine boards, read the global standings. Calls block; the game makes them from a worker thread
// of the host, never from a frame.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ranking/client/global_standings.h"
#include "ranking/client/submission_queue.h"

namespace httplib {
class Client;
}

namespace ranking {

/// "http://host:port" or "https://host/base": where the service answers.
struct ServiceAddress {
  std::string origin;    // "http://127.0.0.1:8420"
  std::string basePath;  // "" or "/base", without a trailing '/'
};

/// The address of `url`, or nothing when it is not an http or https URL.
std::optional<ServiceAddress> parseServiceAddress(std::string_view url);

enum class Delivery {
  Delivered,
  /// The service will never take these values (out of range, a total that shrank): drop them.
  Refused,
  /// Unreachable, busy or limited: keep them and try again later.
  RetryLater,
};

struct SendResult {
  Delivery delivery = Delivery::RetryLater;
  /// What the service or the network said, for the log.
  std::string message;
  /// The service's Retry-After, when it gave one.
  std::optional<std::chrono::seconds> retryAfter;
};

/// The standings in a /v1/standings answer, or nothing when it is not one. Names that are not
/// allowed display names come out as "?", so nothing a service sends can break a panel.
std::optional<GlobalStandings> parseStandings(std::string_view body);

class RankingClient {
 public:
  RankingClient(ServiceAddress address, std::string token,
                std::chrono::milliseconds timeout = std::chrono::seconds(4));
  ~RankingClient();
  RankingClient(const RankingClient&) = delete;
  RankingClient& operator=(const RankingClient&) = delete;

  /// Sends the values that are set in `values`, with `name` when not empty.
  SendResult submit(const BoardValues& values, const std::string& name);
  /// The first `top` rows of every board and the player's own ranks; nothing when unreachable.
  std::optional<GlobalStandings> standings(int top);

 private:
  ServiceAddress address_;
  std::string token_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace ranking
