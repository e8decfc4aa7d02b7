// Sharing a result: the message each language and service posts, and the popups of the result
// screen that lead to the host's share dialogs.
#include <gtest/gtest.h>

#include "core/common.h"
#include "game/share_message.h"
#include "tests/game/result_fixture.h"

namespace {

using pawsprint::ShareService;
using testing_support::ResultTest;

constexpr ShareService kTwitter = ShareService::Twitter;
constexpr ShareService kFacebook = ShareService::Facebook;

struct MessageCase {
  pawsprint::ShareResult result;
  std::string message;
};

TEST(ShareMessage, EachLanguageServiceVariantAndDifficultyComposesItsPieces) {
  // The last number of each result is the random draw. In Japanese, 0 gives the first opening
  // while 1 and 3 give the second; in English, 0 and 1 give the same text. Difficulty 7 is out of
  // range and reads as HARD. The Japanese Twitter text ends in a space that the Facebook text
  // lacks.
  const std::vector<MessageCase> cases = {
      {{kTwitter, true, 1, false, "1234", 0},
       "かけっこタマってゲームで、こんな記録出ました。\n[NORMAL]  1234メートル #かけっこタマ "},
      {{kFacebook, true, 1, false, "1234", 0},
       "かけっこタマってゲームで、こんな記録出ました。\n[NORMAL]  1234メートル #かけっこタマ"},
      {{kTwitter, true, 2, false, "77", 1},
       "かけっこタマですごい良いスコアきた！！\n[HARD]  77メートル #かけっこタマ "},
      {{kFacebook, true, 0, true, "5", 3},
       "かけっこタマですごい良いスコアきた！！\n[EASY(シークレット)]  5メートル #かけっこタマ"},
      {{kTwitter, false, 2, true, "2500", 0},
       "Cat ran up VERY FAR!! [HARD(Secret)]  2500meters #PAWSPRINT"},
      {{kTwitter, false, 2, true, "2500", 1},
       "Cat ran up VERY FAR!! [HARD(Secret)]  2500meters #PAWSPRINT"},
      {{kFacebook, false, 0, true, "0", 0},
       "Cat ran up VERY FAR!!\n[EASY(Secret)]  0meters #PAWSPRINT"},
      {{kFacebook, false, 1, false, "42", 1},
       "Cat ran up VERY FAR!!\n[NORMAL]  42meters #PAWSPRINT"},
      {{kTwitter, false, 7, false, "9", 0}, "Cat ran up VERY FAR!! [HARD]  9meters #PAWSPRINT"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(pawsprint::composeShareMessage(c.result), c.message);
  }
}

class ShareTest : public ResultTest {
 protected:
  /// The result screen of a run of `meters` on Normal, its count-up running.
  void resultOf(const char* meters, bool languageJp) {
    endRun({.meters = std::stoi(meters), .fish = 4}, {.difficulty = 1, .languageJp = languageJp});
    // A fatal assertion leaves only this helper, so a test that calls it still runs on after a
    // failure here.
    ASSERT_TRUE(untilPhase(pawsprint::run::ResultPhase::Meters));
  }
  /// The text of each call to the host method `name`, oldest first.
  std::vector<std::string> posted(std::string_view name) const {
    std::vector<std::string> texts;
    for (const engine::HostCall& call : host.callsTo(name)) {
      // Both at and get throw when the call has no argument or its first one is not a string, so a
      // changed host call cannot pass unnoticed.
      texts.push_back(std::get<std::string>(call.arguments.at(0)));
    }
    return texts;
  }
  engine::Node* popup(int tag) const { return game->mLayerGame->getChildByTag(tag); }
  bool shown(int tag, const char* name) const {
    const engine::Widget* widget = pawsprint::WidgetUtil::getChildByNameRecursion(popup(tag), name);
    // A missing widget counts as not shown, the same as a hidden one.
    return widget != nullptr && widget->isVisible();
  }
};

TEST_F(ShareTest, TwitterAsksThenPostsTheMessageWithTheRandomOpening) {
  resultOf("1234", true);
  const int catfood = player().mCurrentCatfood;
  // Counted before the first tap, because the count is compared again after two decisions: the
  // Twitter button and Yes each add one.
  const int decisions = callsContaining("playEffect data/sound/SeKettei");
  tapWidget("btnTwitter");
  ASSERT_NE(popup(27), nullptr);
  EXPECT_EQ(popup(27)->getLocalZOrder(), 20);
  EXPECT_TRUE(shown(27, "imgExpTwGame"));
  for (const char* hidden : {"imgExpFbGame", "imgExpTwMain", "imgExpFbMain", "imgExpWait",
                             "imgExpThank", "btnPopupOk"}) {
    EXPECT_FALSE(shown(27, hidden)) << hidden;
  }
  advance(0.25);      // unfolded
  // Scripted just before Yes, the tap that composes the message, so that the draw goes to the
  // choice of opening.
  scriptRandom({3});  // an odd draw picks the second opening
  tapWidget("btnPopupYes");
  EXPECT_EQ(posted("openTweetDialog"),
            std::vector<std::string>{
                "かけっこタマですごい良いスコアきた！！\n[NORMAL]  1234メートル #かけっこタマ "});
  EXPECT_EQ(callsContaining("playEffect data/sound/SeKettei"), decisions + 2);
  advance(0.25);
  EXPECT_EQ(popup(27), nullptr);
  // Posting leaves the player's catfood as it was before the popup opened.
  EXPECT_EQ(player().mCurrentCatfood, catfood);
  EXPECT_TRUE(posted("openFacebookDialog").empty());
}

TEST_F(ShareTest, FacebookInEnglishPostsItsOwnOpeningAndNoCancelsWithoutPosting) {
  resultOf("30", false);
  tapWidget("btnFacebook");
  ASSERT_NE(popup(28), nullptr);
  EXPECT_TRUE(shown(28, "imgExpFbGame"));
  EXPECT_FALSE(shown(28, "imgExpTwGame"));
  advance(0.25);
  tapWidget("btnPopupNo");
  advance(0.25);
  EXPECT_EQ(popup(28), nullptr);
  EXPECT_TRUE(posted("openFacebookDialog").empty());

  // The popup was removed after No, so this tap has to build a new one. Comparing with a list of
  // one text also shows that only the Yes posted.
  tapWidget("btnFacebook");
  advance(0.25);
  tapWidget("btnPopupYes");
  EXPECT_EQ(posted("openFacebookDialog"),
            std::vector<std::string>{"Cat ran up VERY FAR!!\n[NORMAL]  30meters #PAWSPRINT"});
  advance(0.25);
  EXPECT_EQ(popup(28), nullptr);
}

}  // namespace
