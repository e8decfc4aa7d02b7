// The title's fish bonuses: the daily login series, the daily share bonus with its question and
// answer popups, the one-off review bonus, and the cap on every payment.
#include <gtest/gtest.h>

#include <string>

#include "core/common.h"
#include "core/counter.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "menu/scene_main.h"
#include "tests/menu/title_fixture.h"

namespace {

using menu_testing::kPopupSeconds;
using pawsprint::CustomUserDefault;
using pawsprint::SCENEMain;

// Fixture for the bonus tests. Popups are found by tag among the children of the title's
// background and fish are read from the player data, so the checks cover both what is drawn and
// what is counted. Dates and player data have to be prepared before the title opens, because
// opening it is what pays the login bonus.
class TitleBonus : public menu_testing::TitleTest {
 protected:
  // Fetched on each call and not kept, so that a read after resetInstanceForTesting reaches the
  // instance loaded from the store.
  static CustomUserDefault& player() { return *CustomUserDefault::getInstance(); }

  // Gives false for a hidden widget and also for a popup that is not there, so a false result says
  // something about the widget only where the popup is known to exist.
  bool shown(int popupTag, std::string_view name) {
    engine::Node* popup = backgroundChild(popupTag);
    return popup && widget(*popup, name).isVisible();
  }

  /// Presses Ok on the fish-bonus popup and waits for it to go.
  void dismissFishBonus() {
    // The first wait lets the popup finish unfolding before Ok is pressed; the second covers the
    // folding, and the extra frame its removal.
    advance(kPopupSeconds);
    tapPopupButton(SCENEMain::kTagPopupFishBonus, "btnPopupOk");
    advance(kPopupSeconds);
    frames(1);
    // A fatal assertion in a helper leaves the helper, not the test that called it, so the test
    // goes on after a failure here.
    ASSERT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  }

