/*
 * Joins fixed pieces from one of two language tables around the caller's tag, mode and meters,
 * keeping nothing between calls. In English for Twitter, difficulty 1 with secret on and meters
 * "350" gives "Cat ran up VERY FAR!! [NORMAL(Secret)]  350meters #PAWSPRINT", with two spaces
 * because the close ends in one and the separator adds another.
 */
#include "game/share_message.h"

#include <array>

namespace pawsprint {
namespace {

struct LanguagePieces {
  std::array<std::string_view, 2> openingsTwitter;  // by random choice
  std::array<std::string_view, 2> openingsFacebook;
  std::string_view closeNormal;
  std::string_view closeSecret;
  std::string_view endingTwitter;
  std::string_view endingFacebook;
};

constexpr LanguagePieces kJapanese = {
    {"かけっこタマってゲームで、こんな記録出ました。\n",
     "かけっこタマですごい良いスコアきた！！\n"},
    {"かけっこタマってゲームで、こんな記録出ました。\n",
     "かけっこタマですごい良いスコアきた！！\n"},
    "] ",
    "(シークレット)] ",
    "メートル #かけっこタマ ",  // Twitter keeps the final space
    "メートル #かけっこタマ",
};

constexpr LanguagePieces kEnglish = {
    {"Cat ran up VERY FAR!! ", "Cat ran up VERY FAR!! "},
    {"Cat ran up VERY FAR!!\n", "Cat ran up VERY FAR!!\n"},
    "] ",
    "(Secret)] ",
    "meters #PAWSPRINT",
    "meters #PAWSPRINT",
};

constexpr std::array<std::string_view, 3> kDifficultyTags = {"[EASY", "[NORMAL", "[HARD"};
constexpr std::string_view kSeparator = " ";

}  // namespace

std::string composeShareMessage(const ShareResult& result) {
  const LanguagePieces& pieces = result.languageJp ? kJapanese : kEnglish;
  const bool twitter = result.service == ShareService::Twitter;
  // Masking keeps the index at 0 or 1 for any int: 5 and -3 both give 1.
  const auto choice = static_cast<std::size_t>(result.choice & 1);
  // Values outside 0 and 1, negative ones included, land on index 2, so the three tags are never
  // overrun.
  const std::size_t difficulty = result.difficulty == 0 ? 0 : result.difficulty == 1 ? 1 : 2;
  std::string message;
  message += (twitter ? pieces.openingsTwitter : pieces.openingsFacebook)[choice];
  message += kDifficultyTags[difficulty];
  message += result.secret ? pieces.closeSecret : pieces.closeNormal;
  message += kSeparator;
  message += result.meters;
  message += twitter ? pieces.endingTwitter : pieces.endingFacebook;
  return message;
}

}  // namespace pawsprint
