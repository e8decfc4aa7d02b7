// A small client of the service's HTTP interface for tests: each call returns the status and the
// parsed JSON body.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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

/// A fresh player id as the game makes one.
std::string newToken();

}  // namespace ranking_test