  // Needs an open title: the mode-select child is dereferenced without a check.
  bool fukidashiShown() {
    return widget(*backgroundChild(SCENEMain::kTagModeSelect), "imgFukidashi").isVisible();
  }
};

TEST_F(TitleBonus, FirstLaunchPaysTheFirstStepAndSavesForTheFirstTime) {
  ASSERT_TRUE(store.entries().empty());
  openTitle(true);
  advance(menu_testing::kCurtainSeconds + 1.2);  // curtain and title animation
  ASSERT_NE(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  EXPECT_TRUE(shown(SCENEMain::kTagPopupFishBonus, "imgExpLogin01"));
  for (const char* other :
       {"imgExpBonus", "imgExpLogin02", "imgExpLogin03", "imgExpLogin04", "imgExpLogin05"}) {
    EXPECT_FALSE(shown(SCENEMain::kTagPopupFishBonus, other)) << other;
  }
  // The opening must have flushed the store by itself; the values below are read back from there
  // and not from the instance that was paid.
  EXPECT_GT(store.flushCount(), 0u);
  CustomUserDefault::resetInstanceForTesting();  // what a restart would read
  EXPECT_EQ(player().mCurrentCatfood, 100);
  EXPECT_EQ(player().mTotalCatfood, 100);
  EXPECT_EQ(player().mLoginBonusType, 1);
  EXPECT_FALSE(player().getAdvertiseBonus());
}

TEST_F(TitleBonus, ConsecutiveDaysClimbTheStepsAndAGapStartsAgain) {
  struct Visit {
    int day;
    int fish;
    const char* picture;
  };
  // A following day moves one step up, from 100 to 1000. The fifth step repeats, so day 10 pays
  // 1000 again; day 12 comes after a gap and drops back to 100.
  const Visit visits[] = {
      {5, 100, "imgExpLogin01"},  {6, 300, "imgExpLogin02"},  {7, 500, "imgExpLogin03"},
      {8, 700, "imgExpLogin04"},  {9, 1000, "imgExpLogin05"}, {10, 1000, "imgExpLogin05"},
      {12, 100, "imgExpLogin01"},  // the 11th skipped
  };
  for (const Visit& visit : visits) {
    SCOPED_TRACE(testing::Message() << "day " << visit.day);
    setToday(2026, 12, visit.day);
    // The payment is measured as a difference because the fish add up over the loop: days 5 and 6
    // together bring 100 + 300 = 400.
    const int fish = player().mCurrentCatfood;
    openTitleAndSettle();
    ASSERT_NE(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
    EXPECT_TRUE(shown(SCENEMain::kTagPopupFishBonus, visit.picture));
    EXPECT_EQ(player().mCurrentCatfood - fish, visit.fish);
    dismissFishBonus();
  }
}

TEST_F(TitleBonus, ASecondVisitTheSameDayPaysNothingAndKeepsTheShareBonusTaken) {
  openTitleAndSettle();
  dismissFishBonus();
  player().setAdvertiseBonus(true);  // shared today already
  const int fish = player().mCurrentCatfood;
  // Compared again after the second opening: a visit that pays nothing must not write to the store
  // either.
  const std::size_t flushes = store.flushCount();
  openTitleAndSettle();
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  EXPECT_EQ(player().mCurrentCatfood, fish);
  EXPECT_TRUE(player().getAdvertiseBonus());
  EXPECT_FALSE(fukidashiShown());
  EXPECT_EQ(store.flushCount(), flushes);
}

TEST_F(TitleBonus, ANewDayReArmsTheShareBonusAndShowsTheBubble) {
  // Has to come before setToday, so that the login counts for the day before. In the reverse order
  // no new day would begin and the share bonus would stay taken.
  loginBonusTakenToday();
  player().setAdvertiseBonus(true);
  setToday(2026, 12, 6);
  // Opened without settling, so that the state under the curtain can still be seen.
  openTitle();
  EXPECT_FALSE(fukidashiShown());  // taken yesterday: hidden until the curtain has gone
  advance(menu_testing::kCurtainSeconds);
  EXPECT_FALSE(player().getAdvertiseBonus());
  EXPECT_TRUE(fukidashiShown());
}

TEST_F(TitleBonus, TheFishBonusOkClosesOnceWithTheFishSound) {
  openTitleAndSettle();
  advance(kPopupSeconds);
  audio.clearCalls();
  tapPopupButton(SCENEMain::kTagPopupFishBonus, "btnPopupOk");
  tapPopupButton(SCENEMain::kTagPopupFishBonus, "btnPopupOk");  // disabled while folding
  // One sound for two taps shows that the second tap was ignored.
  EXPECT_EQ(effectsPlayed("data/sound/Game/SeFish01.wav"), 1);
  EXPECT_EQ(effectsPlayed("data/sound/SeKettei.wav"), 0);
  // Stops two frames of 1/60 second short of the folding time, where the popup must still exist;
  // the single frame after it completes the removal.
  advance(kPopupSeconds - 2.0 / 60);
  EXPECT_NE(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  frames(1);
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
}

TEST_F(TitleBonus, EveryPaymentStopsAtTheCap) {
  // With no earlier login the opening pays 100. That would pass the cap by 50 here and by 99 in
  // the total below, so both counters have to be clamped.
  player().mCurrentCatfood = pawsprint::kCounterMax - 50;
  player().mTotalCatfood = pawsprint::kCounterMax - 1;
  openTitleAndSettle();
  EXPECT_EQ(player().mCurrentCatfood, pawsprint::kCounterMax);
  EXPECT_EQ(player().mTotalCatfood, pawsprint::kCounterMax);
}

// ---- Sharing --------------------------------------------------------------------------------

struct Service {
  const char* button;
  int tag;
  // Picture that holds the question. It must be one of the names the first test loops over, or
  // that loop would expect no text at all.
  const char* question;
  // Name under which the host records the call, used to look it up with callsTo.
  const char* hostMethod;
};

class TitleShare : public TitleBonus, public testing::WithParamInterface<Service> {
 protected:
  void SetUp() override {
    TitleBonus::SetUp();
    // Keeps the login payment away. It would open a popup under kTagPopupFishBonus, the same tag
    // the share payment is recognised by.
    loginBonusTakenToday();
    player().setAdvertiseBonus(false);
    openTitleAndSettle();
  }

  void askToShare() {
    tapWidget(*backgroundChild(SCENEMain::kTagModeSelect), GetParam().button);
    advance(kPopupSeconds);
  }
};

TEST_P(TitleShare, YesThenOkPaysOnceADayAndThanksAfterwards) {
  const Service& service = GetParam();
  askToShare();
  ASSERT_NE(backgroundChild(service.tag), nullptr);
  for (const char* text : {"imgExpTwMain", "imgExpTwGame", "imgExpFbMain", "imgExpFbGame",
                           "imgExpThank", "imgExpWait"}) {
    // Exactly one text may show, the service's own question. The string_view makes this a
    // comparison of contents and not of pointers.
    EXPECT_EQ(shown(service.tag, text), std::string_view(text) == service.question) << text;
  }
  EXPECT_FALSE(shown(service.tag, "btnPopupOk"));

  tapPopupButton(service.tag, "btnPopupYes");
  // The share dialog opens on Yes itself, before the popup folds and before anything is paid.
  EXPECT_EQ(host.callsTo(service.hostMethod).size(), 1u);
  advance(2 * kPopupSeconds);  // folds, then unfolds as the answer
  EXPECT_TRUE(shown(service.tag, "imgExpWait"));
  EXPECT_FALSE(shown(service.tag, service.question));
  EXPECT_FALSE(shown(service.tag, "btnPopupYes"));
  EXPECT_TRUE(shown(service.tag, "btnPopupOk"));

  // Read after Yes and before Ok, so the 1000 below can only have come with Ok.
  const int fish = player().mCurrentCatfood;
  tapPopupButton(service.tag, "btnPopupOk");
  advance(kPopupSeconds);
  EXPECT_EQ(backgroundChild(service.tag), nullptr);
  ASSERT_NE(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  // The share payment uses the same popup as the login series and differs by its picture.
  EXPECT_TRUE(shown(SCENEMain::kTagPopupFishBonus, "imgExpBonus"));
  EXPECT_FALSE(shown(SCENEMain::kTagPopupFishBonus, "imgExpLogin01"));
  EXPECT_EQ(player().mCurrentCatfood - fish, 1000);
  EXPECT_TRUE(player().getAdvertiseBonus());
  EXPECT_FALSE(fukidashiShown());
  dismissFishBonus();

  // Again the same day: thanks, and nothing paid.
  askToShare();
  tapPopupButton(service.tag, "btnPopupYes");
  advance(2 * kPopupSeconds);
  EXPECT_TRUE(shown(service.tag, "imgExpThank"));
  EXPECT_FALSE(shown(service.tag, "imgExpWait"));
  tapPopupButton(service.tag, "btnPopupOk");
  advance(kPopupSeconds);
  frames(1);
  EXPECT_EQ(backgroundChild(service.tag), nullptr);
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupFishBonus), nullptr);
  // Still measured from before the first Ok, so a second payment would show here as 2000.
  EXPECT_EQ(player().mCurrentCatfood - fish, 1000);
}

TEST_P(TitleShare, NoClosesAndSharesNothing) {
  const Service& service = GetParam();
  askToShare();
  tapPopupButton(service.tag, "btnPopupNo");
  tapPopupButton(service.tag, "btnPopupYes");  // too late: the popup is folding
  advance(kPopupSeconds);
  frames(1);
  EXPECT_EQ(backgroundChild(service.tag), nullptr);
  // An empty list also proves that the late Yes had no effect; the bonus stays open for another
  // try.
  EXPECT_TRUE(host.callsTo(service.hostMethod).empty());
  EXPECT_FALSE(player().getAdvertiseBonus());
}

// The last argument names each case after its button, as in
// Services/TitleShare.NoClosesAndSharesNothing/btnTwitter. Such names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Services, TitleShare,
                         testing::Values(Service{"btnTwitter", SCENEMain::kTagPopupTwitter,
                                                 "imgExpTwMain", "openTweetDialog"},
                                         Service{"btnFacebook", SCENEMain::kTagPopupFacebook,
                                                 "imgExpFbMain", "openFacebookDialog"}),
                         [](const testing::TestParamInfo<Service>& info) {
                           return std::string(info.param.button);
                         });

TEST_F(TitleBonus, TheShareTextFollowsTheLanguageAndTheDraw) {
  struct Case {
    bool languageJp;
    const char* button;
    const char* hostMethod;
    // Raw random number, reduced modulo 5 to pick a text: 7 gives text 2 and 9 gives text 4. The
    // Japanese rows thus reach all five texts.
    std::uint32_t draw;
    std::string_view text;
  };
  const Case cases[] = {
      {true, "btnTwitter", "openTweetDialog", 0,
       "【無料スマホゲーム】どれだけ走れば、またキミに会えるのだろうか #かけっこタマ "},
      {true, "btnTwitter", "openTweetDialog", 1,
       "【無料スマホゲーム】今、走って跳んで殴ってバリアってるネコが熱い！！ #かけっこタマ "},
      {true, "btnFacebook", "openFacebookDialog", 7,  // 7 modulo 5
       "【無料スマホゲーム】にゃ、にゃにゃにゃんにゃん。(訳：そう、やらなきゃ損。) #かけっこタマ "},
      {true, "btnTwitter", "openTweetDialog", 3,
       "【無料スマホゲーム】アクションが好き、ネコが好きならぜひダウンロード！ #かけっこタマ "},
      {true, "btnFacebook", "openFacebookDialog", 9,
       "【無料スマホゲーム】ひたすら走って、走って跳んで、殴ったりするゲームです。 #かけっこタマ "},
      {false, "btnTwitter", "openTweetDialog", 2,
       "[Free Game]Very cute cats!! Running, Jumping, Attack, and activating Shields . "
       "[Smartphone] #PAWSPRINT "},
      {false, "btnFacebook", "openFacebookDialog", 4,
       "[Free Game]Very cute cats!! Running, Jumping, Attack, and activating the Shields . "
       "[Smartphone] #PAWSPRINT "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " jp " << c.languageJp);
    pawsprint::Common::getInstance()->mLanguageJp = c.languageJp;
    loginBonusTakenToday();
    openTitleAndSettle();
    // Drops the calls of earlier rounds, as the check below expects a single one.
    host.clearCalls();
    tapWidget(*backgroundChild(SCENEMain::kTagModeSelect), c.button);
    advance(kPopupSeconds);
    // Scripted just before Yes, so that no draw made while the title opens can use the number up.
    scriptRandom({c.draw});
    // Index 4 is the letter after "open": 'T' for the tweet dialog, 'F' for the other. The sum
    // relies on the Facebook popup's tag being one above the Twitter popup's.
    tapPopupButton(SCENEMain::kTagPopupTwitter + (c.hostMethod[4] == 'F' ? 1 : 0), "btnPopupYes");
    const auto calls = host.callsTo(c.hostMethod);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls.front().arguments.at(0)), c.text);
  }
}

