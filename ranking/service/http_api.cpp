#include "ranking/service/http_api.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "core/common_tables.h"
#include "ranking/player_key.h"
#include "ranking/player_name.h"
#include "ranking/player_token.h"
#include "ranking/service/database.h"
#include "ranking/service/metrics.h"
#include "ranking/service/verifier_pool.h"

namespace ranking {
namespace {

using nlohmann::json;

constexpr int kDefaultTop = 10;
constexpr int kMaxTop = 100;
constexpr int kDefaultAround = 5;
constexpr int kMaxAround = 25;
constexpr std::size_t kFilePiece = 64 * 1024;

// Who the request was for, as the log may show it; set by the handlers of this thread, cleared
// once the request is logged (a request the library refuses before any handler runs must not show
// the previous request's player).
thread_local std::string requestPlayerTag;
// When this thread's request was taken up (zero: the library answered it without a handler).
thread_local std::chrono::steady_clock::time_point requestStarted{};

// Text from the request as a log line may hold it: control bytes, spaces, quotes, backslashes and
// anything beyond ASCII written as \xNN, so no request can start a line of its own, add fields to
// its line or send escape sequences to a terminal.
std::string escapedForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

bool equalIgnoringCase(std::string_view left, std::string_view right) {
  return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// What a proxy in front could read differently from this service: refused, and the connection
// closed, so no second request can hide in a body one side sees and the other does not.
std::optional<std::string_view> framingProblem(const httplib::Request& request) {
  std::optional<std::string> length;
  for (const auto& [name, value] : request.headers) {
    if (name.find_first_of(" \t") != std::string::npos) {
      return "a header name with white space in it";
    }
    if (equalIgnoringCase(name, "Content-Length")) {
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
        return "a Content-Length that is not a plain number";
      }
      if (length && *length != value) {
        return "two different Content-Lengths";
      }
      length = value;
    }
  }
  const std::size_t encodings = request.get_header_value_count("Transfer-Encoding");
  if (encodings > 0) {
    if (length) {
      return "both Transfer-Encoding and Content-Length";
    }
    if (encodings > 1 || request.get_header_value("Transfer-Encoding") != "chunked") {
      return "a Transfer-Encoding other than chunked";
    }
  }
  return std::nullopt;
}

// Sets the whole answer, so a later call replaces an earlier one. Invalid UTF-8 in a string is
// written as the replacement character; with the library's default setting dump would throw
// instead.
void reply(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // ASCII only: names reach pages and terminals escaped whatever those do with UTF-8.
  response.set_content(body.dump(-1, ' ', true, json::error_handler_t::replace),
                       "application/json");
  // Answers change with new scores and can depend on the Authorization header, so no cache may
  // keep them.
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
}

void fail(httplib::Response& response, int status, std::string_view message) {
  // nlohmann/json reads a braced list of pairs that start with a string as an object, so this
  // becomes {"error": message} and not an array.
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
    // The type tells the caller which case it has: a string is a key, a string_view is an error
    // text. The view points at a literal, so it stays valid after the local header is gone.
    return std::string_view(
        "the Authorization header must be 'Bearer ' and the player id (32 lowercase hex digits)");
  }
  std::string key = playerKey(std::string_view(header).substr(kScheme.size()));
  // Set only after the token has passed the check, so a malformed header leaves the tag empty.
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
  // The whole text must be a number within the range; nothing is clamped. For top, "100" passes,
  // while "101", "10x", an empty value and a number too large for an int all give nothing, which
  // the handlers answer with 400.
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
  // The field is there even when the view has no row for the player; it is then null.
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
  // serveFile picks no gzipped twin for these types. A type the library compresses but this list
  // lacks could be packed twice; one listed here that the library leaves alone would go out
  // uncompressed.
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

namespace {

// The body of `request`, read here against `limit` rather than by the library: a chunked one is
// refused the moment it passes the limit (the library only checks a Content-Length), instead of
// being kept whole first. Nothing when it cannot be used (the answer is set).
std::optional<std::string> readBody(const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader, std::size_t limit) {
  std::string body;
  bool tooLarge = false;
  const bool whole = reader([&](const char* data, std::size_t length) {
    if (body.size() + length > limit) {
      tooLarge = true;
      return false;
    }
    body.append(data, length);
    return true;
  });
  // The library refuses a Content-Length over the limit before reading any of it.
  tooLarge = tooLarge || (!whole && request.get_header_value("Content-Length").size() > 0 &&
                          std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr,
                                        10) > limit);
  if (!whole && !tooLarge) {
    fail(response, 400, "the request's body could not be read");
    response.set_header("Connection", "close");
    return std::nullopt;
  }
  if (tooLarge) {
    fail(response, 413, "the request is larger than " + std::to_string(limit) + " bytes");
    response.set_header("Connection", "close");
    return std::nullopt;
  }
  return body;
}

// What makes a run: its rules, course seed, difficulty, variant and the skill powers of its cat
// and ride, from the lines of `proof` before its inputs (the verifier checks that they are the
// run's). The options that do not change what a course is (pictures, effects, how gestures are
// read) are left out, so that a copy with one of them changed is still the same run.
std::optional<std::string> runIdentity(std::string_view proof) {
  std::map<std::string, std::string, std::less<>> fields;
  while (!proof.empty() && !proof.starts_with("# pawsprint input record")) {
    const std::size_t end = std::min(proof.find('\n'), proof.size());
    const std::string_view line = proof.substr(0, end);
    if (const std::size_t space = line.find(' '); space != std::string_view::npos) {
      fields.emplace(std::string(line.substr(0, space)), std::string(line.substr(space + 1)));
    }
    proof.remove_prefix(std::min(end + 1, proof.size()));
  }
  std::string identity;
  for (const char* key : {"rules", "seed", "difficulty", "secret"}) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
      return std::nullopt;
    }
    identity += std::string(key) + " " + found->second + " ";
  }
  const auto number = [&fields](const char* key) {
    const auto found = fields.find(key);
    int value = -1;
    if (found != fields.end()) {
      std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
    }
    return value;
  };
  const int cat = number("cat");
  const int ride = number("ride");
  if (cat < 0 || ride < 0 || cat >= static_cast<int>(pawsprint::common_tables::kCatSkill.size()) ||
      ride >= static_cast<int>(pawsprint::common_tables::kRideSkill.size())) {
    return std::nullopt;
  }
  identity += "powers";
  for (std::size_t power = 0; power < 4; ++power) {
    identity +=
        " " +
        std::to_string(pawsprint::common_tables::kCatSkill[static_cast<std::size_t>(cat)][power] +
                       pawsprint::common_tables::kRideSkill[static_cast<std::size_t>(ride)][power]);
  }
  return identity;
}

}  // namespace

