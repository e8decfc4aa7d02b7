// The ranking service's command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ranking/service/rate_limiter.h"

namespace ranking {

struct OpsAddress {
  std::string host = "127.0.0.1";
  int port = 0;
};

struct ServiceOptions {
  bool help = false;
  /// Loopback unless asked otherwise; port 0 takes a free one (printed at start).
  std::string host = "127.0.0.1";
  int port = 8420;
  std::string sqlitePath = "ranking.sqlite3";
  /// A libpq connection string; when set, PostgreSQL replaces the SQLite file.
  std::optional<std::string> postgres;
  /// Redis (HOST:PORT or a socket path) holding the ranks and limits of several processes.
  std::optional<std::string> redis;
  /// Where the health, readiness and metrics answer apart from the public port, or nothing.
  std::optional<OpsAddress> ops;
  /// Rebuild the ranks in Redis from the database and exit.
  bool rebuildRanks = false;
  /// Addresses of proxies in front whose X-Forwarded-For is believed.
  std::vector<std::string> trustedProxies;
  /// A folder served at "/" (the web build's page), or nothing.
  std::optional<std::string> staticDirectory;
  Rate playerRate{10, std::chrono::seconds(60)};
  Rate addressRate{120, std::chrono::seconds(60)};
  Rate readRate{600, std::chrono::seconds(60)};
  /// Threads answering requests, one per connection served at once. A thread spends most of a
  /// connection waiting on its client, so there are many: a few slow clients must not hold them
  /// all.
  int threads = 128;
  /// Database connections behind the request threads; a request waits for a free one.
  int databaseConnections = 16;
  /// The run verifiers: the program and the game's data it reads (empty: found beside the
  /// service's program), how many run at once and how long one may take.
  std::string verifierProgram;
  std::string gameData;
  int verifiers = 2;
  int verifySeconds = 10;
  /// Bare values on /v1/scores are taken (load benchmarks, tests of the read path).
  bool takeBareValues = false;
  /// No line per request.
  bool quiet = false;
};

/// The options of `arguments` (without the program name), or why they cannot be used.
std::variant<ServiceOptions, std::string> parseServiceOptions(
    const std::vector<std::string_view>& arguments);

std::string serviceHelpText();

}  // namespace ranking
