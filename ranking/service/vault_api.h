// The transfer-code routes of the service (save_vault.h). Answers are JSON as everywhere else.
//
//   POST /v1/vault        Authorization: Bearer <player id>   {"save": "<the game's save text>"}
//        -> {"code": "7K2M-Q9XD-4HRT-B8NC", "expires": MILLISECONDS}
//   POST /v1/vault/open   {"code": "7K2M-Q9XD-4HRT-B8NC"}
//        -> {"save": "..."}; 404 when no save is kept under the code (each code opens once)
// Both are limited per address (429 with Retry-After): a code has 80 random bits, and guesses
// come a few an hour.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

#include "ranking/service/rate_limiter.h"
#include "ranking/service/save_vault.h"

namespace ranking {

struct VaultLimits {
  Rate keeps{6, std::chrono::seconds(3600)};
  Rate opens{10, std::chrono::seconds(3600)};
  std::vector<std::string> trustedProxies;
};

class VaultApi {
 public:
  /// Adds the routes to `server`; the server's largest request grows to take a save.
  VaultApi(httplib::Server& server, SaveVault& vault, VaultLimits limits);

 private:
  void keep(const httplib::Request& request, httplib::Response& response);
  void open(const httplib::Request& request, httplib::Response& response);
  bool limited(RateLimiter& limiter, const httplib::Request& request, httplib::Response& response);

  SaveVault& vault_;
  RateLimiter keeps_;
  RateLimiter opens_;
  std::vector<std::string> trustedProxies_;
};

}  // namespace ranking
