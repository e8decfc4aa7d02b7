/*
 * Translates between the client's plain types and the service's JSON, without sending anything
 * itself. Answers are parsed with exceptions off, so malformed text shows up as a value that is
 * not an object and ends in a fallback or in nothing. Submission answers become a Delivery that
 * decides whether the queue keeps its entry; standings answers become a fixed array indexed by
 * board id.
 */
#include "ranking/client/ranking_protocol.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "ranking/player_name.h"

namespace ranking {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxRowsKept = 100;

std::optional<std::chrono::seconds> parseRetryAfter(std::string_view text) {
  int seconds = 0;
  const char* end = text.data() + text.size();
  // The whole text must be one non-negative number: "120" gives 120 s, while "12s", "-5", an HTTP
  // date or empty text gives nothing.
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc{} || stop != end || text.empty() || seconds < 0) {
    return std::nullopt;
  }
  return std::chrono::seconds(seconds);
}

std::string errorText(int status, std::string_view text) {
  const json body = json::parse(text, nullptr, false);
  if (body.is_object() && body.contains("error") && body["error"].is_string()) {
    return body["error"].get<std::string>().substr(0, 200);
  }
  return "status " + std::to_string(status);
}

std::int64_t integerOr(const json& object, const char* key, std::int64_t fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>()
                                                             : fallback;
}

}  // namespace

std::string standingsPath(int top) {
  return "/v1/standings?top=" + std::to_string(top);
}

std::string bearer(std::string_view token) {
  return "Bearer " + std::string(token);
}

std::string submissionBody(const BoardValues& values, const std::string& name) {
  json body{{"values", json::array()}};
  for (int board = 0; board < kBoardCount; ++board) {
    // Unset boards are left out: only board 2 set, to 500, gives
    // {"values":[{"board":2,"value":500}]}.
    if (const auto& value = values[static_cast<std::size_t>(board)]) {
      body["values"].push_back({{"board", board}, {"value", *value}});
    }
  }
  if (!name.empty()) {
    body["name"] = name;
  }
  return body.dump();
}

std::string runBody(const std::string& proof, const std::string& name) {
  json body{{"proof", proof}};
  if (!name.empty()) {
    body["name"] = name;
  }
  // Escapes everything outside ASCII, and replaces bytes that are not valid UTF-8 where the
  // default would throw.
  return body.dump(-1, ' ', true, json::error_handler_t::replace);
}

// Success is 200 alone; 408, 429 and 500 upwards are kept for later, and the rest, such as 404, is
// Refused. Status 0 would be Refused as well, so a caller without an answer must return RetryLater
// itself, as RankingClient does.
SendResult submissionOutcome(int status, std::string_view body, std::string_view retryAfter) {
  if (status == 200) {
    return {Delivery::Delivered, "delivered", std::nullopt};
  }
  // Requests that can never succeed are dropped; anything that may pass later is kept.
  const bool later = status == 408 || status == 429 || status >= 500;
  return {later ? Delivery::RetryLater : Delivery::Refused, errorText(status, body),
          parseRetryAfter(retryAfter)};
}

bool isHealthAnswer(int status, std::string_view text) {
  if (status != 200) {
    return false;
  }
  const json body = json::parse(text, nullptr, false);
  return body.is_object() && body.contains("ok") && body["ok"] == true;
}

std::optional<GlobalStandings> parseStandings(std::string_view text) {
  const json body = json::parse(text, nullptr, false);
  if (!body.is_object() || !body.contains("boards") || !body["boards"].is_array()) {
    return std::nullopt;
  }
  GlobalStandings standings{};
  // Numbered up front, so a board the answer leaves out still carries its id.
  for (int board = 0; board < kBoardCount; ++board) {
    standings[static_cast<std::size_t>(board)].board = board;
  }
  for (const json& entry : body["boards"]) {
    if (!entry.is_object()) {
      return std::nullopt;
    }
    // The id indexes the array below, so an unknown or missing one rejects the whole answer.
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
      // A row that is no object ends this board's list but keeps the rows before it.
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
      // In a row "you" is a flag, unlike the object of that name in the board's entry.
      const auto you = row.find("you");
      parsed.you = you != row.end() && you->is_boolean() && you->get<bool>();
      target.rows.push_back(std::move(parsed));
    }
  }
  return standings;
}

}  // namespace ranking
