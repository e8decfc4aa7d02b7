/*
 * Handles the two transfer-code routes, one that stores a save under a new code and one that gives
 * the save back. The constructor binds both to the server, and each handler asks its own rate
 * limiter before it reads the body, so malformed requests use up tokens too. Input is then checked
 * step by step, and the vault is called only with text that passed. Successes and refusals alike
 * leave through answer(), which gives them the same headers.
 */
#include "ranking/service/vault_api.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

#include "ranking/service/http_api.h"

namespace ranking {
namespace {

using json = nlohmann::json;

// A save and the JSON around it.
constexpr std::size_t kLargestVaultRequest = 2 * kLargestVaultSave;

void answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // The dump escapes non-ASCII characters and replaces invalid UTF-8, where the default handler
  // would throw in the middle of an answer.
  response.set_content(body.dump(-1, ' ', true, json::error_handler_t::replace),
                       "application/json");
  // Answers can carry a transfer code or a whole save, so no cache may keep them.
  response.set_header("Cache-Control", "no-store");
  response.set_header("X-Content-Type-Options", "nosniff");
}

void refuse(httplib::Response& response, int status, std::string_view message) {
  answer(response, status, json{{"error", message}});
}

std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The text member `name` of the request's JSON object, or nothing.
std::optional<std::string> textMember(const httplib::Request& request, const char* name) {
  const json body = json::parse(request.body, nullptr, false);
  // Parsing runs without exceptions, so bad JSON arrives here as a discarded value. contains()
  // must come before body[name]: a const object may not be indexed by a key it lacks.
  if (body.is_discarded() || !body.is_object() || !body.contains(name) || !body[name].is_string()) {
    return std::nullopt;
  }
  return body[name].get<std::string>();
}

}  // namespace

VaultApi::VaultApi(httplib::Server& server, SaveVault& vault, VaultLimits limits)
    : vault_(vault),
      keeps_(limits.keeps),
      opens_(limits.opens),
      trustedProxies_(std::move(limits.trustedProxies)) {
  // This bound holds for the whole server, not just these routes, so the larger of the two needs
  // is taken.
  server.set_payload_max_length(std::max(kMaxRequestBytes, kLargestVaultRequest));
  // The handlers capture this, so the VaultApi must outlive the server's use of its routes.
  server.Post("/v1/vault",
              [this](const auto& request, auto& response) { keep(request, response); });
  server.Post("/v1/vault/open",
              [this](const auto& request, auto& response) { open(request, response); });
}

bool VaultApi::limited(RateLimiter& limiter, const httplib::Request& request,
                       httplib::Response& response) {
  const auto wait =
      limiter.take(clientAddress(request, trustedProxies_), RateLimiter::Clock::now());
  if (!wait) {
    return false;
  }
  refuse(response, 429,
         "too many transfer requests from this address; try again in " +
             std::to_string(wait->count()) + " s");
  // A wait of 0 seconds is sent as 1, so that a client does not retry at once.
  response.set_header("Retry-After", std::to_string(std::max<long long>(1, wait->count())));
  return true;
}

void VaultApi::keep(const httplib::Request& request, httplib::Response& response) {
  if (limited(keeps_, request, response)) {
    return;
  }
  if (!request.get_header_value("Authorization").starts_with("Bearer ")) {
    refuse(response, 401, "send the player id as 'Authorization: Bearer <id>'");
    return;
  }
  const auto save = textMember(request, "save");
  // The size is that of the decoded text. In the request body an escaped quote takes two bytes,
  // which is why the body's bound is larger.
  if (!save || save->empty() || save->size() > kLargestVaultSave) {
    refuse(response, 422,
           "send {\"save\": TEXT} with the save, at most " + std::to_string(kLargestVaultSave) +
               " bytes");
    return;
  }
  // One clock reading serves both the vault and the expiry told to the player, so the two cannot
  // differ.
  const std::int64_t at = now();
  const std::string code = vault_.keep(*save, at);
  answer(response, 200,
         json{{"code", shownTransferCode(code)}, {"expires", at + kVaultKeepMilliseconds}});
}

void VaultApi::open(const httplib::Request& request, httplib::Response& response) {
  if (limited(opens_, request, response)) {
    return;
  }
  const auto typed = textMember(request, "code");
  const auto code = typed ? canonicalTransferCode(*typed) : std::nullopt;
  if (!code) {
    refuse(response, 422, "send {\"code\": \"XXXX-XXXX-XXXX-XXXX\"} as the game showed it");
    return;
  }
  const auto save = vault_.take(*code, now());
  if (!save) {
    refuse(response, 404, "no save is kept under that code (each code opens once, for 30 days)");
    return;
  }
  answer(response, 200, json{{"save", *save}});
}

}  // namespace ranking
