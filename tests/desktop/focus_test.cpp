// Keys and the gamepad on every screen, through the SDL translation, the session and the real
// touch dispatcher: focusing a widget and pressing Return (or the pad's A) has the outcome a
// finger's tap on it has, Escape (or B) has the outcome of the screen's way back, and a widget
// under a touch blocker stays out of reach of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/address_popup.h"
#include "app/game_application.h"
#include "app/game_screens.h"
#include "app/popup.h"
#include "core/common.h"
#include "core/custom_user_default.h"
#include "core/host_activity.h"
#include "desktop/browser_launcher.h"
#include "desktop/host_methods.h"
#include "engine/host/host_bridge.h"
#include "engine/platform/view.h"
#include "engine/scene/director.h"
#include "engine/ui/digit_label.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image_view.h"
#include "engine/ui/pressable.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/wheel_scroll.h"
#include "engine/ui/widget_search.h"
#include "game/scene_game.h"
#include "game/tutorial/scene_tutorial.h"
#include "host/ranking_boards.h"
#include "menu/option/scene_option.h"
#include "menu/scene_main.h"
#include "menu/shop/scene_shop.h"
#include "sdl/sdl_input.h"
#include "sdl/session.h"
#include "story/scene_story.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

namespace {

enum class Path { Finger, Keys, Pad };

std::ostream& operator<<(std::ostream& out, Path path) {
  return out << (path == Path::Finger ? "finger" : path == Path::Keys ? "keys" : "pad");
}

const engine::Node* findNode(const engine::Node& node, std::string_view name) {
  if (node.getName() == name) return &node;
  for (const auto& child : node.getChildren()) {
    if (const engine::Node* found = findNode(*child, name)) return found;
  }
  return nullptr;
}

// What a screen shows, in a few words: the screen, and the run's pause panel or the title's
// trophy list when they are up.
std::string outcome() {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene || scene->getChildren().empty()) return "nothing";
  const engine::Node& screen = *scene->getChildren().front();
  std::string words(screen.getName());
  if (const engine::Widget* pause = engine::searchWidgetByName(screen, "btnPauseEnd");
      pause && engine::shownAndEnabled(*pause)) {
    words += " paused";
  }
  if (findNode(screen, "dlabMeterMax")) words += " trophies";
  return words;
}

struct Case {
  const char* name;
  std::function<std::shared_ptr<engine::Scene>()> makeScene;
  double settle;       // seconds until the screen takes input
  const char* widget;  // pressed by the finger; focused and pressed by the keys
  bool wayBack;        // the keys use Escape / B instead of focusing and pressing
  bool blocked;        // out of reach: the focus never gets there
  std::function<void(engine::Node& screen)> prepare;  // before the press, on every path
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

class ScreenFocus : public testing_support::GameHarness,
                    public ::testing::WithParamInterface<std::tuple<Case, Path>> {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    pawsprint::registerGameScreens();
    quietTitle();
  }

  void key(SDL_Keycode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    session.submit(translator.translate(event, window));
    event.type = SDL_KEYUP;
    session.submit(translator.translate(event, window));
    step(2);
  }

  void pad(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<Uint8>(button);
    session.submit(translator.translate(event, window));
    step(2);
  }

  void step(int count) {
    for (int i = 0; i < count; ++i) session.step();
  }

  // Tab (or the right shoulder) until the focus is on `name`; false when it never comes.
  bool focusOn(std::string_view name, Path path) {
    for (int tries = 0; tries < 80; ++tries) {
      const engine::Widget* focused = session.focus().focused();
      if (focused && focused->getName() == name) return true;
      if (path == Path::Pad) {
        pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
      } else {
        key(SDLK_TAB);
      }
    }
    return false;
  }

  engine::View view{"test", {1280, 720}};
  const sdl::WindowGeometry window{1280, 720, &view};
  sdl::Session session;
  sdl::InputTranslator translator;
};

