/*
 * Turns each test call into one blocking HTTP request to a service on this machine and folds the
 * outcome into an Answer. The submit calls narrow down to post, which like get adds the bearer
 * header and passes the library's result to answer. Nothing here asserts, so a caller reads the
 * status to tell failure from success.
 */
#include "tests/ranking/api_client.h"

#include "ranking/player_token.h"

namespace ranking_test {

ApiClient::ApiClient(int port) : client_("127.0.0.1", port) {
  client_.set_connection_timeout(5, 0);
  // A run's answer waits for its replay, which a sanitised build plays slowly.
  client_.set_read_timeout(60, 0);
}

Answer ApiClient::answer(const httplib::Result& result) {
  Answer answer;
  // Without a response, as after a refused connection or a timeout, status stays 0 and body stays
  // null.
  if (!result) {
    return answer;
  }
  answer.status = result->status;
  // With exceptions off, a body that is not JSON becomes a discarded value instead of throwing.
  answer.body = nlohmann::json::parse(result->body, nullptr, false);
  answer.retryAfter = result->get_header_value("Retry-After");
  return answer;
}

Answer ApiClient::post(const std::string& path, const std::string& token, const std::string& body) {
  httplib::Headers headers;
  if (!token.empty()) {
    headers.emplace("Authorization", "Bearer " + token);
  }
  return answer(client_.Post(path, headers, body, "application/json"));
}

Answer ApiClient::submitRaw(const std::string& token, const std::string& body) {
  return post("/v1/scores", token, body);
}

Answer ApiClient::submit(const std::string& token, const nlohmann::json& body) {
  return submitRaw(token, body.dump());
}

Answer ApiClient::get(const std::string& path, const std::string& token,
                      const httplib::Headers& extra) {
  httplib::Headers headers = extra;
  if (!token.empty()) {
    headers.emplace("Authorization", "Bearer " + token);
  }
  return answer(client_.Get(path, headers));
}

nlohmann::json ApiClient::values(std::initializer_list<std::pair<int, long long>> pairs,
                                 std::optional<std::string> name) {
  nlohmann::json body{{"values", nlohmann::json::array()}};
  for (const auto& [board, value] : pairs) {
    body["values"].push_back({{"board", board}, {"value", value}});
  }
  if (name) {
    body["name"] = *name;
  }
  return body;
}

std::string newToken() {
  // A failed token becomes an empty string, which post and get send as no Authorization header.
  return ranking::newPlayerToken().value_or("");
}

}  // namespace ranking_test