HttpApi::HttpApi(httplib::Server& server, ScoreStore& store, std::string_view databaseKind,
                 ApiLimits limits, std::optional<StaticFiles> files, bool logRequests,
                 ResultIntake intake)
    : store_(store),
      databaseKind_(databaseKind),
      players_(limits.player, "player", limits.shared),
      addresses_(limits.address, "address", limits.shared),
      reads_(limits.reads, "read", limits.shared),
      trustedProxies_(std::move(limits.trustedProxies)),
      files_(std::move(files)),
      intake_(intake) {
  // Runs are larger than anything else; each route reads its body against its own bound.
  server.set_payload_max_length(kMaxRunRequestBytes);
  // Answers go out at once: without it the kernel held the body of a two-write answer back on
  // a reused connection until the client's delayed acknowledgement (about 40 ms).
  server.set_tcp_nodelay(true);
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    requestPlayerTag.clear();
    requestStarted = std::chrono::steady_clock::now();
    if (const auto problem = framingProblem(request)) {
      fail(response, 400, "refused: " + std::string(*problem));
      response.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.Post("/v1/scores", [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
    if (const auto body = readBody(request, response, reader, kMaxRequestBytes)) {
      submit(request, *body, response);
    }
  });
  server.Post("/v1/runs", [this](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& reader) {
    if (const auto body = readBody(request, response, reader, kMaxRunRequestBytes)) {
      submitRun(request, *body, response);
    }
  });
  server.Get(R"(/v1/boards/([a-z0-9-]{1,16})/best-run)",
             [this](const auto& request, auto& response) { bestRun(request, response); });
  server.Delete("/v1/players/me",
                [this](const auto& request, auto& response) { forget(request, response); });
  serveOps(server);
  server.Get(R"(/v1/boards/([a-z0-9-]{1,16}))",
             [this](const auto& request, auto& response) { board(request, response); });
  server.Get(R"(/v1/boards/([a-z0-9-]{1,16})/around)",
             [this](const auto& request, auto& response) { around(request, response); });
  server.Get("/v1/standings",
             [this](const auto& request, auto& response) { standings(request, response); });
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
           "the request is larger than " + std::to_string(kMaxRunRequestBytes) + " bytes");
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
  server.set_logger(
      [this, logRequests](const httplib::Request& request, const httplib::Response& response) {
        const auto started = std::exchange(requestStarted, {});
        const double seconds =
            started == std::chrono::steady_clock::time_point{}
                ? 0.0
                : std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        metrics_.request(routeOf(request.path), response.status, seconds);
        if (logRequests) {
          // Path only: the player id travels in a header, which is never written here.
          std::fprintf(stderr, "%s %s %s %d%s%s\n", clientAddress(request, trustedProxies_).c_str(),
                       escapedForLog(request.method).c_str(), escapedForLog(request.path).c_str(),
                       response.status, requestPlayerTag.empty() ? "" : " player ",
                       requestPlayerTag.c_str());
        }
        requestPlayerTag.clear();
      });
  metrics_.gauge("pawsprint_ranking_players", "Players with a value, by board.", [this] {
    std::vector<std::pair<std::string, double>> series;
    for (const BoardView& view : store_.standings(1, std::nullopt)) {
      series.emplace_back(
          "pawsprint_ranking_players{board=\"" + std::string(view.board.key) + "\"}",
          static_cast<double>(view.players));
    }
    return series;
  });
  metrics_.gauge("pawsprint_ranking_ranks_indexed",
                 "1 while ranks are read from the index, 0 while they are counted in the database.",
                 [this] {
                   return std::vector<std::pair<std::string, double>>{
                       {"pawsprint_ranking_ranks_indexed", store_.ranksAnswering() ? 1.0 : 0.0}};
                 });
}

