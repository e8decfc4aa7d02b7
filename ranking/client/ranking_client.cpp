/*
 * Carries submissions and standings requests over one blocking httplib client, with the player's
 * id in the Authorization header. submit() and submitRun() turn a missing answer into RetryLater
 * themselves and leave an HTTP status to submissionOutcome(); standings() reduces a failure to
 * nothing. The client's settings are shared by its requests, so calls must come one at a time, as
 * OnlineRanking's worker makes them.
 */
#include "ranking/client/ranking_client.h"

#include <httplib.h>

namespace ranking {
namespace {

httplib::Headers authorization(const std::string& token) {
  return {{"Authorization", bearer(token)}};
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
  // The request paths begin with '/', so one left here would be doubled.
  while (!base.empty() && base.back() == '/') {
    base.pop_back();
  }
  if (base.find_first_of("?# ") != std::string::npos) {
    return std::nullopt;
  }
  return ServiceAddress{std::string(origin), base};
}

RankingClient::RankingClient(ServiceAddress address, std::string token,
                             std::chrono::milliseconds timeout)
    : address_(std::move(address)),
      token_(std::move(token)),
      client_(std::make_unique<httplib::Client>(address_.origin)),
      timeout_(timeout) {
  // httplib takes whole seconds plus microseconds: 2500 ms becomes 2 and 500000.
  const auto seconds = static_cast<time_t>(timeout.count() / 1000);
  const auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
  client_->set_connection_timeout(seconds, micros);
  client_->set_read_timeout(seconds, micros);
  client_->set_write_timeout(seconds, micros);
  // A redirect comes back as its own 3xx status instead of carrying the id to another address; for
  // a submission that counts as Refused.
  client_->set_follow_location(false);
}

// Defined here because the header only declares httplib::Client, and unique_ptr needs the complete
// type to delete it.
RankingClient::~RankingClient() = default;

SendResult RankingClient::submit(const BoardValues& values, const std::string& name) {
  const auto result =
      client_->Post(address_.basePath + std::string(kScoresPath), authorization(token_),
                    submissionBody(values, name), "application/json");
  if (!result) {
    return {Delivery::RetryLater,
            "the ranking service cannot be reached (" + httplib::to_string(result.error()) + ")",
            std::nullopt};
  }
  return submissionOutcome(result->status, result->body, result->get_header_value("Retry-After"));
}

SendResult RankingClient::submitRun(const std::string& proof, const std::string& name,
                                    std::chrono::milliseconds patience) {
  client_->set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(patience));
  const auto result =
      client_->Post(address_.basePath + std::string(kRunsPath), authorization(token_),
                    runBody(proof, name), "application/json");
  // Put back before the result is looked at, so that no return path leaves the long wait to later
  // requests.
  client_->set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout_));
  if (!result) {
    return {Delivery::RetryLater,
            "the ranking service cannot be reached (" + httplib::to_string(result.error()) + ")",
            std::nullopt};
  }
  return submissionOutcome(result->status, result->body, result->get_header_value("Retry-After"));
}

std::optional<GlobalStandings> RankingClient::standings(int top) {
  const auto result = client_->Get(address_.basePath + standingsPath(top), authorization(token_));
  if (!result || result->status != 200) {
    return std::nullopt;
  }
  return parseStandings(result->body);
}

}  // namespace ranking
