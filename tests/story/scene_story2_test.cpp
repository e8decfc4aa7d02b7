// The comic pages: construction, every chapter read to its end through the page button, the
// turns' sounds and lengths, the pages alive at any time and the pictures they hold.
#include <set>
#include <string>
#include <vector>

#include "engine/render/picture_cache.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget_search.h"
#include "story/panel_scene.h"
#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

using pawsprint::SCENEStory2;
using pawsprint::Screen;
using testing_support::kFrame;

// Drives the comic screen by tapping its page button and watching what the taps leave behind:
// child nodes by tag, recorded sounds, cached pictures and screens opened. Page n of a chapter
// carries tag n + 2, waits below the screen, glides to its shown place and leaves upwards. The
// button is disabled during a turn and any scene that follows, so tests wait for it before the
// next tap counts. The last tap of a chapter leads back to the story menu.
constexpr const char* kBook = "data/sound/SeBook.wav";
constexpr const char* kPeya = "data/sound/SePeya.wav";
constexpr const char* kPeyaFalse = "data/sound/SePeyaFalse.wav";
constexpr const char* kEnemyRun = "data/sound/SeEnemyRun.wav";
constexpr const char* kTrumpet = "data/sound/SeTrumpet.wav";
constexpr const char* kKettei = "data/sound/SeKettei.wav";
constexpr const char* kJump8bit = "data/sound/Game/SeJump02.wav";
constexpr const char* kSliding = "data/sound/Game/SeSliding01.wav";
constexpr const char* kShieldSound = "data/sound/Game/SeDeffense01.wav";
constexpr const char* kEnemyBeaten = "data/sound/Game/SeEnemy01.wav";
// The three resting heights lie one page height of 1152 apart: 192 - 1152 = -960 and 192 + 1152 =
// 1344.
constexpr float kBelow = -960;
constexpr float kShown = 192;
constexpr float kAbove = 1344;

using ComicPages = StoryTest;

/// Every full-screen page picture of the four chapters.
std::vector<std::string> allPagePictures() {
  std::vector<std::string> pictures;
  for (int chapter = 1; chapter <= 4; ++chapter) {
    // Chapters differ in length, so the loop goes up to 8 for each and drops the pairs that give
    // an empty path.
    for (int page = 1; page <= 8; ++page) {
      const std::string path =
          pawsprint::story::pagePicture(pawsprint::story::pageEntry(chapter, page));
      if (!path.empty()) {
        pictures.push_back(path);
      }
    }
  }
  return pictures;
}

int pagePicturesHeld() {
  // Built once on the first call, since the count is taken on every watched frame.
  static const std::vector<std::string> pictures = allPagePictures();
  int held = 0;
  for (const std::string& path : pictures) {
    held += engine::PictureCache::instance().find(path) != nullptr ? 1 : 0;
  }
  return held;
}

TEST_F(ComicPages, StartsWithTheFirstPageShownTheSecondBelowAndTheHintFading) {
  SCENEStory2& pages = openChapter(2);
  EXPECT_EQ(pages.getName(), "SCENEStory2");
  struct Child {
    int tag;
    int z;
    engine::Vec2 position;
  };
  // Tag, draw order and position of the children expected at the start. Pages 1 and 2 are tags 3
  // and 4, the second parked one page height below the first.
  const Child children[] = {{3, 3, {0, kShown}}, {4, 4, {0, kBelow}},    {11, 11, {2048, 192}},
                            {12, 12, {0, 192}},  {15, 15, {1024, 1440}}, {16, 16, {1024, 96}}};
  for (const Child& child : children) {
    const engine::Node* node = pages.getChildByTag(child.tag);
    ASSERT_NE(node, nullptr) << "tag " << child.tag;
    EXPECT_EQ(node->getLocalZOrder(), child.z) << "tag " << child.tag;
    EXPECT_EQ(node->getPosition(), child.position) << "tag " << child.tag;
  }
  const engine::Rect button = pages.mPageButton->getWorldBoundingBox();
  EXPECT_EQ(button.origin, (engine::Vec2{0, 192})) << "the page button covers the page";
  EXPECT_EQ(button.size, (engine::Size{2048, 1152}));
  // Page 3 is not made yet: only the next page waits ahead of the one shown.
  EXPECT_EQ(pages.getChildByTag(5), nullptr);
  EXPECT_EQ(pages.getChildByTag(14), nullptr) << "the opening curtain has gone";
  EXPECT_EQ(pages.mTapHint->getAnchorPoint(), (engine::Vec2{1, 0}));
  EXPECT_TRUE(audio.isPreloaded(kBook));

  // Opening the chapter has already used the curtain's time, so this stops just short of 2 s, with
  // the hint still at full opacity. It then fades over about 2.5 s, passing 128 halfway.
  advance(2.0 - kCurtainSeconds - kFrame);
  EXPECT_EQ(pages.mTapHint->getOpacity(), 255);
  advance(1.25);
  EXPECT_NEAR(pages.mTapHint->getOpacity(), 128, 8);
  advance(1.25);
  EXPECT_EQ(pages.mTapHint->getOpacity(), 0);
}

