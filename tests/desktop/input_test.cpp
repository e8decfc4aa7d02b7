// Input through the SDL event translation: the mouse is touch 0 in design units whatever the
// window's size and pixel density, fingers keep their own ids, keys become flicks and taps that the
// real dispatcher delivers over several frames, and the window's focus is the app's lifecycle.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>

#include <set>
#include <vector>

#include "engine/input/text_entry.h"
#include "engine/input/touch_listener.h"
#include "engine/platform/application.h"
#include "engine/scene/director.h"
#include "sdl/replay.h"
#include "sdl/sdl_input.h"
#include "sdl/session.h"
#include "tests/support/headless_app.h"

namespace {

using engine::TouchPhase;
using sdl::HostAction;
using sdl::InputTranslator;
using sdl::ScheduledInput;
using sdl::TouchInput;
using sdl::WindowGeometry;

// Builds a left-button event from the real mouse: `which` is 0 and not SDL_TOUCH_MOUSEID.
// Everything else is zeroed, so a test can change one field afterwards to make a different button
// or a finger's copy.
SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = 0;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The event's own button state stays zero, so a translator can tell a drag from a plain hover only
// by remembering the button events that came before.
SDL_Event mouseMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = 0;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// Only the key code is set, not the scancode. A nonzero `repeat` marks the events SDL sends while
// a key is held down.
SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = code;
  event.key.keysym.mod = modifiers;
  event.key.repeat = repeat;
  return event;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

// Finger positions are fractions of the window, 0 to 1 with y growing downwards, where the mouse
// helpers take whole window coordinates.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// Keeps the touches in their order and drops every other kind of input, so a test that counts
// touches doesn't see host actions, keys or text.
std::vector<sdl::TouchInput> touchesOf(const std::vector<sdl::ScheduledInput>& inputs) {
  std::vector<sdl::TouchInput> touches;
  for (const sdl::ScheduledInput& input : inputs) {
    if (const auto* touch = std::get_if<sdl::TouchInput>(&input.event)) {
      touches.push_back(*touch);
    }
  }
  return touches;
}

// Scaling from window to design units is float arithmetic, hence the small tolerance.
void expectNear(engine::Vec2 actual, engine::Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// ---- The mouse --------------------------------------------------------------------------------

struct DragCase {
  float windowWidth, windowHeight;  // SDL window coordinates
  float pixelWidth, pixelHeight;    // the drawable, larger on a high-density screen
  SDL_Point from, via, to;          // window coordinates
  // Design y grows upwards, so the window's top left has the largest y. At 1280x720 the scale is
  // 1280 / 2048 = 0.625, the visible height is 720 / 0.625 = 1152, and (1536 - 1152) / 2 = 192
  // units are cut at each end: window y 0 becomes 1536 - 192 = 1344.
  engine::Vec2 fromDesign, viaDesign, toDesign;
};

// GoogleTest prints a failing case with this instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const DragCase& c) {
  return out << c.windowWidth << "x" << c.windowHeight << " at " << c.pixelWidth << "x"
             << c.pixelHeight;
}

class MouseDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(MouseDrag, IsTouchZeroInDesignUnits) {
  const DragCase& c = GetParam();
  // The view gets the drawable's pixels and the geometry below the window's coordinates. They
  // differ on a dense screen, and mouse events come in the latter.
  engine::View view("test", {c.pixelWidth, c.pixelHeight});
  // NoBorder fills the window with the larger of the two scales and cuts off the rest. For
  // 1000x1000 that is 1000 / 1536, which leaves 1536 of the 2048 units across, so x starts at 256.
  view.setDesignResolution(engine::kDesignSize, engine::ResolutionPolicy::NoBorder);
  const sdl::WindowGeometry window{c.windowWidth, c.windowHeight, &view};
  sdl::InputTranslator translator;

