#include "ranking/service/http_api.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ranking/player_key.h"
#include "ranking/player_name.h"
#include "ranking/player_token.h"
#include "ranking/service/database.h"

namespace ranking {
namespace {

using nlohmann::json;

constexpr int kDefaultTop = 10;
constexpr int kMaxTop = 100;
constexpr int kDefaultAround = 5;
constexpr int kMaxAround = 25;

// Who the request was for, as the log may show it; set by the handlers of this thread.
thread_local std::string requestPlayerTag;

void reply(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // ASCII only: names reach pages and terminals escaped whatever those do with UTF-8.
  response.set_content(body.dump(-1, ' ', true, json::error_handler_t::replace),
                       "application/json");
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
}

void fail(httplib::Response& response, int status, std::string_view message) {
  reply(response, status, json{{"error", message}});
}

std::int64_t nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The player's key from "Authorization: Bearer <id>": nothing when absent; an error text when
// present but malformed.
std::variant<std::monostate, std::string, std::string_view> bearerKey(
    const httplib::Request& request) {
  if (!request.has_header("Authorization")) {
    return std::monostate{};
  }
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (!std::string_view(header).starts_with(kScheme) ||
      !isPlayerToken(std::string_view(header).substr(kScheme.size()))) {
    return std::string_view(
        "the Authorization header must be 'Bearer ' and the player id (32 lowercase hex digits)");
  }
  std::string key = playerKey(std::string_view(header).substr(kScheme.size()));
  requestPlayerTag = logTag(key);
  return key;
}

// The integer parameter `name` from 0 (or 1) up to `maximum`, `fallback` when absent.
std::optional<int> countParameter(const httplib::Request& request, const char* name, int fallback,
                                  int minimum, int maximum) {
  if (!request.has_param(name)) {
    return fallback;
  }
  const std::string text = request.get_param_value(name);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || text.empty() || value < minimum || value > maximum) {
    return std::nullopt;
  }
  return value;
}

json boardJson(const BoardView& view) {
  json rows = json::array();
  for (const BoardRow& row : view.rows) {
    rows.push_back(
        {{"rank", row.rank}, {"name", row.name}, {"value", row.value}, {"you", row.you}});
  }
  json body{{"board", view.board.id},
            {"key", view.board.key},
            {"players", view.players},
            {"rows", std::move(rows)}};
  body["you"] = view.you ? json{{"rank", view.you->rank}, {"value", view.you->value}} : json();
  return body;
}

bool limited(SharedRateLimiter& limiter, std::string_view key, httplib::Response& response,
             std::string_view who) {
  const auto wait = limiter.take(key, RateLimiter::Clock::now());
  if (!wait) {
    return false;
  }
  fail(response, 429,
       "too many requests from this " + std::string(who) + "; try again in " +
           std::to_string(wait->count()) + " s");
  response.set_header("Retry-After", std::to_string(std::max<long long>(1, wait->count())));
  return true;
}

// The content types cpp-httplib compresses on its own when the client takes gzip or brotli.
bool compressedByTheLibrary(std::string_view type) {
  return type.starts_with("text/") || type == "image/svg+xml" || type == "application/json" ||
         type == "application/javascript" || type == "application/xml";
}

bool isAddress(const std::string& text) {
  in6_addr buffer{};
  return ::inet_pton(AF_INET, text.c_str(), &buffer) == 1 ||
         ::inet_pton(AF_INET6, text.c_str(), &buffer) == 1;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

}  // namespace

std::string clientAddress(const httplib::Request& request,
                          const std::vector<std::string>& trustedProxies) {
  const auto trusted = [&](const std::string& address) {
    return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
  };
  if (!trusted(request.remote_addr)) {
    return request.remote_addr;
  }
  // Every X-Forwarded-For line, in order, as one list; each proxy appends the address it saw.
  std::vector<std::string> hops;
  const std::size_t lines = request.get_header_value_count("X-Forwarded-For");
  for (std::size_t line = 0; line < lines; ++line) {
    const std::string value = request.get_header_value("X-Forwarded-For", line);
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = value.find(',', start);
      hops.push_back(trimmed(std::string_view(value).substr(
          start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) {
        break;
      }
      start = comma + 1;
    }
  }
  // From the right: the addresses our own proxies added are believed, the first other one is the
  // client; what lies left of it the client wrote itself.
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    if (!isAddress(*hop)) {
      break;
    }
    if (!trusted(*hop)) {
      return *hop;
    }
  }
  return request.remote_addr;
}

HttpApi::HttpApi(httplib::Server& server, ScoreStore& store, std::string_view databaseKind,
                 ApiLimits limits, std::optional<StaticFiles> files, bool logRequests)
    : store_(store),
      databaseKind_(databaseKind),
      players_(limits.player, "player", limits.shared),
      addresses_(limits.address, "address", limits.shared),
      reads_(limits.reads, "read", limits.shared),
      trustedProxies_(std::move(limits.trustedProxies)),
      files_(std::move(files)) {
  server.set_payload_max_length(kMaxRequestBytes);
  server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestPlayerTag.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Post("/v1/scores",
              [this](const auto& request, auto& response) { submit(request, response); });
  server.Get(R"(/v1/boards/([a-z0-9-]{1,16}))",
             [this](const auto& request, auto& response) { board(request, response); });
  server.Get(R"(/v1/boards/([a-z0-9-]{1,16})/around)",
             [this](const auto& request, auto& response) { around(request, response); });
  server.Get("/v1/standings",
             [this](const auto& request, auto& response) { standings(request, response); });
  server.Get("/v1/health", [this](const httplib::Request&, httplib::Response& response) {
    reply(response, 200, json{{"ok", true}, {"database", databaseKind_}});
  });
  if (files_) {
    server.Get(R"(/(?!v1/).*)",
               [this](const auto& request, auto& response) { serveFile(request, response); });
  }
  server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) {
      return;
    }
    if (response.status == 413) {
      fail(response, 413,
           "the request is larger than " + std::to_string(kMaxRequestBytes) + " bytes");
    } else if (response.status == 404) {
      fail(response, 404, "no such address (see /v1/health and /v1/boards/0)");
    } else {
      fail(response, response.status, "the request could not be handled");
    }
  });
  server.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& exception) {
          what = exception.what();
        } catch (...) {
        }
        std::fprintf(stderr, "ranking: %s %s failed: %s\n", request.method.c_str(),
                     request.path.c_str(), what.c_str());
        // The database's own message stays in the log: it can name tables and hosts.
        fail(response, 503, "the ranking cannot answer right now; try again later");
      });
  if (logRequests) {
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      // Path only: the player id travels in a header, which is never written here.
      std::fprintf(stderr, "%s %s %s %d%s%s\n", clientAddress(request, trustedProxies_).c_str(),
                   request.method.c_str(), request.path.c_str(), response.status,
                   requestPlayerTag.empty() ? "" : " player ", requestPlayerTag.c_str());
    });
  }
}