engine::Node& screenOf() {
  return *engine::Director::instance().getRunningScene()->getChildren().front();
}

TEST_P(ScreenFocus, ReachesWhatAFingerReaches) {
  const auto& [c, path] = GetParam();
  engine::Director::instance().runWithScene(c.makeScene());
  step(static_cast<int>(c.settle * 60));
  if (c.prepare) c.prepare(screenOf());
  step(1);
  const std::string before = outcome();

  if (path == Path::Finger) {
    const engine::Widget* widget = engine::pressable(screenOf(), c.widget);
    ASSERT_NE(widget, nullptr) << c.widget;  // the blocker lies over it, it does not hide it
    const engine::Rect box = widget->getWorldBoundingBox();
    tap({box.midX(), box.midY()});
  } else if (c.wayBack) {
    if (path == Path::Pad) {
      pad(SDL_CONTROLLER_BUTTON_B);
    } else {
      key(SDLK_ESCAPE);
    }
  } else {
    EXPECT_EQ(focusOn(c.widget, path), !c.blocked) << c.widget;
    if (path == Path::Pad) {
      pad(SDL_CONTROLLER_BUTTON_A);
    } else {
      key(SDLK_RETURN);
    }
  }
  step(90);  // a curtain closes and the next screen opens
  EXPECT_EQ(outcome(), c.expected) << "from " << before;
}

std::shared_ptr<engine::Scene> titleScene() {
  pawsprint::Common::getInstance()->mTitleOpening = false;
  return pawsprint::SCENEMain::createScene();
}

void openTrophies(engine::Node& screen) {
  auto& title = dynamic_cast<pawsprint::SCENEMain&>(screen);
  title.btnactTrophy(nullptr, engine::TouchEventType::Ended);
}

std::shared_ptr<engine::Scene> storyScene() {
  pawsprint::CustomUserDefault::getInstance()
      ->mTrophyFlag[pawsprint::SCENEStory::kFirstChapterTrophy] = true;
  return pawsprint::SCENEStory::createScene();
}

void pause(engine::Node& screen) {
  if (auto* run = dynamic_cast<pawsprint::SCENEGame*>(&screen)) run->showPause();
}

const Case kCases[] = {
    {"TitleShop", titleScene, 0.5, "btnShop", false, false, nullptr, "SCENEShop"},
    {"TitleTrophies", titleScene, 0.5, "btnTrophy", false, false, nullptr, "SCENEMain trophies"},
    {"TitleTrophiesBack", titleScene, 0.5, "btnBack", true, false, openTrophies, "SCENEMain"},
    {"TitleBlocked", titleScene, 0.5, "btnShop", false, true,
     [](engine::Node& screen) { pawsprint::addTouchBlocker(screen); }, "SCENEMain"},
    {"ShopBack", pawsprint::SCENEShop::createScene, 0.5, "btnPopView", true, false, nullptr,
     "SCENEMain"},
    {"OptionBack", pawsprint::SCENEOption::createScene, 0.5, "btnBack", true, false, nullptr,
     "SCENEMain"},
    {"StoryBack", pawsprint::SCENEStory::createScene, 0.5, "btnBack", true, false, nullptr,
     "SCENEMain"},
    {"StoryChapter", storyScene, 0.5, "btnStory01", false, false, nullptr, "SCENEStory2"},
    {"RunPause", pawsprint::SCENEGame::createScene, 0.5, "btnPause", true, false, nullptr,
     "SCENEGame paused"},
    {"RunResume", pawsprint::SCENEGame::createScene, 0.5, "btnPauseEnd", true, false, pause,
     "SCENEGame"},
    {"RunPauseToTitle", pawsprint::SCENEGame::createScene, 0.5, "btnPauseBackMain", false, false,
     pause, "SCENEMain"},
    {"TutorialPause", pawsprint::SCENETutorial::createScene, 0.5, "btnPause", true, false, nullptr,
     "SCENETutorial paused"},
};

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenFocus,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Path::Finger, Path::Keys, Path::Pad)),
                         [](const auto& info) {
                           std::ostringstream name;
                           name << std::get<0>(info.param).name << "_" << std::get<1>(info.param);
                           return name.str();
                         });

