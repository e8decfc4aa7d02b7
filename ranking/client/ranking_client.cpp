#include "ranking/client/ranking_client.h"

#include <httplib.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "ranking/player_name.h"

namespace ranking {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxRowsKept = 100;

httplib::Headers authorization(const std::string& token) {
  return {{"Authorization", "Bearer " + token}};
}

std::optional<std::chrono::seconds> retryAfter(const httplib::Response& response) {
  const std::string text = response.get_header_value("Retry-After");
  int seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc{} || stop != end || text.empty() || seconds < 0) {
    return std::nullopt;
  }
  return std::chrono::seconds(seconds);
}

std::string errorText(const httplib::Response& response) {
  const json body = json::parse(response.body, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return body["error"].get<std::string>().substr(0, 200);
  }
  return "status " + std::to_string(response.status);
}

std::int64_t integerOr(const json& object, const char* key, std::int64_t fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>()
                                                             : fallback;
}

}  // namespace

std::optional<ServiceAddress> parseServiceAddress(std::string_view url) {
  std::size_t schemeEnd = 0;
  if (url.starts_with("http://")) {
    schemeEnd = 7;
  } else if (url.starts_with("https://")) {
    schemeEnd = 8;
  } else {
    return std::nullopt;
  }
  const std::size_t slash = url.find('/', schemeEnd);
  const std::string_view origin = url.substr(0, slash);
  if (origin.size() == schemeEnd || origin.find_first_of("@?# ") != std::string_view::npos) {
    return std::nullopt;
  }
  std::string base = slash == std::string_view::npos ? "" : std::string(url.substr(slash));
  while (!base.empty() && base.back() == '/') {
    base.pop_back();
  }
  if (base.find_first_of("?# ") != std::string::npos) {
    return std::nullopt;
  }
  return ServiceAddress{std::string(origin), base};
}

std::optional<GlobalStandings> parseStandings(std::string_view text) {
  const json body = json::parse(text, nullptr, false);
  if (!body.is_object() || !body.contains("boards") || !body["boards"].is_array()) {
    return std::nullopt;
  }
  GlobalStandings standings{};
  for (int board = 0; board < kBoardCount; ++board) {
    standings[static_cast<std::size_t>(board)].board = board;
  }
  for (const json& entry : body["boards"]) {
    if (!entry.is_object()) {
      return std::nullopt;
    }
    const auto board = boardById(integerOr(entry, "board", -1));
    if (!board) {
      return std::nullopt;
    }
    GlobalBoard& target = standings[static_cast<std::size_t>(board->id)];
    target.players = integerOr(entry, "players", 0);
    if (const auto you = entry.find("you"); you != entry.end() && you->is_object()) {
      target.yourRank = integerOr(*you, "rank", 0);
      target.yourValue = integerOr(*you, "value", 0);
    }
    const auto rows = entry.find("rows");
    if (rows == entry.end() || !rows->is_array()) {
      continue;
    }
    for (const json& row : *rows) {
      if (!row.is_object() || target.rows.size() >= kMaxRowsKept) {
        break;
      }
      GlobalRow parsed;
      parsed.rank = integerOr(row, "rank", 0);
      parsed.value = integerOr(row, "value", 0);
      const auto name = row.find("name");
      parsed.name = name != row.end() && name->is_string() && !nameProblem(name->get<std::string>())
                        ? name->get<std::string>()
                        : "?";
      const auto you = row.find("you");
      parsed.you = you != row.end() && you->is_boolean() && you->get<bool>();
      target.rows.push_back(std::move(parsed));
    }
  }
  return standings;
}

RankingClient::RankingClient(ServiceAddress address, std::string token,
                             std::chrono::milliseconds timeout)
    : address_(std::move(address)),
      token_(std::move(token)),
      client_(std::make_unique<httplib::Client>(address_.origin)) {
  const auto seconds = static_cast<time_t>(timeout.count() / 1000);
  const auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
  client_->set_connection_timeout(seconds, micros);
  client_->set_read_timeout(seconds, micros);
  client_->set_write_timeout(seconds, micros);
  client_->set_follow_location(false);
}

RankingClient::~RankingClient() = default;

SendResult RankingClient::submit(const BoardValues& values, const std::string& name) {
  json body{{"values", json::array()}};
  for (int board = 0; board < kBoardCount; ++board) {
    if (const auto& value = values[static_cast<std::size_t>(board)]) {
      body["values"].push_back({{"board", board}, {"value", *value}});
    }
  }
  if (!name.empty()) {
    body["name"] = name;
  }
  const auto result = client_->Post(address_.basePath + "/v1/scores", authorization(token_),
                                    body.dump(), "application/json");
  if (!result) {
    return {Delivery::RetryLater,
            "the ranking service cannot be reached (" + httplib::to_string(result.error()) + ")",
            std::nullopt};
  }
  const int status = result->status;
  if (status == 200) {
    return {Delivery::Delivered, "delivered", std::nullopt};
  }
  // Requests that can never succeed are dropped; anything that may pass later is kept.
  const bool later = status == 408 || status == 429 || status >= 500;
  return {later ? Delivery::RetryLater : Delivery::Refused, errorText(*result),
          retryAfter(*result)};
}

std::optional<GlobalStandings> RankingClient::standings(int top) {
  const auto result = client_->Get(address_.basePath + "/v1/standings?top=" + std::to_string(top),
                                   authorization(token_));
  if (!result || result->status != 200) {
    return std::nullopt;
  }
  return parseStandings(result->body);
}

}  // namespace ranking