  std::vector<sdl::TouchInput> touches;
  for (const SDL_Event& event :
       {mouseButton(SDL_MOUSEBUTTONDOWN, c.from.x, c.from.y), mouseMotion(c.via.x, c.via.y),
        mouseButton(SDL_MOUSEBUTTONUP, c.to.x, c.to.y),
        mouseMotion(c.from.x, c.from.y)}) {  // released: no touch
    // One translator takes all the events in order, since the moves have a meaning only in
    // relation to the press and the release.
    for (const sdl::TouchInput& touch : touchesOf(translator.translate(event, window))) {
      touches.push_back(touch);
    }
  }
  // Four events but three touches: the last motion comes after the release.
  ASSERT_EQ(touches.size(), 3u);
  EXPECT_EQ(touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
  EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
  for (const sdl::TouchInput& touch : touches) {
    EXPECT_EQ(touch.id, 0);
  }
  expectNear(touches[0].location, c.fromDesign);
  expectNear(touches[1].location, c.viaDesign);
  expectNear(touches[2].location, c.toDesign);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(WindowSizes, MouseDrag, ::testing::Values(
    // window      drawable     from      via         to            design: from, via, to
    // 16:9: full width, the design area's top and bottom 192 units cut off.
    DragCase{1280, 720, 1280, 720, {0, 0}, {640, 360}, {1280, 720}, {0, 1344}, {1024, 768}, {2048, 192}},
    // 4:3: an exact fit, 2 design units per pixel.
    DragCase{1024, 768, 1024, 768, {0, 0}, {512, 384}, {100, 700}, {0, 1536}, {1024, 768}, {200, 136}},
    // The same 16:9 window on a screen of twice the density: the same design points.
    DragCase{1280, 720, 2560, 1440, {0, 0}, {640, 360}, {1280, 720}, {0, 1344}, {1024, 768}, {2048, 192}},
    // Taller than 4:3: full height, the sides cut off.
    DragCase{1000, 1000, 1000, 1000, {0, 500}, {500, 500}, {1000, 1000}, {256, 768}, {1024, 768}, {1792, 0}}));
// clang-format on

TEST(MouseInput, IgnoresOtherButtonsAndTheMouseCopiesOfFingers) {
  engine::View view("test", {1024, 768});
  const sdl::WindowGeometry window{1024, 768, &view};
  sdl::InputTranslator translator;
  SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  right.button.button = SDL_BUTTON_RIGHT;
  SDL_Event copied = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  // SDL also reports fingers as mouse events under this id. Taken as a mouse, one finger would
  // make two touches.
  copied.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(translator.translate(right, window).empty());
  EXPECT_TRUE(translator.translate(copied, window).empty());
}

// ---- Fingers ----------------------------------------------------------------------------------

TEST(FingerInput, EachFingerKeepsItsOwnSmallId) {
  // No design resolution is set here, yet the points expected below are in the 2048x1536 design
  // units, two to a pixel.
  engine::View view("test", {1024, 768});
  const sdl::WindowGeometry window{1024, 768, &view};
  sdl::InputTranslator translator;
  // The SDL ids are large and in no order, so a small id can't come from passing them through.
  const auto first =
      touchesOf(translator.translate(finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f), window));
  const auto second =
      touchesOf(translator.translate(finger(SDL_FINGERDOWN, 9002, 0.25f, 0.25f), window));
  const auto firstUp =
      touchesOf(translator.translate(finger(SDL_FINGERUP, 7001, 0.5f, 0.5f), window));
  const auto third =
      touchesOf(translator.translate(finger(SDL_FINGERDOWN, 5003, 1.0f, 1.0f), window));
  // This finger went down second and keeps id 2, even though id 1 has been freed and taken again
  // in the meantime.
  const auto secondMove =
      touchesOf(translator.translate(finger(SDL_FINGERMOTION, 9002, 0.0f, 0.0f), window));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_EQ(firstUp.size(), 1u);
  ASSERT_EQ(third.size(), 1u);
  ASSERT_EQ(secondMove.size(), 1u);
  EXPECT_EQ(first[0].id, 1);  // 0 is the mouse
  EXPECT_EQ(second[0].id, 2);
  EXPECT_EQ(firstUp[0], (sdl::TouchInput{TouchPhase::Ended, 1, {1024, 768}}));
  EXPECT_EQ(third[0].id, 1);  // a free id is used again
  // The window's bottom right corner: full width, and y 0 because design y points up.
  expectNear(third[0].location, {2048, 0});
  EXPECT_EQ(secondMove[0], (sdl::TouchInput{TouchPhase::Moved, 2, {0, 1536}}));
}

// ---- Keys, through the session and the real dispatcher
// --------------------------------------------

struct DeliveredTouch {
  TouchPhase phase;
  engine::Vec2 location;
  // The session's frame count at the moment the listener was called, not when the input was
  // submitted.
  std::uint64_t frame;
};

// The session and the translator live as long as one test, so a finger or key sent earlier in a
// test still counts in later calls.
class KeyGesture : public testing_support::HeadlessApp {
 protected:
  // Sends the key press and release through the translator and the session, runs enough frames
  // and returns what a touch listener on the scene heard, with the frame it heard it in.
  std::vector<DeliveredTouch> press(SDL_Keycode code, Uint16 modifiers = KMOD_NONE) {
    engine::Scene& scene = runScene();
    std::vector<DeliveredTouch> heard;
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](const engine::Touch& touch) {
      heard.push_back({TouchPhase::Began, touch.location, session.frame()});
      // The listener answers true and goes on to hear the moves and the end of the same touch.
      return true;
    };
    listener->onTouchMoved = [&](const engine::Touch& touch) {
      heard.push_back({TouchPhase::Moved, touch.location, session.frame()});
    };
    listener->onTouchEnded = [&](const engine::Touch& touch) {
      heard.push_back({TouchPhase::Ended, touch.location, session.frame()});
    };
    scene.addTouchListener(listener);