// ---- Review request --------------------------------------------------------------------------

class TitleReview : public TitleBonus {
 protected:
  void SetUp() override {
    TitleBonus::SetUp();
    loginBonusTakenToday();
    player().setReviewBonus(false);
    // Both this request and the unanswered review flag are set before the title opens, so that the
    // popup is there when a test begins.
    pawsprint::Common::getInstance()->mReviewPopupPending = true;
    openTitleAndSettle();
    advance(kPopupSeconds);
  }
};

TEST_F(TitleReview, NoPaysNothingAndAnswersForGood) {
  EXPECT_FALSE(shown(SCENEMain::kTagPopupReview, "btnPopupOk"));
  EXPECT_FALSE(shown(SCENEMain::kTagPopupReview, "imgExpReviewComplete"));
  const int fish = player().mCurrentCatfood;
  tapPopupButton(SCENEMain::kTagPopupReview, "btnPopupNo");
  advance(kPopupSeconds);
  frames(1);
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupReview), nullptr);
  EXPECT_EQ(player().mCurrentCatfood, fish);
  EXPECT_TRUE(host.callsTo("openUrl").empty());
  // Forces a read from the store, so a flag that was changed in memory alone would fail the next
  // check.
  CustomUserDefault::resetInstanceForTesting();
  EXPECT_TRUE(player().getReviewBonus());  // saved: the run asks no more
}