TEST_F(ComicPages, EachChapterOpensWithItsOwnSoundAndFirstPage) {
  struct Case {
    int chapter;
    const char* openingSound;  // nullptr: none
    const char* firstPicture;  // of page 1
  };
  const Case cases[] = {
      {1, nullptr, "data/pic/picUIStory/story01_01.png"},
      {2, kEnemyRun, "data/pic/picUIStory/story02_01.png"},
      {3, kEnemyBeaten, "data/pic/picUIStory/story02_07.png"},  // the picture that ends chapter 2
      {4, nullptr, "data/pic/picUIStory/story04_01.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    // Cleared before the chapter opens, because the opening sound is played while it opens.
    audio.clearCalls();
    openChapter(c.chapter);
    int effects = 0;
    for (const engine::AudioCall& call : audio.calls()) {
      // Other recorded operations, such as preloading, are left out. One effect in total together
      // with one of the named sound means that no other effect was played.
      effects += call.operation == engine::AudioOperation::PlayEffect ? 1 : 0;
    }
    EXPECT_EQ(effects, c.openingSound ? 1 : 0);
    if (c.openingSound) {
      EXPECT_EQ(effectsPlayed(c.openingSound), 1);
    }
    EXPECT_NE(engine::PictureCache::instance().find(c.firstPicture), nullptr);
  }
}

// Every chapter read to its end: the sounds at each tap, how long the page button stays
// disabled, and at every frame the pages that exist and the page pictures held.
TEST_F(ComicPages, EveryChapterReadToItsEnd) {
  struct Tap {
    std::vector<const char*> sounds;
    double seconds;  // until the page button works again
  };
  struct Case {
    int chapter;
    std::vector<Tap> taps;  // one more tap leaves
  };
  // A plain turn gives the button back after 0.5 s. The longer times belong to turns that start a
  // timed scene: chapter 1's fifth tap starts 1A and takes 6.8 s, chapter 2's fourth starts 2C and
  // takes 8.4 s.
  const Case cases[] = {
      {1,
       {{{kBook}, 0.5},
        {{kBook}, 0.5},
        {{kBook}, 0.5},
        {{kPeya}, 0.5},
        {{kBook}, 6.8},
        {{kEnemyRun}, 0.5}}},
      {2,
       {{{kJump8bit}, 0.5},
        {{kBook}, 1.2},
        {{kJump8bit}, 2.3},
        {{kBook}, 8.4},
        {{kBook, kShieldSound}, 2.1},
        {{kEnemyBeaten}, 0.5}}},
      {3, {{{kTrumpet}, 0.5}, {{kBook}, 2.8}, {{kBook}, 7.6}, {{kBook}, 4.8}}},
      {4,
       {{{kTrumpet}, 0.5},
        {{kSliding}, 5.5},
        {{kBook}, 0.5},
        {{kBook}, 0.5},
        {{kPeyaFalse}, 3.1},
        {{kBook}, 6.8},
        {{kEnemyRun}, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chapter " + std::to_string(c.chapter));
    screensOpened.clear();
    SCENEStory2& pages = openChapter(c.chapter);
    std::set<int> gone;  // page tags once removed; a page that comes back was made twice
    // Pages 1 and 2 exist as soon as the chapter is open.
    std::set<int> present = {3, 4};
    int mostPictures = pagePicturesHeld();
    // Run after each frame of a turn. It follows tags 3 to 10, which are pages 1 to 8, and keeps
    // its findings in the sets and the peak count outside it.
    const auto watchPages = [&] {
      int below = 0;
      for (int tag = 3; tag <= 10; ++tag) {
        const engine::Node* page = pages.getChildByTag(tag);
        if (page && gone.contains(tag)) {
          ADD_FAILURE() << "page tag " << tag << " was created twice";
        }
        // The erase succeeds only for a tag seen before, so a page not yet made is not taken for
        // one that has gone. Chapter 1's first page stays in the tree throughout and so may return
        // without counting as made twice.
        if (!page && present.erase(tag) > 0) {
          gone.insert(tag);
        }
        if (page) {
          present.insert(tag);
          // The exact comparison counts only a page at rest below; one that has begun to rise no
          // longer matches.
          below += page->getPositionY() == kBelow ? 1 : 0;
        }
      }
      EXPECT_LE(below, 1) << "more than one page waits below";
      mostPictures = std::max(mostPictures, pagePicturesHeld());
    };

    for (std::size_t i = 0; i < c.taps.size(); ++i) {
      SCOPED_TRACE("tap " + std::to_string(i + 1));
      audio.clearCalls();
      tapPage();
      for (const char* sound : c.taps[i].sounds) {
        EXPECT_EQ(effectsPlayed(sound), 1) << sound;
      }
      // Checked before any waiting, since a scene adds sounds of its own later: chapter 2's second
      // tap plays kBook at once and the jump sound only after about 0.4 s. The total covers
      // recorded calls of every kind.
      EXPECT_EQ(audio.calls().size(), c.taps[i].sounds.size());
      int waited = 0;
      // The limit of 1200 frames keeps a button that never comes back from hanging the test; the
      // length check below then fails instead.
      while (!pages.mPageButton->isEnabled() && waited < 20 * 60) {
        frames(1);
        ++waited;
        watchPages();
      }
      // Waiting goes in whole frames, so the measured length may be off by about one.
      EXPECT_NEAR(waited * kFrame, c.taps[i].seconds, 1.5 * kFrame);
      EXPECT_EQ(pages.mPageCounter, static_cast<int>(i + 1));
    }
    // The peak over the whole chapter, including the moments in a turn when two pages are on the
    // move and a third may exist.
    EXPECT_LE(mostPictures, 4);

    audio.clearCalls();
    tapPage();
    EXPECT_EQ(effectsPlayed(kKettei), 1);
    EXPECT_FALSE(audio.isPreloaded(kBook)) << "the story sounds are unloaded";
    EXPECT_FALSE(pages.mPageButton->isEnabled());
    tapPage();  // the screen is being left
    // Leaving takes about 0.6 s. The menu must not be open just before that and must be open two
    // frames later, and once only, although the button was tapped twice.
    advance(0.6 - 2 * kFrame);
    EXPECT_EQ(screensOpened[Screen::Story], 0);
    frames(2);
    EXPECT_EQ(screensOpened[Screen::Story], 1);
  }
}

TEST_F(ComicPages, TapsDuringATurnOrASceneDoNothing) {
  SCENEStory2& pages = openChapter(1);
  tapPage();
  // Halfway through the 0.5 s turn, so the next tap falls on a disabled button and the counter
  // stays at 1.
  advance(0.25);
  tapPage();
  EXPECT_EQ(pages.mPageCounter, 1);
  advance(0.25);
  EXPECT_EQ(pages.getChildByTag(4)->getPosition(), (engine::Vec2{0, kShown}));
  tapPage();  // enabled again: this one turns
  EXPECT_EQ(pages.mPageCounter, 2);
  waitForPageButton();
  turnPage();
  turnPage();
  tapPage();  // page 6 with scene 1A
  // The button comes back after 6.8 s. A tap at 6.7 s leaves the counter at 5, and the one 0.1 s
  // later raises it to 6.
  advance(6.7);
  tapPage();
  EXPECT_EQ(pages.mPageCounter, 5);
  advance(0.1);
  tapPage();
  EXPECT_EQ(pages.mPageCounter, 6);
}

TEST_F(ComicPages, ChapterOneNeedsSevenTapsAndItsFirstPageReturnsWithTheCats) {
  SCENEStory2& pages = openChapter(1);
  // Both pointers are used after every turn below, which relies on page 1 staying in the tree
  // instead of being removed like the other pages.
  const engine::Node* first = pages.getChildByTag(3);
  const engine::Widget* cats = engine::findWidgetByName(*first, "koma01_chara");
  ASSERT_NE(cats, nullptr);
  EXPECT_FALSE(cats->isVisible());
  for (int tap = 1; tap <= 5; ++tap) {
    turnPage();
    EXPECT_EQ(pages.getChildByTag(3), first) << "kept above the screen, tap " << tap;
    EXPECT_FALSE(cats->isVisible());
  }
  EXPECT_EQ(first->getPosition(), (engine::Vec2{0, kAbove}));
  // The sixth tap is still a turn. It shows the cats and moves page 1 from 1344 to -960 at once,
  // so that it rises like any next page; the seventh tap leaves.
  tapPage();
  EXPECT_TRUE(cats->isVisible());
  EXPECT_EQ(first->getPositionY(), kBelow) << "it comes back from below";
  waitForPageButton();
  EXPECT_EQ(pages.getChildByTag(3), first) << "the same page, not a new one";
  EXPECT_EQ(first->getPosition(), (engine::Vec2{0, kShown}));
  EXPECT_EQ(pages.getChildByTag(8), nullptr) << "page 6 has left";
  tapPage();
  advance(0.6);
  EXPECT_EQ(screensOpened[Screen::Story], 1);
}

TEST_F(ComicPages, ChapterFoursSecondTurnGlidesForThreeSecondsAndWaitsForItsScene) {
  SCENEStory2& pages = openChapter(4);
  turnPage();
  tapPage();
  // Tags 5 and 4 are pages 3 and 2: one comes in while the other goes out.
  engine::Node* third = pages.getChildByTag(5);
  engine::Node* second = pages.getChildByTag(4);
  advance(1.5);
  // Halfway through the 3 s, page 3 is midway between -960 and 192, at -384, and page 2 midway
  // between 192 and 1344, at 768.
  EXPECT_NEAR(third->getPositionY(), (kBelow + kShown) / 2, 2) << "a linear glide";
  EXPECT_NEAR(second->getPositionY(), (kShown + kAbove) / 2, 2);
  advance(1.5);
  EXPECT_EQ(third->getPositionY(), kShown);
  // The page has arrived, but the button waits for the scene too, until 5.5 s after the tap. Taps
  // at 3 and 5.4 s therefore leave the counter at 2.
  tapPage();  // 3 s after the tap: the scene still runs
  advance(2.4 - kFrame);
  tapPage();  // 5.4 s after the tap
  EXPECT_EQ(pages.mPageCounter, 2);
  EXPECT_FALSE(pages.mPageButton->isEnabled());
  advance(0.1);
  EXPECT_TRUE(pages.mPageButton->isEnabled());
  tapPage();
  EXPECT_EQ(pages.mPageCounter, 3);
}

TEST_F(ComicPages, AddStoryPageOutsideTheTableAddsNothing) {
  SCENEStory2& pages = openChapter(3);
  const std::size_t children = pages.getChildrenCount();
  struct Case {
    int chapter;
    int page;
  };
  // Chapter 3 ends at page 5, and chapter 1 has no page 7 because its first page returns instead.
  // The other pairs have a chapter or page number that does not exist. The chapter passed in
  // counts here, not the one that is open.
  for (const Case& c : {Case{3, 6}, Case{3, 9}, Case{1, 7}, Case{5, 1}, Case{0, 2}, Case{2, 0}}) {
    pages.addStoryPage(c.chapter, c.page);
    EXPECT_EQ(pages.getChildrenCount(), children) << c.chapter << " " << c.page;
  }
  // A valid pair shows that the child count does react to an added page. Page 3 gets tag 5 and
  // waits below.
  pages.addStoryPage(3, 3);
  EXPECT_EQ(pages.getChildrenCount(), children + 1) << "a page of the table is added";
  EXPECT_EQ(pages.getChildByTag(5)->getPosition(), (engine::Vec2{0, kBelow}));
}

TEST_F(ComicPages, AChapterOutsideOneToFourShowsChapterOne) {
  // One value just past each end of the range, and a negative one.
  for (int chapter : {0, 5, -1}) {
    EXPECT_EQ(openChapter(chapter).mChapter, 1) << chapter;
  }
}

TEST_F(ComicPages, APageWithoutItsPanelsStillGivesThePageButtonBack) {
  allowMissingAssets();  // the page is a bare node: every panel lookup misses
  engine::Scene& scene = runScene();
  auto page = engine::Node::create();
  // Taken before the pointer is moved into the scene, which owns the node from then on and keeps
  // the reference valid.
  engine::Node& bare = *page;
  scene.addChild(std::move(page));
  bool finished = false;
  pawsprint::story::startPanelScene(bare, pawsprint::story::kScene2C, [&] { finished = true; });
  // Scene 2C gives the button back after about 8.4 s. The callback must keep that time even with
  // no panel to animate, or the reader would be stuck on the page.
  advance(8.3);
  EXPECT_FALSE(finished);
  advance(0.2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(bare.getPosition(), (engine::Vec2{0, 0})) << "the moves of missing panels are skipped";
  EXPECT_EQ(effectsPlayed("data/sound/SeScore.wav"), 1) << "their sounds still play";
}

}  // namespace
}  // namespace story_testing