// A touch blocker over the title leaves the keys nothing to focus or press.
TEST_F(ScreenFocus, NothingUnderATouchBlockerIsInReach) {
  engine::Director::instance().runWithScene(titleScene());
  step(30);
  EXPECT_FALSE(engine::FocusNavigator::targetsInReach(screenOf()).empty());
  pawsprint::addTouchBlocker(screenOf());
  EXPECT_TRUE(engine::FocusNavigator::targetsInReach(screenOf()).empty());
}

// A focused slider takes left and right as a drag of its ball: the option changes as under a
// finger.
TEST_F(ScreenFocus, ArrowsMoveAFocusedSliderLikeAFinger) {
  engine::Director::instance().runWithScene(pawsprint::SCENEOption::createScene());
  step(30);
  auto* slider = engine::findWidgetByName<engine::Slider>(screenOf(), "sliBgm");
  ASSERT_NE(slider, nullptr);
  slider->setPercent(50);
  ASSERT_TRUE(focusOn("sliBgm", Path::Keys));
  key(SDLK_RIGHT);
  key(SDLK_RIGHT);
  EXPECT_EQ(slider->getPercent(), 70);
  key(SDLK_LEFT);
  EXPECT_EQ(slider->getPercent(), 60);
}

// The arrows go to the nearest widget that way, and the frame follows the focus into a popup
// opened over it.
TEST_F(ScreenFocus, ArrowsMoveTowardsTheNeighbourAndTheFocusFollowsAPopup) {
  engine::Director::instance().runWithScene(titleScene());
  step(30);
  key(SDLK_DOWN);  // the first key shows the focus
  const engine::Widget* first = session.focus().focused();
  ASSERT_NE(first, nullptr);
  const engine::Rect from = first->getWorldBoundingBox();
  key(SDLK_RIGHT);
  const engine::Widget* right = session.focus().focused();
  ASSERT_NE(right, nullptr);
  EXPECT_NE(right, first);
  EXPECT_GT(right->getWorldBoundingBox().midX(), from.midX());

  openTrophies(screenOf());
  step(2);
  const engine::Widget* inList = session.focus().focused();
  ASSERT_NE(inList, nullptr);
  EXPECT_EQ(inList->getName(), "btnBack") << "the trophy list's back is all there is to press";
}

}  // namespace

