/*
 * Sets counters, flags and purchases in the player record, runs the trophy check and compares what
 * comes out: the number of awards returned, the popups among the screen's children, the fish paid
 * and what was saved. The check does not depend on frames, so most tests never step time; the two
 * on popup movement count frames and expect exact ones. Flags and popups outlive a check, so tests
 * that loop over cases clear both between passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/counter.h"
#include "engine/ui/digit_label.h"
#include "tests/trophy/trophy_fixture.h"
#include "trophy/trophy_award_popup.h"

namespace {

// Handed to the checks as the popups' z order, and expected back by popupIds().
constexpr int kAwardZ = 21;
constexpr const char* kAwardSound = "data/sound/SePeya.wav";

class TrophyAwardTest : public trophy_testing::TrophyTest {
 protected:
  int check() { return common().addLayoutTrophyGet(*screen, kAwardZ); }

  // Null once the popup has been removed, which the stacking test uses to see it go.
  engine::Node* popup(int id) const {
    return screen->getChildByName("layoutTrophyGet" + std::to_string(id));
  }

  /// The ids of the award popups on screen, bottom to top.
  std::vector<int> popupIds() const {
    std::vector<int> ids;
    for (const auto& child : screen->getChildren()) {
      const std::string& name = child->getName();
      if (name.starts_with("layoutTrophyGet")) {
        EXPECT_EQ(child->getLocalZOrder(), kAwardZ);
        // The prefix is 15 characters long, so "layoutTrophyGet12" leaves "12".
        ids.push_back(std::stoi(name.substr(15)));
      }
    }
    return ids;
  }

  std::size_t awardSounds() const { return timesPlayed(kAwardSound); }
};

TEST_F(TrophyAwardTest, AFirstRunEarnsPlay01PaysItsFishAndSavesThem) {
  data().mTotalPlay = 1;
  // Amounts are compared with what was held before, so the test does not depend on the starting
  // fish.
  const int heldBefore = data().mCurrentCatfood;
  const int gainedBefore = data().mTotalCatfood;

  EXPECT_EQ(check(), 1);

  EXPECT_EQ(popupIds(), std::vector<int>{0});
  const pawsprint::PlayerData saved = reloaded();
  EXPECT_TRUE(saved.mTrophyFlag[0]);
  EXPECT_EQ(saved.mCurrentCatfood, heldBefore + 100);
  EXPECT_EQ(saved.mTotalCatfood, gainedBefore + 100);
  EXPECT_EQ(awardSounds(), 1u);
}

TEST_F(TrophyAwardTest, ACheckWithNothingNewSavesButShowsAndPlaysNothing) {
  data().mTotalPlay = 1;
  earn(0, 0);
  data().mOptionBgmVol = 37;  // an unsaved change the check's save must carry
  // Read after the setup, so that the one extra flush below can only be the check's own.
  const std::size_t flushes = store.flushCount();

  EXPECT_EQ(check(), 0);

  EXPECT_EQ(store.flushCount(), flushes + 1);
  EXPECT_EQ(reloaded().mOptionBgmVol, 37);
  EXPECT_TRUE(popupIds().empty());
  EXPECT_TRUE(audio.calls().empty());
}

TEST_F(TrophyAwardTest, APopupShowsTheTrophysNamePlateInItsPlaceholdersPlaceAndItsBonus) {
  for (bool japanese : {true, false}) {
    SCOPED_TRACE(japanese ? "ja" : "en");
    common().mLanguageJp = japanese;
    // The first pass leaves its flags and fish behind: with the flags kept the second would award
    // nothing, and the fish total could bring in a fish trophy as a fourth award.
    data().mTrophyFlag = {};
    data().mTotalJump = 3000;
    data().mTotalPlay = 0;
    data().mTotalCatfood = 0;
    EXPECT_EQ(check(), 3);  // Jump01 to Jump03

    engine::Node* plate = popup(14)->getChildByName("layerTrophyGet");
    ASSERT_NE(plate, nullptr);
    auto* fish = plate->getChildByName<engine::DigitLabel>("dlabFish");
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(fish->getString(), "1500");
    engine::Node* name = plate->getChildByName("imgExpTrophy");
    // Pictures are numbered from 1 and trophies from 0, so id 14 shows number 15.
    EXPECT_EQ(picturePath(name), japanese ? "data/pic/picUITrophy/expTrophyMini15.png"
                                          : "data/pic/picUITrophy/en/expTrophyMini15.png");
    // The placeholder's anchor, position and scale as the layout has them; only one remains.
    EXPECT_EQ(name->getAnchorPoint(), (engine::Vec2{0, 0.5f}));
    EXPECT_EQ(name->getPosition(), (engine::Vec2{160, 70}));
    EXPECT_FLOAT_EQ(name->getScaleX(), 0.78f);
    EXPECT_EQ(name->getLocalZOrder(), 0);
    // The lookup by name returns a single node and would not reveal a placeholder left beside the
    // plate, hence the count.
    int names = 0;
    for (const auto& child : plate->getChildren()) {
      names += child->getName() == "imgExpTrophy" ? 1 : 0;
    }
    EXPECT_EQ(names, 1);
    // Otherwise popup(14) in the second pass could find the Japanese popup again.
    screen->removeAllChildren();
  }
}

TEST_F(TrophyAwardTest, ThreeAwardsStackBottomToTopSlideInAPartAndGoAfterTheirTime) {
  data().mTotalPlay = 1;
  data().mTotalJump = 100;
  data().mTotalSliding = 100;

  ASSERT_EQ(check(), 3);
  ASSERT_EQ(popupIds(), (std::vector<int>{0, 12, 16}));
  EXPECT_EQ(awardSounds(), 1u);  // one sound, at once, not one per popup

  const float width = popup(0)->getContentSize().width;
  const float step = popup(0)->getContentSize().height;
  ASSERT_GT(width, 0);
  ASSERT_GT(step, 0);

  // Per popup, the frames in which it first left its place, arrived, started back and was gone.
  struct Track {
    int id;
    float y;
    int moved = 0, arrived = 0, leaving = 0, gone = 0;
  };
  std::vector<Track> tracks;
  for (int i = 0; const int id : {0, 12, 16}) {
    // Heights 0, 1 and 2 steps in order of id; all three wait one width left of the screen's edge.
    tracks.push_back({id, step * static_cast<float>(i++)});
    EXPECT_EQ(popup(id)->getPosition(), (engine::Vec2{-width, tracks.back().y}));
  }
  // Four seconds, enough for the last popup, which is gone at frame 24 + 210 = 234.
  for (int frame = 1; frame <= 240; ++frame) {
    frames(1);
    for (Track& t : tracks) {
      const engine::Node* node = popup(t.id);
      if (!node) {
        // Keeps the first frame without the popup; later frames must not overwrite it.
        t.gone = t.gone ? t.gone : frame;
        continue;
      }
      EXPECT_EQ(node->getPositionY(), t.y) << "frame " << frame;
      const float x = node->getPositionX();
      if (!t.moved && x > -width) t.moved = frame;
      if (!t.arrived && x == 0) t.arrived = frame;
      if (t.arrived && !t.leaving && x < 0) t.leaving = frame;
    }
  }
  // Delays of 0, 0.2 and 0.4 s (12 frames apart); 0.5 s in, 2.5 s shown, 0.5 s out.
  for (int i = 0; const Track& t : tracks) {
    SCOPED_TRACE(t.id);
    // For the third popup start is 24: it first moves at 25, arrives at 54 after 30 frames, rests
    // for 150, is first seen leaving at 205 and is gone at 234.
    const int start = 12 * i++;
    EXPECT_EQ(t.moved, start + 1);
    EXPECT_EQ(t.arrived, start + 30);
    EXPECT_EQ(t.leaving, start + 181);
    EXPECT_EQ(t.gone, start + 210);
  }
  EXPECT_EQ(awardSounds(), 1u);
}

// A screen's band shows its popups in one place, one after another: each slides in as the one
// before starts back out, also across two checks in quick succession (two purchases).
TEST_F(TrophyAwardTest, InAScreensBandPopupsComeOneAfterAnotherInOnePlace) {
  pawsprint::TrophyGetBand& band =
      pawsprint::TrophyGetBand::in(*screen, kAwardZ, {{300, 500}, 0.5f});
  // The second call names another place and scale, yet must return the same band with its first
  // ones kept, as the next lines check.
  EXPECT_EQ(&pawsprint::TrophyGetBand::in(*screen, kAwardZ, {{0, 0}, 1}), &band) << "made once";
  EXPECT_EQ(band.getPosition(), (engine::Vec2{300, 500}));
  EXPECT_FLOAT_EQ(band.getScaleX(), 0.5f);
  EXPECT_TRUE(band.isClippingEnabled());

  data().mTotalPlay = 1;
  data().mTotalJump = 100;
  ASSERT_EQ(common().addLayoutTrophyGet(band, kAwardZ), 2);  // Play01, Jump01
  frames(60);
  data().mTotalSliding = 100;
  ASSERT_EQ(common().addLayoutTrophyGet(band, kAwardZ), 1);  // Slide01, a second later
  const float width = band.getChildByName("layoutTrophyGet0")->getContentSize().width;

  EXPECT_EQ(band.getChildByName("layoutTrophyGet0")->getPosition(), (engine::Vec2{0, 0}));

  // The frames, counted from the first check, in which the later two first leave their place.
  struct Track {
    const char* name;
    int start;
    int moved = 0;
  };
  // A turn lasts 180 frames, 30 sliding in and 150 at rest. The second popup therefore first moves
  // at 181 and the third at 361, though its check ran at frame 60 and it would move at 61 if it
  // did not queue.
  Track tracks[] = {{"layoutTrophyGet12", 181}, {"layoutTrophyGet16", 361}};
  // Stops at 380 because both popups must still exist in every frame, and the second is gone at
  // 180 + 210 = 390.
  for (int frame = 61; frame <= 380; ++frame) {
    frames(1);
    for (Track& t : tracks) {
      const engine::Node* node = band.getChildByName(t.name);
      ASSERT_NE(node, nullptr) << t.name << " at frame " << frame;
      EXPECT_EQ(node->getPositionY(), 0) << t.name << " in the band's one place";
      if (!t.moved && node->getPositionX() > -width) t.moved = frame;
    }
  }
  EXPECT_EQ(tracks[0].moved, tracks[0].start);
  EXPECT_EQ(tracks[1].moved, tracks[1].start) << "the second check waits for its turn";
}

TEST_F(TrophyAwardTest, FishPaidInACheckCountTowardTheFishTrophiesOfTheSameCheck) {
  earn(0, 0);
  // Trophy 1 has to be paid before the fish trophies are judged: its payment lifts the total from
  // 2450 far enough for trophy 8.
  data().mTotalPlay = 30;
  data().mTotalCatfood = 2450;

  EXPECT_EQ(check(), 2);

  EXPECT_EQ(popupIds(), (std::vector<int>{1, 8}));
  EXPECT_EQ(data().mTotalCatfood, 2450 + 500 + 100);
  EXPECT_TRUE(reloaded().mTrophyFlag[8]);
}

// One pass of the shop test: whether trophy 0 is already held, the ids the check must award, in
// order, and the fish they pay together.
struct ShopCompletionCase {
  const char* name;
  bool othersEarned;
  std::vector<int> awarded;
  int fish;
};

TEST_F(TrophyAwardTest,
       CompletingTheLastShopGroupEarnsItShopAllItemAndTrophyAllWhenNothingElseIsMissing) {
  const ShopCompletionCase cases[] = {
      {"everything else earned", true, {43, 44, 46}, 1000 + 2000 + 9000},
      {"another trophy missing", false, {43, 44}, 1000 + 2000},
  };
  for (const ShopCompletionCase& c : cases) {
    SCOPED_TRACE(c.name);
    data().mTrophyFlag = {};
    // Starting from 1 leaves trophy 0 missing, which must hold back 46. With 45 flagged as well,
    // only 43, 44 and 46 are open in the first case.
    earn(c.othersEarned ? 0 : 1, 42);
    earn(45, 45);
    for (int id = 0; id < 8; ++id) data().setBuyChara(true, id);
    for (int id = 0; id < 5; ++id) data().setBuyRide(true, id);
    for (int id = 0; id < 6; ++id) data().setBuyBgm(true, id);
    for (int id = 0; id < 3; ++id) data().setBuySound(true, id);  // the last purchase
    data().mTotalPlay = 0;  // keeps Play01 unearned in the second case
    // Read in each pass, since the first one's 12000 fish are still in the record during the
    // second.
    const int held = data().mCurrentCatfood;

    const int awarded = check();

    EXPECT_EQ(awarded, static_cast<int>(c.awarded.size()));
    EXPECT_EQ(popupIds(), c.awarded);
    EXPECT_EQ(data().mCurrentCatfood, held + c.fish);
    screen->removeAllChildren();
  }
}

TEST_F(TrophyAwardTest, ASecretEasyBestOfExactly1000EarnsMeterEasy01) {
  // One short on the ordinary best, so only the secret best can earn the trophy, and 1000 itself
  // must be enough.
  data().mMaxMeter[0] = 999;
  data().mMaxMeterSecret[0] = 1000;
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(popupIds(), std::vector<int>{28});
}

TEST_F(TrophyAwardTest, FindSecretIsEarnedOnceWhateverTheSwitchDoesLater) {
  common().mSecretMode = true;
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(popupIds(), std::vector<int>{45});
  const int held = data().mCurrentCatfood;

  common().mSecretMode = false;
  EXPECT_EQ(check(), 0);
  common().mSecretMode = true;
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(data().mCurrentCatfood, held);
  // Still the popup of the first check: no frame has run since, and the later checks added none.
  EXPECT_EQ(popupIds(), std::vector<int>{45});
}

TEST_F(TrophyAwardTest, OnceEveryTrophyIsEarnedAChecksAwardsNothing) {
  // These values would earn trophies if any were open; with ids 0 to 46 all flagged they must pay
  // nothing.
  data().mTotalPlay = 1;
  data().mTotalCatfood = pawsprint::kCounterMax;
  common().mSecretMode = true;
  earn(0, 46);
  const int held = data().mCurrentCatfood;
  EXPECT_EQ(check(), 0);
  EXPECT_EQ(data().mCurrentCatfood, held);
  EXPECT_EQ(data().getTrophyPoint(), pawsprint::player_data::kTrophyCount);
}

TEST_F(TrophyAwardTest, PaymentsStopAtTheCounterCap) {
  data().mTotalPlay = 1;
  // Play01's 100 fish overshoot both counters, which have room for 50 and 20, so each must end
  // exactly at the cap.
  data().mCurrentCatfood = pawsprint::kCounterMax - 50;
  data().mTotalCatfood = pawsprint::kCounterMax - 20;

  // Play01 and, by the capped total, the four fish trophies.
  EXPECT_EQ(check(), 5);

  EXPECT_EQ(popupIds(), (std::vector<int>{0, 8, 9, 10, 11}));
  const pawsprint::PlayerData saved = reloaded();
  EXPECT_EQ(saved.mCurrentCatfood, pawsprint::kCounterMax);
  EXPECT_EQ(saved.mTotalCatfood, pawsprint::kCounterMax);
}

TEST_F(TrophyAwardTest, ACheckSavesOnceHoweverManyItAwards) {
  data().mTotalPlay = 300;
  data().mTotalScore = 100000;
  const std::size_t flushes = store.flushCount();

  EXPECT_EQ(check(), 4 + 4 + 1);  // the play and meter groups, then Fish01 from their fish
  EXPECT_EQ(store.flushCount(), flushes + 1);
  // Copied before reloaded() runs, so the saved flags are compared with those the check itself
  // left.
  const auto earned = data().mTrophyFlag;
  EXPECT_EQ(reloaded().mTrophyFlag, earned);
}

}  // namespace