void HttpApi::serveOps(httplib::Server& server) {
  server.Get("/v1/health", [this](const httplib::Request&, httplib::Response& response) {
    reply(response, 200, json{{"ok", true}, {"database", databaseKind_}});
  });
  server.Get("/v1/ready",
             [this](const httplib::Request&, httplib::Response& response) { ready(response); });
  server.Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(metrics_.text(), "text/plain; version=0.0.4");
  });
}

void HttpApi::ready(httplib::Response& response) {
  // Liveness (/v1/health) says the process answers; readiness that it can do its work: the
  // database answers a query.
  const bool database = store_.databaseAnswers();
  reply(response, database ? 200 : 503,
        json{{"ready", database},
             {"database", databaseKind_},
             {"ranks", store_.ranksAnswering() ? store_.ranksKind() : "counted"}});
}

void HttpApi::forget(const httplib::Request& request, httplib::Response& response) {
  if (limited(addresses_, clientAddress(request, trustedProxies_), response, "address")) {
    return;
  }
  const auto key = bearerKey(request);
  if (const auto* player = std::get_if<std::string>(&key)) {
    const bool deleted = store_.deletePlayer(*player);
    reply(response, 200, json{{"deleted", deleted}});
  } else if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
  } else {
    fail(response, 401, "deleting a player's data needs 'Authorization: Bearer <id>'");
  }
}

std::optional<std::string> HttpApi::sender(const httplib::Request& request,
                                           httplib::Response& response) {
  if (limited(addresses_, clientAddress(request, trustedProxies_), response, "address")) {
    return std::nullopt;
  }
  const auto key = bearerKey(request);
  if (std::holds_alternative<std::monostate>(key)) {
    fail(response, 401, "send the player id as 'Authorization: Bearer <id>'");
    return std::nullopt;
  }
  if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
    return std::nullopt;
  }
  if (limited(players_, std::get<std::string>(key), response, "player")) {
    return std::nullopt;
  }
  return std::get<std::string>(key);
}