namespace {

engine::ScrollView* firstScrollView(engine::Node& node) {
  if (auto* view = dynamic_cast<engine::ScrollView*>(&node)) return view;
  for (const auto& child : node.getChildren()) {
    if (engine::ScrollView* found = firstScrollView(*child)) return found;
  }
  return nullptr;
}

// The wheel scrolls the list under the pointer, both ways, and nothing where no list is.
TEST_F(ScreenFocus, TheWheelScrollsTheTrophyListUnderThePointer) {
  engine::Director::instance().runWithScene(titleScene());
  step(30);
  openTrophies(screenOf());
  step(1);
  engine::ScrollView* list = firstScrollView(screenOf());
  ASSERT_NE(list, nullptr);
  const engine::Rect box = list->getWorldBoundingBox();
  const float top = list->getInnerContainer()->getPositionY();
  const auto wheel = [&](engine::Vec2 at, float notches) {
    session.submit({{0, sdl::WheelInput{at, notches}}});
    step(1);
    return list->getInnerContainer()->getPositionY();
  };
  const float down = wheel({box.midX(), box.midY()}, -2);
  EXPECT_FLOAT_EQ(down - top, 2 * engine::kWheelNotchDistance / list->getScaleY());
  EXPECT_FLOAT_EQ(wheel({box.midX(), box.midY()}, 1), down - engine::kWheelNotchDistance);
  EXPECT_FLOAT_EQ(wheel({box.midX(), box.midY()}, 5), top) << "never past the first row";
  EXPECT_FLOAT_EQ(wheel({box.maxX() + 40, box.midY()}, -2), top) << "beside the list";
}

// The translator: the wheel at the pointer in design units; the stick one move per push.
TEST_F(ScreenFocus, TheTranslatorGivesTheWheelAtThePointerAndOneMovePerStickPush) {
  engine::View screen("test", {1280, 720});
  const sdl::WindowGeometry geometry{1280, 720, &screen};
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseY = -1;
  event.wheel.mouseX = 640;
  event.wheel.mouseY = 360;
  const auto wheel = translator.translate(event, geometry);
  ASSERT_EQ(wheel.size(), 1u);
  const auto& turn = std::get<sdl::WheelInput>(wheel[0].event);
  EXPECT_NEAR(turn.location.x, 1024, 0.5f);
  EXPECT_NEAR(turn.location.y, 768, 0.5f);
  EXPECT_EQ(turn.notches, -1);

  std::vector<sdl::KeyInput> moves;
  for (const Sint16 value : {0, 9000, 20000, 30000, 20000, 5000, 25000, -25000, -1000}) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = value;
    for (const auto& input : translator.translate(axis, geometry)) {
      moves.push_back(std::get<sdl::KeyInput>(input.event));
    }
  }
  using engine::NavigationKey;
  using sdl::KeyGesture;
  EXPECT_EQ(moves, (std::vector<sdl::KeyInput>{{NavigationKey::Down, KeyGesture::FlickDown},
                                               {NavigationKey::Down, KeyGesture::FlickDown},
                                               {NavigationKey::Up, KeyGesture::FlickUp}}));
}

}  // namespace

namespace {

// The options' homepage button without a browser: the host method finds no opener, and the
// address shows over the options until OK (here by the keys) folds the popup away.
TEST_F(ScreenFocus, WithoutABrowserTheAddressShowsInAPopupUntilOk) {
  std::vector<std::string> started;
  std::vector<std::string> unopened;
  desktop::Browser browser(
      [&](const std::vector<std::string>& arguments) {
        started.push_back(arguments.back());
        return false;  // no xdg-open on this machine
      },
      [&](std::string_view address) {
        unopened.emplace_back(address);
        pawsprint::showUnopenedAddress(address);
      });
  host::RankingBoards boards("");
  engine::HostBridge bridge;
  desktop::registerHostMethods(bridge, pawsprint::host_activity::kClassName, browser, boards,
                               nullptr);
  engine::setHostBridge(&bridge);
  pawsprint::Common::getInstance()->mLanguageJp = false;

  engine::Director::instance().runWithScene(pawsprint::SCENEOption::createScene());
  step(30);
  const engine::Widget* homepage = engine::pressable(screenOf(), "btnHomepage");
  ASSERT_NE(homepage, nullptr);
  const engine::Rect box = homepage->getWorldBoundingBox();
  tap({box.midX(), box.midY()});
  step(20);
  const std::string address = pawsprint::host_activity::webAddresses().homepage;
  EXPECT_EQ(started, std::vector<std::string>{address});
  EXPECT_EQ(unopened, std::vector<std::string>{address});
  engine::Node* popup = screenOf().getChildByTag(pawsprint::kAddressPopupTag);
  ASSERT_NE(popup, nullptr);
  const auto* line = engine::findWidgetByName<engine::DigitLabel>(*popup, "dlabAddress1");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getString(), address);
  // The atlas runs from the space: 'h' is its cell 'h' - ' '.
  const auto cell = line->cellOf('h');
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->origin.x, static_cast<float>(('h' - ' ') * cell->size.width));
  // In the game's language, English here.
  const auto* title = engine::findWidgetByName<engine::ImageView>(*popup, "imgPopupTitle");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(title->getPicture(), nullptr);
  EXPECT_NE(title->getPicture()->path().find("/en/"), std::string::npos);

  // Only the popup's OK is in reach now; the first key shows it, Return presses it.
  const auto targets = engine::FocusNavigator::targetsInReach(screenOf());
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].widget->getName(), "btnPopupOk");
  key(SDLK_DOWN);
  key(SDLK_RETURN);
  step(20);
  EXPECT_EQ(screenOf().getChildByTag(pawsprint::kAddressPopupTag), nullptr);
  engine::setHostBridge(&host);
}