void HttpApi::submit(const httplib::Request& request, httplib::Response& response) {
  if (limited(addresses_, clientAddress(request, trustedProxies_), response, "address")) {
    return;
  }
  const auto key = bearerKey(request);
  if (std::holds_alternative<std::monostate>(key)) {
    fail(response, 401, "send the player id as 'Authorization: Bearer <id>'");
    return;
  }
  if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
    return;
  }
  Submission submission{std::get<std::string>(key), std::nullopt, {}};
  if (limited(players_, submission.playerKey, response, "player")) {
    return;
  }
  const json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    fail(response, 400, "the body must be a JSON object");
    return;
  }
  if (const auto name = body.find("name"); name != body.end()) {
    if (!name->is_string()) {
      fail(response, 422, "the name must be a string");
      return;
    }
    if (const auto problem = nameProblem(name->get_ref<const std::string&>())) {
      fail(response, 422, *problem);
      return;
    }
    submission.name = name->get<std::string>();
  }
  const auto values = body.find("values");
  if (values == body.end() || !values->is_array() || values->empty() ||
      values->size() > static_cast<std::size_t>(kBoardCount)) {
    fail(response, 422, "'values' must list 1 to 9 {\"board\": B, \"value\": V} entries");
    return;
  }
  for (const json& entry : *values) {
    const auto boardField = entry.is_object() ? entry.find("board") : entry.end();
    const auto valueField = entry.is_object() ? entry.find("value") : entry.end();
    if (!entry.is_object() || boardField == entry.end() || valueField == entry.end() ||
        !boardField->is_number_integer() || !valueField->is_number_integer()) {
      fail(response, 422,
           "each entry of 'values' must be {\"board\": B, \"value\": V} with integers");
      return;
    }
    const auto board = boardById(boardField->get<std::int64_t>());
    if (!board) {
      fail(response, 422, "boards are numbered 0 to 8");
      return;
    }
    // Values beyond 64 bits arrive as unsigned; they are out of every board's range anyway.
    const std::int64_t value =
        valueField->is_number_unsigned() && valueField->get<std::uint64_t>() > kCounterCap
            ? kCounterCap + 1
            : valueField->get<std::int64_t>();
    submission.values.push_back({*board, value});
  }
  const SubmitResult result = store_.submit(submission, nowMilliseconds());
  if (result.refusal) {
    fail(response, 422, "refused: " + *result.refusal);
    return;
  }
  json kept = json::array();
  for (const Kept& entry : result.kept) {
    kept.push_back({{"board", entry.board}, {"value", entry.value}, {"improved", entry.improved}});
  }
  reply(response, 200, json{{"kept", std::move(kept)}});
}