namespace {

// The body as a JSON object with its optional "name" checked; the answer is set when it is not.
std::optional<json> bodyWithName(const std::string& requestBody, httplib::Response& response,
                                 std::optional<std::string>& name) {
  json body = json::parse(requestBody, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    fail(response, 400, "the body must be a JSON object");
    return std::nullopt;
  }
  if (const auto field = body.find("name"); field != body.end()) {
    if (!field->is_string()) {
      fail(response, 422, "the name must be a string");
      return std::nullopt;
    }
    if (const auto problem = nameProblem(field->get_ref<const std::string&>())) {
      fail(response, 422, *problem);
      return std::nullopt;
    }
    name = field->get<std::string>();
  }
  return body;
}

}  // namespace

void HttpApi::submit(const httplib::Request& request, const std::string& requestBody,
                     httplib::Response& response) {
  if (!intake_.takeBareValues) {
    fail(response, 410,
         "board values are no longer taken: the world boards hold proven runs only, sent to "
         "/v1/runs; update the game");
    return;
  }
  const auto key = sender(request, response);
  if (!key) {
    return;
  }
  Submission submission{*key, std::nullopt, {}};
  const auto parsed = bodyWithName(requestBody, response, submission.name);
  if (!parsed) {
    return;
  }
  const json& body = *parsed;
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

void HttpApi::submitRun(const httplib::Request& request, const std::string& requestBody,
                        httplib::Response& response) {
  const auto key = sender(request, response);
  if (!key) {
    return;
  }
  ProvenRun run;
  run.playerKey = *key;
  const auto parsed = bodyWithName(requestBody, response, run.name);
  if (!parsed) {
    return;
  }
  const auto proof = parsed->find("proof");
  if (proof == parsed->end() || !proof->is_string() ||
      proof->get_ref<const std::string&>().empty()) {
    fail(response, 422, "'proof' must be the run's proof as a string");
    return;
  }
  run.proof = proof->get<std::string>();
  // A run is its course: the same course played with the same powers is the same run, whatever
  // else its proof holds (a comment, an input or an option that changes nothing), and counts once.
  const auto identity = runIdentity(run.proof);
  if (!identity) {
    fail(response, 422, "refused: the proof names no rules version and seed");
    return;
  }
  run.proofKey = sha256Hex(*identity);
  if (intake_.verifier == nullptr) {
    fail(response, 503, "runs cannot be verified here; try again later");
    return;
  }
  const auto refuse = [&](int status, const std::string& message) {
    std::fprintf(stderr, "ranking: run %s of player %s refused: %s\n", logTag(run.proofKey).c_str(),
                 logTag(run.playerKey).c_str(), message.c_str());
    fail(response, status, message);
  };
  // A run counted before needs no second replay: the store answers for it as it stands.
  const Verdict verdict = store_.runKnown(run.proofKey)
                              ? Verdict{Verdict::Status::Verified, {}, R"({"ok": true})"}
                              : intake_.verifier->verify(run.proof);
  switch (verdict.status) {
    case Verdict::Status::Verified:
      break;
    case Verdict::Status::Refused:
      refuse(422, "refused: " + verdict.reason);
      return;
    case Verdict::Status::Outdated:
      refuse(422, "refused: " + verdict.reason);
      return;
    case Verdict::Status::Busy:
    case Verdict::Status::Unavailable:
      response.set_header("Retry-After", "5");
      fail(response, 503, "every verifier is busy; try again later");
      return;
    case Verdict::Status::Failed:
      refuse(422, "refused: the run could not be played again within its limits (" +
                      verdict.reason + ")");
      return;
  }
  const json outcome = json::parse(verdict.line, nullptr, false);
  const auto number = [&outcome](const char* name) { return outcome.value(name, std::int64_t{0}); };
  run.rules = static_cast<int>(number("rules"));
  run.difficulty = static_cast<int>(number("difficulty"));
  run.secret = outcome.value("secret", false);
  run.frames = number("frames");
  run.meters = number("meters");
  run.fish = number("fish");
  run.fishGained = number("fishGained");
  run.jumps = number("jumps");
  run.slides = number("slides");
  run.attacks = number("attacks");
  run.shields = number("shields");
  const RunResult result = store_.submitRun(run, nowMilliseconds());
  switch (result.status) {
    case RunResult::Status::Refused:
      refuse(409, "refused: " + result.reason);
      return;
    case RunResult::Status::TooSoon:
      response.set_header("Retry-After", std::to_string(result.retryAfterSeconds));
      fail(response, 429,
           result.reason + "; try again in " + std::to_string(result.retryAfterSeconds) + " s");
      return;
    case RunResult::Status::Counted:
    case RunResult::Status::AlreadyCounted:
      break;
  }
  json kept = json::array();
  for (const Kept& entry : result.kept) {
    kept.push_back({{"board", entry.board}, {"value", entry.value}, {"improved", entry.improved}});
  }
  json counted = outcome;
  counted.erase("ok");
  reply(response, 200,
        json{{"run", std::move(counted)},
             {"counted", result.status == RunResult::Status::Counted},
             {"kept", std::move(kept)}});
}

void HttpApi::bestRun(const httplib::Request& request, httplib::Response& response) {
  if (!allowRead(request, response)) {
    return;
  }
  const auto board = boardByName(request.matches[1].str());
  const auto key = bearerKey(request);
  const bool mine = request.get_param_value("mine") == "1";
  if (!board || board->kind != BoardKind::Best) {
    fail(response, 404, "runs are kept for the best-distance boards (0 to 5)");
    return;
  }
  if (const auto* problem = std::get_if<std::string_view>(&key)) {
    fail(response, 401, *problem);
    return;
  }
  const auto* player = std::get_if<std::string>(&key);
  if (mine && player == nullptr) {
    fail(response, 401, "the player's own best run needs 'Authorization: Bearer <id>'");
    return;
  }
  const auto run = store_.topRun(*board, mine ? std::optional(*player) : std::nullopt);
  if (!run) {
    fail(response, 404, "no proven run on this board yet");
    return;
  }
  reply(response, 200,
        json{{"board", board->id},
             {"name", run->name},
             {"meters", run->meters},
             {"proof", run->proof}});
}

bool HttpApi::allowRead(const httplib::Request& request, httplib::Response& response) {
  return !limited(reads_, clientAddress(request, trustedProxies_), response, "address");
}

void HttpApi::board(const httplib::Request& request, httplib::Response& response) {
  if (!allowRead(request, response)) {
    return;
  }
  // All three inputs are read before any is judged, so the order of the branches decides which
  // error is reported: unknown board, then bad count, then malformed key. A missing key is fine
  // here and just leaves out the player.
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
  // Streamed a piece at a time as the client takes it: a file is never held whole, however many
  // read it slowly at once.
  const auto path = twin.value_or(*file);
  auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!*in || error) {
    fail(response, 500, "the file cannot be read");
    return;
  }
  const auto sendPiece = [in](std::size_t offset, httplib::DataSink& sink) {
    std::array<char, kFilePiece> piece;
    in->seekg(static_cast<std::streamoff>(offset));
    in->read(piece.data(), piece.size());
    const auto got = static_cast<std::size_t>(in->gcount());
    if (got == 0) {
      return false;
    }
    return sink.write(piece.data(), got);
  };
  if (compressedByTheLibrary(type)) {
    // Text: the library compresses it on the way (for a client that takes it), so its length is
    // not known ahead.
    response.set_chunked_content_provider(
        std::string(type), [sendPiece, size](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= size) {
            sink.done();
            return true;
          }
          return sendPiece(offset, sink);
        });
  } else {
    response.set_content_provider(
        static_cast<std::size_t>(size), std::string(type),
        [sendPiece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          return sendPiece(offset, sink);
        });
  }
  if (twin) {
    response.set_header("Content-Encoding", "gzip");
  }
  response.set_header("Vary", "Accept-Encoding");
  // The page checks for a newer build on every load; unchanged files come from the cache.
  response.set_header("Cache-Control", "no-cache");
  response.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace ranking