struct LinesCase {
  std::string address;
  std::vector<std::string> lines;
};

// The address in lines of the popup: cut at the line length, the last line ends in "..." when
// it does not all fit, and what the atlas lacks becomes '?'.
TEST(AddressLines, CutsToThePopupsLines) {
  const std::string a38(pawsprint::kAddressLineLength, 'a');
  const std::string b38(pawsprint::kAddressLineLength, 'b');
  const std::string c38(pawsprint::kAddressLineLength, 'c');
  const std::string cut = c38.substr(0, c38.size() - 3) + "...";
  const LinesCase cases[] = {
      {"https://x.example/", {"https://x.example/"}},
      {a38, {a38}},
      {a38 + "b", {a38, "b"}},
      {a38 + b38 + c38, {a38, b38, c38}},
      {a38 + b38 + c38 + "d", {a38, b38, cut}},
      {"https://x.example/\xe3\x81\x82", {"https://x.example/???"}},
  };
  for (const LinesCase& c : cases) {
    EXPECT_EQ(pawsprint::addressLines(c.address), c.lines) << c.address;
  }
}

}  // namespace

namespace {

// What a tap brings up before the keys start: nothing, or the widget of that name tapped.
struct StartCase {
  const char* name;
  std::function<std::shared_ptr<engine::Scene>()> makeScene;
  std::vector<const char*> taps;  // tapped by a finger, in order, before the first key
  const char* expected;           // where the first key puts the focus
};

// The first key focuses the screen's main action (START and its next steps, a popup's OK or
// yes, resume), not the first widget in reading order; Tab goes on from there in reading order,
// and Shift+Tab comes back.
TEST_F(ScreenFocus, TheFirstKeyFocusesTheMainActionAndTabReadsOnFromThere) {
  const StartCase cases[] = {
      {"the title", titleScene, {}, "btnGameStart"},
      {"the equipment", titleScene, {"btnGameStart"}, "btnGameModeOn"},
      {"the difficulty", titleScene, {"btnGameStart", "btnGameModeOn"}, "btnNormal"},
      {"the share popup", titleScene, {"btnTwitter"}, "btnPopupYes"},
      {"the pause", pawsprint::SCENEGame::createScene, {"btnPause"}, "btnPauseEnd"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Director::instance().runWithScene(c.makeScene());
    step(30);
    // The mouse, through the session: it also hides the last case's focus.
    const auto click = [&](engine::Vec2 at) {
      session.submit({{0, sdl::TouchInput{engine::TouchPhase::Began, 0, at}},
                      {0, sdl::TouchInput{engine::TouchPhase::Ended, 0, at}}});
      step(40);
    };
    click({1024, 1520});  // the frame band: nothing to press
    for (const char* name : c.taps) {
      const engine::Widget* widget = engine::pressable(screenOf(), name);
      ASSERT_NE(widget, nullptr) << name;
      const engine::Rect box = widget->getWorldBoundingBox();
      click({box.midX(), box.midY()});
    }
    step(60);  // what the last click opened has settled
    key(SDLK_DOWN);
    const engine::Widget* first = session.focus().focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), c.expected);

    const auto targets = engine::FocusNavigator::targetsInReach(screenOf());
    const auto at = std::find_if(targets.begin(), targets.end(),
                                 [&](const auto& t) { return t.widget == first; });
    ASSERT_NE(at, targets.end());
    key(SDLK_TAB);
    const auto index = static_cast<std::size_t>(at - targets.begin());
    EXPECT_EQ(session.focus().focused(), targets[(index + 1) % targets.size()].widget);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_TAB;
    event.key.keysym.mod = KMOD_LSHIFT;
    session.submit(translator.translate(event, window));
    event.type = SDL_KEYUP;
    session.submit(translator.translate(event, window));
    step(2);
    EXPECT_EQ(session.focus().focused(), first);
  }
}