    engine::View view("test", {1280, 720});
    const sdl::WindowGeometry window{1280, 720, &view};
    session.submit(translator.translate(key(SDL_KEYDOWN, code, modifiers), window));
    // It must add nothing: a second gesture would break the exact count of touches in the tap
    // test.
    session.submit(translator.translate(key(SDL_KEYDOWN, code, modifiers, 1), window));  // repeat
    session.step();
    session.submit(translator.translate(key(SDL_KEYUP, code, modifiers), window));
    // A gesture is spread over frames, so the session has to run on after the release for its end
    // to arrive.
    for (int frame = 0; frame < 10; ++frame) {
      session.step();
    }
    // The callbacks hold references to this call's local list, so they must be gone before it
    // returns.
    scene.removeTouchListeners();
    return heard;
  }

  sdl::Session session;
  sdl::InputTranslator translator;
};

struct FlickCase {
  // The direction is a unit vector in design units with y up, so the Up key is {0, 1}.
  SDL_Keycode key;
  engine::Vec2 direction;
};

std::ostream& operator<<(std::ostream& out, const FlickCase& c) {
  return out << SDL_GetKeyName(c.key);
}

class KeyFlick : public KeyGesture, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(KeyFlick, PassesTheLargestFlickThresholdOverSeveralFrames) {
  const FlickCase& c = GetParam();
  const auto heard = press(c.key);
  // A beginning, at least one move and an end. The checks of the first and last touch below rely
  // on the list not being empty.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front().phase, TouchPhase::Began);
  EXPECT_EQ(heard.back().phase, TouchPhase::Ended);
  // Visits only the touches between the first and the last. Writing `i + 1 <` avoids subtracting
  // from an unsigned size.
  for (std::size_t i = 1; i + 1 < heard.size(); ++i) {
    EXPECT_EQ(heard[i].phase, TouchPhase::Moved);
  }
  const engine::Vec2 travel = heard.back().location - heard.front().location;
  // The dot product gives the distance in the wanted direction, the cross product the drift to the
  // side. For Left, {-1, 0}, a travel of (-800, 0) would give 800 along and 0 across.
  const float along = travel.x * c.direction.x + travel.y * c.direction.y;
  const float across = travel.x * c.direction.y - travel.y * c.direction.x;
  EXPECT_GT(along, 700.0f);
  // Compared exactly: a flick runs straight along one axis, with no drift at all.
  EXPECT_EQ(across, 0.0f);
  EXPECT_GT(heard.back().frame, heard.front().frame) << "a flick takes more than one frame";
  // It stays on the design area, where the game's listeners are.
  for (const DeliveredTouch& touch : heard) {
    // This is what a 1280x720 window shows of the design area: y from 192 to 1344, the full width.
    EXPECT_TRUE((engine::Rect{0, 192, 2048, 1152}.containsPoint(touch.location)));
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyFlick,
                         ::testing::Values(FlickCase{SDLK_UP, {0, 1}},
                                           FlickCase{SDLK_SPACE, {0, 1}},
                                           FlickCase{SDLK_DOWN, {0, -1}},
                                           FlickCase{SDLK_RIGHT, {1, 0}},
                                           FlickCase{SDLK_LEFT, {-1, 0}}));

TEST_F(KeyGesture, ReturnIsATapOfOneFrameInOnePlace) {
  const auto heard = press(SDLK_RETURN);
  // Exactly two also shows that neither the repeated key press nor the release adds a touch.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].phase, TouchPhase::Began);
  EXPECT_EQ(heard[1].phase, TouchPhase::Ended);
  EXPECT_EQ(heard[1].frame, heard[0].frame + 1);
  EXPECT_EQ(heard[0].location, heard[1].location);
}

// The game follows only its first few touch ids (the tutorial two, a run ten): keyboard gestures
// take the first id after the mouse's that no finger holds.
TEST_F(KeyGesture, GesturesUseTheFirstFingerIdNoFingerHolds) {
  engine::Scene& scene = runScene();
  // A set, because only the distinct ids matter, however many touches begin.
  std::set<int> ids;
  auto listener = engine::TouchListener::create();
  listener->onTouchBegan = [&](const engine::Touch& touch) {
    ids.insert(touch.id);
    return true;
  };
  scene.addTouchListener(listener);
  engine::View view("test", {1024, 768});
  const sdl::WindowGeometry window{1024, 768, &view};
  // Clears the ids first, so each call reports its own gesture only. Press and release are both
  // submitted before the first frame, and six frames let the gesture begin and end.
  const auto idsOf = [&](SDL_Keycode code) {
    ids.clear();
    session.submit(translator.translate(key(SDL_KEYDOWN, code), window));
    session.submit(translator.translate(key(SDL_KEYUP, code), window));
    for (int frame = 0; frame < 6; ++frame) session.step();
    return ids;
  };
  EXPECT_EQ(idsOf(SDLK_UP), std::set<int>{1});
  EXPECT_EQ(idsOf(SDLK_RETURN), std::set<int>{1});
  // This finger is never lifted, so it holds id 1 while the next gesture runs.
  session.submit(translator.translate(finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f), window));
  // Delivers the finger's own beginning now. Its id lands in the set here and is cleared at the
  // start of the next call.
  session.step();
  EXPECT_EQ(idsOf(SDLK_LEFT), std::set<int>{2});
  // The listener refers to the local set, which ends with this test.
  scene.removeTouchListeners();
}

TEST_F(KeyGesture, AltReturnTogglesFullScreenAndTapsNothing) {
  engine::View view("test", {1280, 720});
  const auto inputs =
      translator.translate(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), {1280, 720, &view});
  // The full-screen action is the only input: no touch is scheduled beside it.
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(std::get<sdl::HostAction>(inputs[0].event), sdl::HostAction::ToggleFullscreen);
  // The same key through the session: the listener on the scene hears nothing.
  EXPECT_TRUE(press(SDLK_RETURN, KMOD_LALT).empty());
}

