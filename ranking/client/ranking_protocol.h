// What the game and the ranking service say to each other (docs/ranking.md), apart from how it
// travels: the paths, the body of a submission, what the answer to one means and the standings in
// an answer. The desktop's transport (cpp-httplib on a worker thread) and the browser's (the page's
// fetch) both speak through it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "ranking/client/global_standings.h"
#include "ranking/client/submission_queue.h"

namespace ranking {

inline constexpr std::string_view kScoresPath = "/v1/scores";
inline constexpr std::string_view kRunsPath = "/v1/runs";
inline constexpr std::string_view kHealthPath = "/v1/health";

/// "/v1/standings?top=N".
std::string standingsPath(int top);

/// The Authorization header's value for the player's secret id.
std::string bearer(std::string_view token);

enum class Delivery {
  Delivered,
  /// The service will never take these values (out of range, a total that shrank): drop them.
  Refused,
  /// Unreachable, busy or limited: keep them and try again later.
  RetryLater,
};

struct SendResult {
  Delivery delivery = Delivery::RetryLater;
  /// What the service or the network said, for the log.
  std::string message;
  /// The service's Retry-After, when it gave one.
  std::optional<std::chrono::seconds> retryAfter;
};

/// The JSON body that submits the values set in `values`, with `name` when not empty.
std::string submissionBody(const BoardValues& values, const std::string& name);

/// The JSON body that submits a finished run's proof, with `name` when not empty.
std::string runBody(const std::string& proof, const std::string& name);

/// What the service's answer to a submission (of values or a run) means: its status, body and
/// Retry-After header.
SendResult submissionOutcome(int status, std::string_view body, std::string_view retryAfter);

/// True when a health answer (status and body) comes from a ranking service.
bool isHealthAnswer(int status, std::string_view body);

/// The standings in a /v1/standings answer, or nothing when it is not one. Names that are not
/// allowed display names come out as "?", so nothing a service sends can break a panel.
std::optional<GlobalStandings> parseStandings(std::string_view body);

}  // namespace ranking