// After a run that ends by itself, Return shows the focus on RETRY and a second Return starts
// the next run (never the share popup).
TEST_F(ScreenFocus, ReturnTwiceAfterARunRetries) {
  engine::Director::instance().runWithScene(pawsprint::SCENEGame::createScene());
  const auto retryInReach = [] {
    for (const auto& target : engine::FocusNavigator::targetsInReach(screenOf())) {
      if (target.widget->getName() == "btnRetry") return true;
    }
    return false;
  };
  int frames = 0;
  while (!retryInReach() && frames < 60 * 120) {
    step(1);
    ++frames;
  }
  ASSERT_TRUE(retryInReach()) << "the run never came to its result";
  key(SDLK_RETURN);
  const engine::Widget* focused = session.focus().focused();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->getName(), "btnRetry");
  key(SDLK_RETURN);
  step(90);
  EXPECT_EQ(outcome(), "SCENEGame");
  EXPECT_EQ(engine::searchWidgetByName(screenOf(), "btnRetry"), nullptr) << "the result is gone";
}

}  // namespace

namespace {

// The shop by keys: a picked row keeps the focus (Tab goes on from it), the focus never walks
// into rows beyond the screen (the cat list's other page), and a tab picked by Return shows its
// own item in the detail.
TEST_F(ScreenFocus, TheShopByKeysKeepsThePickAndStaysOnScreen) {
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "ja" : "en");
    const std::string language = japanese ? "-ja.png" : "-en.png";
    pawsprint::Common::getInstance()->mLanguageJp = japanese;
    engine::Director::instance().runWithScene(pawsprint::SCENEShop::createScene());
    step(30);
    auto& shop = dynamic_cast<pawsprint::SCENEShop&>(screenOf());
    const engine::Rect shown = engine::Director::instance().getView()->visibleDesignRect();
    const auto onScreen = [&](const engine::Widget& widget) {
      const engine::Rect box = widget.getWorldBoundingBox();
      return shown.containsPoint({box.midX(), box.midY()});
    };

    testing_support::drawOffscreen("shop-white-powers" + language);  // the white cat: none
    ASSERT_TRUE(focusOn("btnAqua", Path::Keys));
    key(SDLK_RETURN);
    EXPECT_EQ(shop.selectedItemIndex, 8);
    const engine::Widget* picked = session.focus().focused();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->getName(), "btnAqua") << "the focus stays on the pick";
    testing_support::drawOffscreen("shop-keys-pick" + language);
    key(SDLK_RETURN);  // a press of the shown pick changes nothing
    EXPECT_EQ(shop.selectedItemIndex, 8);
    // Tab goes on from the pick in reading order (top row first): to the next widget at or below
    // its row, not back to the screen's first.
    const engine::Rect pickedBox = picked->getWorldBoundingBox();
    key(SDLK_TAB);
    const engine::Widget* next = session.focus().focused();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, picked);
    EXPECT_NE(next->getName(), "btnPopView");
    EXPECT_LE(next->getWorldBoundingBox().midY(), pickedBox.midY() + 32) << next->getName();

    std::vector<std::string> walked;
    for (int i = 0; i < 30; ++i) {
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = SDLK_TAB;
      event.key.keysym.mod = KMOD_LSHIFT;
      session.submit(translator.translate(event, window));
      event.type = SDL_KEYUP;
      session.submit(translator.translate(event, window));
      step(2);
      const engine::Widget* focused = session.focus().focused();
      ASSERT_NE(focused, nullptr);
      walked.emplace_back(focused->getName());
      EXPECT_TRUE(onScreen(*focused)) << focused->getName() << " is beyond the screen";
    }
    EXPECT_EQ(std::count(walked.begin(), walked.end(), "btnHachiware"), 0)
        << "the cat list's second page is out of reach";

    ASSERT_TRUE(focusOn("btnRide", Path::Keys));
    key(SDLK_RETURN);
    step(20);
    EXPECT_EQ(shop.selectedItemIndex, 16) << "the rides' first item in the detail";
    testing_support::drawOffscreen("shop-keys-rides" + language);
    ASSERT_TRUE(focusOn("btnSkate", Path::Keys));
    key(SDLK_RETURN);
    EXPECT_EQ(shop.selectedItemIndex, 17);
    ASSERT_NE(session.focus().focused(), nullptr);
    EXPECT_EQ(session.focus().focused()->getName(), "btnSkate");
  }
}

}  // namespace