// ---- Window focus -----------------------------------------------------------------------------

class CountingApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { calls.push_back("background"); }
  void applicationWillEnterForeground() override { calls.push_back("foreground"); }
  void applicationPauseKeyPressed() override { calls.push_back("pause key"); }
  // The callbacks append here in the order they arrive, so one comparison checks both their order
  // and their number.
  std::vector<std::string> calls;
};

TEST_F(KeyGesture, EscapeIsThePauseKeyOfTheApplicationAndNoTouch) {
  // Nothing hands this object to the session: that it exists is enough for the calls to reach it.
  CountingApplication application;
  EXPECT_TRUE(press(SDLK_ESCAPE).empty());
  // One call, although the key was pressed, repeated and released.
  EXPECT_EQ(application.calls, std::vector<std::string>{"pause key"});
}

TEST(WindowFocus, LosingAndRegainingItIsBackgroundAndForegroundOnce) {
  engine::View view("test", {1024, 768});
  const sdl::WindowGeometry window{1024, 768, &view};
  sdl::InputTranslator translator;
  sdl::Session session;
  CountingApplication application;
  // Minimising also takes the focus; giving the focus back also restores: one call each.
  for (const SDL_WindowEventID id :
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
        SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    // Each event gets a frame of its own. The first four make one background and one foreground
    // call between them, the last two the second pair.
    session.submit(translator.translate(windowEvent(id), window));
    session.step();
  }
  EXPECT_EQ(application.calls,
            (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST(WindowFocus, LosingItCancelsTheTouchThatIsDown) {
  engine::View view("test", {1024, 768});
  const sdl::WindowGeometry window{1024, 768, &view};
  sdl::InputTranslator translator;
  // Sent only to put a touch down, so what it returns is not looked at.
  translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 512, 384), window);
  const auto inputs = translator.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), window);
  // The order counts: the touch is cancelled first, then the application goes to the background,
  // so it doesn't leave with a touch still down.
  ASSERT_EQ(inputs.size(), 2u);
  // Cancelled where it was: (512, 384) in the window is (1024, 768) in design units.
  EXPECT_EQ(std::get<sdl::TouchInput>(inputs[0].event),
            (sdl::TouchInput{TouchPhase::Cancelled, 0, {1024, 768}}));
  EXPECT_EQ(std::get<sdl::HostAction>(inputs[1].event), sdl::HostAction::EnterBackground);
  // The release after coming back belongs to no touch.
  translator.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), window);
  // The cancel already ended the touch, so a release without a new press gives no input.
  EXPECT_TRUE(translator.translate(mouseButton(SDL_MOUSEBUTTONUP, 512, 384), window).empty());
}

}  // namespace

