// The desktop's transport to the ranking service: the requests of ranking_protocol.h over
// cpp-httplib. Calls block; the game makes them from a worker thread of the host, never from a
// frame.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ranking/client/ranking_protocol.h"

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

class RankingClient {
 public:
  RankingClient(ServiceAddress address, std::string token,
                std::chrono::milliseconds timeout = std::chrono::seconds(4));
  ~RankingClient();
  RankingClient(const RankingClient&) = delete;
  RankingClient& operator=(const RankingClient&) = delete;

  /// Sends the values that are set in `values`, with `name` when not empty.
  SendResult submit(const BoardValues& values, const std::string& name);
  /// Sends a finished run's proof, with `name` when not empty. The service plays the run again
  /// before it answers: the answer may take up to `patience`.
  SendResult submitRun(const std::string& proof, const std::string& name,
                       std::chrono::milliseconds patience);
  /// The first `top` rows of every board and the player's own ranks; nothing when unreachable.
  std::optional<GlobalStandings> standings(int top);

 private:
  ServiceAddress address_;
  std::string token_;
  std::unique_ptr<httplib::Client> client_;
  std::chrono::milliseconds timeout_;
};

}  // namespace ranking
