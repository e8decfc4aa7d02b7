// The message a run's result posts: an opening, the difficulty tag, the distance and the game's
// hashtag, in the player's language and shaped for the service.
#pragma once

#include <string>
#include <string_view>

namespace pawsprint {

enum class ShareService { Twitter, Facebook };

/// What a result's message is made of.
struct ShareResult {
  ShareService service = ShareService::Twitter;
  bool languageJp = true;
  int difficulty = 0;  // 0 Easy, 1 Normal, any other Hard
  bool secret = false;
  std::string_view meters;  // the run's whole meters as the status display shows them
  int choice = 0;           // the Japanese opening: the lowest bit counts
};

/// The message for `result`: opening, "[EASY" (...), the tag's close, a space, the meters and
/// the ending.
std::string composeShareMessage(const ShareResult& result);

}  // namespace pawsprint