namespace {

// Escape on the title's mode select asks whether to quit where the host can end the program:
// Escape again (the way back) says no, Return on the focused yes quits. Without such a host (a
// phone, a browser tab) the key does nothing there.
TEST_F(ScreenFocus, EscapeOnTheTitleAsksToQuitWhereTheHostCanQuit) {
  namespace activity = pawsprint::host_activity;
  pawsprint::GameApplication application;  // takes the pause key; never launched here
  pawsprint::Common::getInstance()->mLanguageJp = true;
  const auto quitPopup = [] {
    return dynamic_cast<pawsprint::SCENEMain&>(screenOf())
        .menuBg->getChildByTag(pawsprint::SCENEMain::kTagPopupQuit);
  };
  engine::Director::instance().runWithScene(titleScene());
  step(30);
  key(SDLK_ESCAPE);
  step(20);
  EXPECT_EQ(quitPopup(), nullptr) << "a host that cannot quit";

  int quits = 0;
  host.registerStaticMethod(activity::kClassName, activity::kQuitGame,
                            activity::kNoArgumentSignature,
                            [&](const engine::HostArguments&) { ++quits; });
  key(SDLK_ESCAPE);
  step(20);
  ASSERT_NE(quitPopup(), nullptr);
  key(SDLK_ESCAPE);  // no
  step(30);
  EXPECT_EQ(quitPopup(), nullptr);
  EXPECT_EQ(quits, 0);

  key(SDLK_ESCAPE);
  step(20);
  ASSERT_NE(quitPopup(), nullptr);
  key(SDLK_RETURN);  // shows the focus, on yes
  ASSERT_NE(session.focus().focused(), nullptr);
  EXPECT_EQ(session.focus().focused()->getName(), "btnPopupYes");
  testing_support::drawOffscreen("quit-ja.png");
  key(SDLK_RETURN);
  EXPECT_EQ(quits, 1);

  // The question in English too.
  pawsprint::Common::getInstance()->mLanguageJp = false;
  engine::Director::instance().runWithScene(titleScene());
  step(30);
  key(SDLK_ESCAPE);
  step(20);
  ASSERT_NE(quitPopup(), nullptr);
  key(SDLK_DOWN);
  testing_support::drawOffscreen("quit-en.png");

  // Elsewhere on the title Escape keeps its way back: the equipment panel goes back.
  engine::Director::instance().runWithScene(titleScene());
  step(30);
  const engine::Widget* start = engine::pressable(screenOf(), "btnGameStart");
  ASSERT_NE(start, nullptr);
  const engine::Rect box = start->getWorldBoundingBox();
  tap({box.midX(), box.midY()});
  step(40);
  key(SDLK_ESCAPE);
  step(40);
  EXPECT_EQ(quitPopup(), nullptr);
  EXPECT_NE(engine::pressable(screenOf(), "btnGameStart"), nullptr) << "back on the mode select";
}

}  // namespace
