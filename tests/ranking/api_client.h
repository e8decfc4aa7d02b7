// A small client of the service's HTTP interface for tests: each call returns the status and the
// parsed JSON body.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ranking_test {

struct Answer {
  int status = 0;  // 0: no answer at all
  nlohmann::json body;
  std::string retryAfter;
};

class ApiClient {
 public:
  explicit ApiClient(int port);

  /// POST /v1/scores as `token` (empty: no Authorization header) with `body`.
  Answer submit(const std::string& token, const nlohmann::json& body);
  /// POST /v1/scores with a raw body.
  Answer submitRaw(const std::string& token, const std::string& body);
  /// POST `path` as `token` (empty: no Authorization header) with a raw JSON body.
  Answer post(const std::string& path, const std::string& token, const std::string& body);
  /// GET `path` (with query), as `token` when not empty, with `extra` headers.
  Answer get(const std::string& path, const std::string& token = "",
             const httplib::Headers& extra = {});

  /// The values payload of `name` and {board: value} pairs.
  static nlohmann::json values(std::initializer_list<std::pair<int, long long>> pairs,
                               std::optional<std::string> name = std::nullopt);

 private:
  Answer answer(const httplib::Result& result);
  httplib::Client client_;
};

/// Service arguments with limits so high that only the tests of the limits meet any. The tests
/// that take them fill the boards with bare values (the read path and the store's rules); runs,
/// the only results a world service takes, have tests of their own (run_submission_test.cpp).
inline const std::vector<std::string> kNoLimits{
    "--player-rate", "100000/1", "--address-rate",    "100000/1",
    "--read-rate",   "100000/1", "--take-bare-values"};

/// A fresh player id as the game makes one.
std::string newToken();

}  // namespace ranking_test