bool HttpApi::allowRead(const httplib::Request& request, httplib::Response& response) {
  return !limited(reads_, clientAddress(request, trustedProxies_), response, "address");
}

void HttpApi::board(const httplib::Request& request, httplib::Response& response) {
  if (!allowRead(request, response)) {
    return;
  }
  const auto board = boardByName(request.matches[1].str());
  const auto top = countParameter(request, "top", kDefaultTop, 1, kMaxTop);
  const auto key = bearerKey(request);
  if (!board) {
    fail(response, 404, "no such board (0 to 8, or easy ... total-fish)");
  } else if (!top) {
    fail(response, 400, "top takes 1 to " + std::to_string(kMaxTop));
  } else if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
  } else {
    const auto* player = std::get_if<std::string>(&key);
    reply(response, 200,
          boardJson(store_.top(*board, *top, player ? std::optional(*player) : std::nullopt)));
  }
}

void HttpApi::around(const httplib::Request& request, httplib::Response& response) {
  if (!allowRead(request, response)) {
    return;
  }
  const auto board = boardByName(request.matches[1].str());
  const auto count = countParameter(request, "count", kDefaultAround, 0, kMaxAround);
  const auto key = bearerKey(request);
  if (!board) {
    fail(response, 404, "no such board (0 to 8, or easy ... total-fish)");
  } else if (!count) {
    fail(response, 400, "count takes 0 to " + std::to_string(kMaxAround));
  } else if (const auto* player = std::get_if<std::string>(&key)) {
    reply(response, 200, boardJson(store_.around(*board, *count, *player)));
  } else if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
  } else {
    fail(response, 401, "the rows around a player need 'Authorization: Bearer <id>'");
  }
}

void HttpApi::standings(const httplib::Request& request, httplib::Response& response) {
  if (!allowRead(request, response)) {
    return;
  }
  const auto top = countParameter(request, "top", kDefaultTop, 1, kMaxTop);
  const auto key = bearerKey(request);
  if (!top) {
    fail(response, 400, "top takes 1 to " + std::to_string(kMaxTop));
    return;
  }
  if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
    return;
  }
  const auto* player = std::get_if<std::string>(&key);
  json boards = json::array();
  for (const BoardView& view :
       store_.standings(*top, player ? std::optional(*player) : std::nullopt)) {
    boards.push_back(boardJson(view));
  }
  reply(response, 200, json{{"boards", std::move(boards)}});
}

void HttpApi::serveFile(const httplib::Request& request, httplib::Response& response) {
  if (!allowRead(request, response)) {
    return;
  }
  const auto file = files_->resolve(request.path);
  if (!file) {
    fail(response, 404, "no such file");
    return;
  }
  // The web build keeps a gzipped twin of every file it downloads. The library compresses text
  // answers itself; the others (the program, the data package) go as their twin to a browser
  // that takes gzip.
  const std::string_view type = StaticFiles::contentType(*file);
  const bool takesGzip =
      request.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
  const auto twin =
      takesGzip && !compressedByTheLibrary(type)
          ? files_->resolve(file->string().substr(files_->root().string().size()) + ".gz")
          : std::nullopt;
  std::ifstream in(twin.value_or(*file), std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    fail(response, 500, "the file cannot be read");
    return;
  }
  response.set_content(std::move(content), std::string(type));
  if (twin) {
    response.set_header("Content-Encoding", "gzip");
  }
  response.set_header("Vary", "Accept-Encoding");
  // The page checks for a newer build on every load; unchanged files come from the cache.
  response.set_header("Cache-Control", "no-cache");
  response.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace ranking