// While a field takes typed text, Backspace and Return edit it and Space is left to the text (it
// comes again as typed text), so no key presses the focused widget by accident; text arrives as
// it was composed, and none of it is ever recorded. Without a field the keys are as before.
TEST(TextEntryInput, KeysEditTheTextOnlyWhileAFieldTakesIt) {
  engine::View view{"test", {1024, 768}};
  const sdl::WindowGeometry window{1024, 768, &view};
  using Kind = sdl::TextInput::Kind;
  // True for a single input that is the navigation press. No input, several inputs or another kind
  // all count as no press.
  const auto pressOf = [](std::vector<ScheduledInput> inputs) {
    return inputs.size() == 1 && std::holds_alternative<sdl::KeyInput>(inputs[0].event) &&
           std::get<sdl::KeyInput>(inputs[0].event).key == engine::NavigationKey::Press;
  };
  // Empty unless there is exactly one input and it is text, so a key that gives text and something
  // else besides fails the checks.
  const auto textOf = [](std::vector<ScheduledInput> inputs) -> std::optional<sdl::TextInput> {
    if (inputs.size() != 1 || !std::holds_alternative<sdl::TextInput>(inputs[0].event)) {
      return std::nullopt;
    }
    return std::get<sdl::TextInput>(inputs[0].event);
  };
  // Only the address is used, as the identity that begins and ends the text entry. The value
  // doesn't matter.
  const int owner = 0;
  for (const bool typing : {false, true}) {
    SCOPED_TRACE(typing ? "typing" : "not typing");
    // The text entry is one shared instance, so the entry begun here is ended at the bottom of the
    // loop under the same owner.
    if (typing) engine::TextEntry::instance().begin(&owner, {});
    // A new translator for each turn, so no key state carries over from the other mode.
    InputTranslator translator;
    for (const SDL_Keycode code : {SDLK_RETURN, SDLK_SPACE, SDLK_BACKSPACE}) {
      const auto inputs = translator.translate(key(SDL_KEYDOWN, code), window);
      // Releases the key so that the next one starts with nothing held.
      translator.translate(key(SDL_KEYUP, code), window);
      if (!typing) {
        // Without a field, Return and Space press the focused widget and Backspace doesn't.
        EXPECT_EQ(pressOf(inputs), code != SDLK_BACKSPACE) << code;
      } else if (code == SDLK_SPACE) {
        // Space must give nothing here: it would go into the text twice, once as a key and once as
        // typed text.
        EXPECT_TRUE(inputs.empty());
      } else {
        // Stops the test before the next line reads a value that isn't there.
        ASSERT_TRUE(textOf(inputs).has_value()) << code;
        EXPECT_EQ(textOf(inputs)->kind, code == SDLK_RETURN ? Kind::Confirm : Kind::Erase);
      }
    }
    // Alt+Return stays the full-screen key.
    EXPECT_EQ(translator.translate(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), window).size(), 1u);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL's text is a fixed array of chars. The size bounds the copy and leaves it terminated; the
    // two characters take six bytes in UTF-8.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "ねこ");
    const auto text = textOf(translator.translate(typed, window));
    ASSERT_TRUE(text.has_value());
    // Both characters come in one insertion, not one each. This is checked in both turns, so typed
    // text is translated even when no field takes it.
    EXPECT_EQ(*text, (sdl::TextInput{Kind::Insert, "ねこ"}));
    EXPECT_FALSE(sdl::isRecordable(sdl::InputEvent{*text}));
    engine::TextEntry::instance().end(&owner);
  }
}
