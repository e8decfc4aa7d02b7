// The service's HTTP interface. All answers are JSON; errors are {"error": "what to do"}.
//
//   POST /v1/scores                 Authorization: Bearer <player id>
//        {"name": "Mike", "values": [{"board": 0, "value": 1200}, ...]}
//        -> {"kept": [{"board": 0, "value": 1200, "improved": true}, ...]}
//        422 when a value cannot come from the game, 429 (Retry-After) when sent too often.
//   POST /v1/runs                   Authorization: Bearer <player id>
//        {"name": "Mike", "proof": "# pawsprint run proof 1\n..."}
//        -> {"run": {"meters": 1200, ...}, "kept": [...]}: the run was played again and counted
//        422 when its replay does not end as claimed (or its rules are not the service's: the
//        answer says "update the game"), 409 when another player sent it first, 429 when it
//        claims more play time than has passed, 503 when every verifier is busy.
//   POST /v1/scores                 bare values: 410, boards come from proven runs only
//   GET  /v1/boards/{board}/best-run[?mine=1]   the board's best proven run with its proof
//   GET  /v1/boards/{board}?top=N   the first N rows (default 10, at most 100); with the bearer
//                                   header also "you": {"rank", "value"}
//   GET  /v1/boards/{board}/around?count=K   K rows either side of the bearer's row (default 5)
//   GET  /v1/standings?top=N        all nine boards as above, in one answer
//   GET  /v1/health                 {"ok": true, "database": "sqlite"}
// Boards are named by number (0-8) or key ("hard-secret").
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

#include "ranking/service/metrics.h"
#include "ranking/service/rate_limiter.h"
#include "ranking/service/score_store.h"
#include "ranking/service/shared_rate_limiter.h"
#include "ranking/service/static_files.h"

namespace ranking {

inline constexpr std::size_t kMaxRequestBytes = 4096;
/// A run's proof takes at most 1 MiB; its JSON escapes add a little.
inline constexpr std::size_t kMaxRunRequestBytes = 1024 * 1024 + 64 * 1024;

/// How the service takes results: runs, played again by `verifier` (none: runs are refused as
/// not verifiable here); bare board values only when `takeBareValues` (load benchmarks and tests
/// of the read path, never a world service).
struct ResultIntake {
  class VerifierPool* verifier = nullptr;
  bool takeBareValues = false;
};

struct ApiLimits {
  Rate player;
  Rate address;
  Rate reads;
  /// Redis shared by the service's processes, so that they count each limit together; or null.
  RedisClient* shared = nullptr;
  /// Proxies whose X-Forwarded-For names the client (requests from anyone else are taken from
  /// the address they come from).
  std::vector<std::string> trustedProxies;
};

/// The client's address: the connection's, or behind a trusted proxy the last address of
/// X-Forwarded-For that is not itself one of the trusted proxies.
std::string clientAddress(const httplib::Request& request,
                          const std::vector<std::string>& trustedProxies);

class HttpApi {
 public:
  /// Routes of `server` answered from `store`; `files`, when set, serves what no route takes.
  HttpApi(httplib::Server& server, ScoreStore& store, std::string_view databaseKind,
          ApiLimits limits, std::optional<StaticFiles> files, bool logRequests,
          ResultIntake intake = {});

  /// Answers /v1/health, /v1/ready and /metrics on `server` as well (the operators' port).
  void serveOps(httplib::Server& server);

 private:
  void submit(const httplib::Request& request, const std::string& body,
              httplib::Response& response);
  void forget(const httplib::Request& request, httplib::Response& response);
  void ready(httplib::Response& response);
  void submitRun(const httplib::Request& request, const std::string& body,
                 httplib::Response& response);
  void bestRun(const httplib::Request& request, httplib::Response& response);
  /// The sender's key after the address and player limits, or nothing (the answer is set).
  std::optional<std::string> sender(const httplib::Request& request, httplib::Response& response);
  void board(const httplib::Request& request, httplib::Response& response);
  void around(const httplib::Request& request, httplib::Response& response);
  void standings(const httplib::Request& request, httplib::Response& response);
  void serveFile(const httplib::Request& request, httplib::Response& response);
  bool allowRead(const httplib::Request& request, httplib::Response& response);

  ScoreStore& store_;
  std::string databaseKind_;
  SharedRateLimiter players_;
  SharedRateLimiter addresses_;
  SharedRateLimiter reads_;
  std::vector<std::string> trustedProxies_;
  std::optional<StaticFiles> files_;
  Metrics metrics_;
  ResultIntake intake_;
};

}  // namespace ranking