TEST_F(TitleReview, YesOpensTheStorePagePaysOnceAndOkCloses) {
  const int fish = player().mCurrentCatfood;
  tapPopupButton(SCENEMain::kTagPopupReview, "btnPopupYes");
  const auto opened = host.callsTo("openUrl");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(std::get<std::string>(opened.front().arguments.at(0)),
            pawsprint::host_activity::webAddresses().storePage);
  EXPECT_EQ(player().mCurrentCatfood - fish, 1000);
  // Subtracting the current fish from the total works because both counters are equal before the
  // payment.
  EXPECT_EQ(player().mTotalCatfood - fish, 1000);
  // No time passes between Yes and these checks: the popup changes in place, unlike the share
  // popup, which folds and unfolds again.
  EXPECT_TRUE(shown(SCENEMain::kTagPopupReview, "btnPopupOk"));
  EXPECT_FALSE(shown(SCENEMain::kTagPopupReview, "btnPopupYes"));
  EXPECT_FALSE(shown(SCENEMain::kTagPopupReview, "imgExpReview"));
  EXPECT_TRUE(shown(SCENEMain::kTagPopupReview, "imgExpReviewComplete"));

  audio.clearCalls();
  tapPopupButton(SCENEMain::kTagPopupReview, "btnPopupOk");
  EXPECT_EQ(effectsPlayed("data/sound/Game/SeFish01.wav"), 1);
  advance(kPopupSeconds);
  frames(1);
  EXPECT_EQ(backgroundChild(SCENEMain::kTagPopupReview), nullptr);
  // Ok closes without paying again; the read after the reset shows that the single payment was
  // also saved.
  EXPECT_EQ(player().mCurrentCatfood - fish, 1000);
  CustomUserDefault::resetInstanceForTesting();
  EXPECT_EQ(player().mCurrentCatfood - fish, 1000);
  EXPECT_TRUE(player().getReviewBonus());
}

}  // namespace
