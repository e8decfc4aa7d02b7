// Records and replays: the text format round-trips exactly and refuses what it cannot use, and a
// recorded playthrough replayed headless with its seed ends on the same frame, pixel for pixel.
#include <gtest/gtest.h>

#include <ostream>

#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "desktop/program.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "sdl/replay.h"
#include "sdl/sdl_handles.h"
#include "sdl/sdl_input.h"
#include "sdl/session.h"
#include "tests/desktop/showcase_frame.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::TouchPhase;
using sdl::HostAction;
using sdl::InputRecord;
using sdl::RecordedEvent;
using sdl::TouchInput;

// The parsed events must equal the written ones in number, order and value. The samples are picked
// to strain the text format: two events share frame 3, coordinates go below zero, and 0.1f and
// 1.0e-7f come back unchanged only if enough digits are written.
TEST(InputRecordFormat, RoundTripsEveryEventExactly) {
  const std::vector<RecordedEvent> events = {
      {0, sdl::TouchInput{TouchPhase::Began, 0, {1024.5f, 768.125f}}},
      {3, sdl::TouchInput{TouchPhase::Moved, 0, {0.1f, 1535.999f}}},
      {3, sdl::TouchInput{TouchPhase::Ended, 0, {-2.5f, 1.0e-7f}}},
      {9, sdl::TouchInput{TouchPhase::Cancelled, 101, {2048, 0}}},
      {10, sdl::HostAction::EnterBackground},
      {40, sdl::HostAction::EnterForeground},
      {41, sdl::HostAction::PauseKey},
  };
  std::ostringstream text;
  sdl::writeRecordHeader(text, 987654321);
  for (const RecordedEvent& event : events) {
    sdl::writeRecordedEvent(text, event);
  }
  auto parsed = sdl::parseInputRecord(text.str());
  // The parser returns either a record or a message. The message is fetched only when the
  // assertion fails, since the streamed part is not evaluated on success and std::get would throw
  // there.
  ASSERT_TRUE(std::holds_alternative<InputRecord>(parsed)) << std::get<std::string>(parsed);
  const InputRecord& record = std::get<InputRecord>(parsed);
  EXPECT_EQ(record.seed, 987654321u);
  ASSERT_EQ(record.events.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(record.events[i].frame, events[i].frame) << i;
    EXPECT_EQ(record.events[i].event, events[i].event) << i;  // floats bit for bit
  }
}

struct BadRecord {
  const char* text;
  const char* problem;  // part of the message
};

std::ostream& operator<<(std::ostream& out, const BadRecord& c) {
  return out << c.problem;
}

class RefusedRecord : public ::testing::TestWithParam<BadRecord> {};

// A refusal is the string alternative of the result. Only a fragment of the message is looked for,
// so the rest of its wording may change freely.
TEST_P(RefusedRecord, NamesTheLineAndTheProblem) {
  const auto parsed = sdl::parseInputRecord(GetParam().text);
  ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
  EXPECT_NE(std::get<std::string>(parsed).find(GetParam().problem), std::string::npos)
      << std::get<std::string>(parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, RefusedRecord,
    ::testing::Values(BadRecord{"5 touch began 0 1 1\n4 touch ended 0 1 1\n", "line 2: frames"},
                      BadRecord{"x touch began 0 1 1\n", "frame number"},
                      BadRecord{"1 touch up 0 1 1\n", "unknown phase"},
                      BadRecord{"1 touch began 0 1\n", "PHASE ID X Y"},
                      BadRecord{"1 touch began -3 1 1\n", "touch id"},
                      BadRecord{"1 touch began 0 nan 1\n", "location"},
                      BadRecord{"1 touch began 0 1 1e30\n", "location"},
                      BadRecord{"1 jump\n", "unknown event"},
                      BadRecord{"1 pause now\n", "takes nothing"},
                      BadRecord{"1\n", "needs an event"}, BadRecord{"seed\n", "seed"},
                      BadRecord{"# fine\n\nseed 1\nseed -1\n", "line 4"}));

// A message may quote the input and end up on a terminal, where the bytes used here (ESC, BEL and
// the one-byte form of ESC [, 0x9b) would act as commands. The two inputs of about ten million
// bytes check that the length limit holds too, the last one with bytes that cannot be quoted as
// they are.
TEST(InputRecordFormat, MessagesEscapeControlBytesAndStayShort) {
  // The literal holding \x9b is split because a hex escape takes in every hex digit after it, and
  // would swallow the 31 that follows.
  const std::string cases[] = {"1 \x1b]0;owned\x07\n", "\x1b[2J touch began 0 1 1\n",
                               "1 touch \x9b"
                               "31m 0 1 1\n",
                               std::string(10 << 20, 'x') + "\n",
                               "1 " + std::string(10 << 20, '\x1b') + "\n"};
  for (const std::string& text : cases) {
    const auto parsed = sdl::parseInputRecord(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    const std::string& message = std::get<std::string>(parsed);
    EXPECT_LT(message.size(), 700u);
    // Bytes from 0x80 up fail this test whether char is signed (they are negative, below the
    // space) or unsigned (they are above '~'). A line break fails it as well.
    EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) {
      return c >= ' ' && c <= '~';
    })) << message;
  }
}

TEST(InputRecordFile, OnlyARegularFileOfBoundedSizeIsRead) {
  const testing_support::TempFolder folder;
  {
    // The inner scope closes the stream, so the text is on disk before the file is read.
    std::ofstream good(folder.file("good.record"));
    good << "seed 3\n5 pause\n";
  }
  // Nothing opens this pipe for writing, so a reader that opened it in the ordinary blocking way
  // would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
  { std::ofstream large(folder.file("large.record")); }
  // Growing the empty file puts it one byte over the limit without writing 64 MiB of data. The
  // file has to exist first, as resize_file does not create it.
  std::filesystem::resize_file(folder.file("large.record"), sdl::kLargestRecordFile + 1);
  const struct {
    std::string path;
    const char* problem;  // nullptr: read
  } cases[] = {{folder.file("good.record"), nullptr},
               {"/dev/zero", "not a regular file"},
               {folder.file("fifo"), "not a regular file"},  // and no wait for a writer
               {folder.path().string(), "not a regular file"},
               {folder.file("large.record"), "larger than 67108864 bytes"},
               {folder.file("missing.record"), "cannot open"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto read = sdl::readInputRecordFile(c.path);
    if (!c.problem) {
      ASSERT_TRUE(std::holds_alternative<InputRecord>(read));
      EXPECT_EQ(std::get<InputRecord>(read).seed, 3u);
      EXPECT_EQ(std::get<InputRecord>(read).events.size(), 1u);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_NE(std::get<std::string>(read).find(c.problem), std::string::npos)
        << std::get<std::string>(read);
  }
}

// A playthrough: a drag, key gestures and a trip to the background, through the translator and
// the session as the window loop delivers them, recorded to `path`. Returns the last frame.
std::vector<engine::Color4> playAndRecord(std::uint64_t seed, const std::string& path,
                                          std::uint64_t& frames) {
  // Seeding comes before the showcase is built, so whatever it draws at random while being built
  // follows the seed too. The same number goes into the record below, which lets a replay start
  // from the same state.
  engine::seedRandom(seed);
  desktop_testing::ShowcaseFrame frame(640, 360);
  sdl::Session session;
  EXPECT_TRUE(session.startRecording(path, seed));
  sdl::InputTranslator translator;
  // The window, the frame and the replay's options all use 640 by 360. The two final pictures can
  // be compared pixel by pixel only while these sizes agree.
  const sdl::WindowGeometry window{640, 360, &frame.view()};
  const auto send = [&](const SDL_Event& event) {
    session.submit(translator.translate(event, window));
  };
  const auto run = [&](int count) {
    for (int i = 0; i < count; ++i) session.step();
  };
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 100;
  event.button.y = 120;
  send(event);
  // Each move follows two steps. The twelfth lands on x = 100 + 12 * 31 = 472 and y = 120 + 12 * 7
  // = 204, the point where the button is released below, with no step between the two.
  for (int step = 1; step <= 12; ++step) {
    run(2);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100 + step * 31;
    motion.motion.y = 120 + step * 7;
    send(motion);
  }
  // The event from the press is reused, so it still names the left button.
  event.type = SDL_MOUSEBUTTONUP;
  event.button.x = 472;
  event.button.y = 204;
  send(event);
  run(5);
  // Each key is held for seven steps. A press and its release together leave one key entry in the
  // record, as the test of the recorded events below checks.
  for (const SDL_Keycode key : {SDLK_UP, SDLK_RETURN, SDLK_LEFT}) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = key;
    send(press);
    run(7);
    press.type = SDL_KEYUP;
    send(press);
  }
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(focus);
  run(20);  // the showcase stops its frame loop in the background
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  send(focus);
  run(30);
  // The script makes 24 + 5 + 21 + 20 + 30 = 100 steps. The replay's length is taken from the
  // session rather than from this sum, so changing the script needs no second edit.
  frames = session.frame();

  // The scene is drawn once more so that the pixels show it as the last step left it. They are
  // collected row by row from the top, the same order in which replayHeadless reads its picture.
  frame.redraw();
  std::vector<engine::Color4> pixels;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      pixels.push_back(frame.pixel(x, y));
    }
  }
  return pixels;
}

// Runs the whole program on the record, without a window, and reads the result back from the
// screenshot it saves. With no seed given, the choice is left to the record; a given seed takes
// precedence over it.
std::vector<engine::Color4> replayHeadless(const std::string& recordPath, std::uint64_t frames,
                                           std::optional<std::uint64_t> seed,
                                           const testing_support::TempFolder& folder) {
  desktop::Options options;
  options.headless = true;
  options.frames = static_cast<int>(frames);
  options.width = 640;
  options.height = 360;
  options.seed = seed;
  options.replayPath = recordPath;
  options.screenshot = folder.file("replayed.png");
  options.saveDirectory = folder.file("save");
  options.showcase = true;
  std::ostringstream out;
  EXPECT_EQ(desktop::runProgram(options, out), 0);

  std::vector<engine::Color4> pixels;
  const sdl::SurfaceHandle loaded{IMG_Load(options.screenshot.c_str())};
  // ASSERT macros work only in functions that return void, so the failure is added by hand. The
  // empty result then also fails the size check in differingPixels.
  if (!loaded) {
    ADD_FAILURE() << "no screenshot: " << IMG_GetError();
    return pixels;
  }
  // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so the loop can
  // index them directly whatever format the PNG was loaded in.
  const sdl::SurfaceHandle image{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)};
  for (int y = 0; y < image->h; ++y) {
    // Rows are found by the pitch, which may be larger than four bytes times the width.
    const auto* row = static_cast<const unsigned char*>(image->pixels) + y * image->pitch;
    for (int x = 0; x < image->w; ++x) {
      pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
  }
  return pixels;
}

// Pictures of different sizes fail the first check, and the loop then stops at the shorter one.
// Without that check an empty picture would count zero differences and pass as equal.
std::size_t differingPixels(const std::vector<engine::Color4>& a,
                            const std::vector<engine::Color4>& b) {
  EXPECT_EQ(a.size(), b.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    differing += a[i] == b[i] ? 0 : 1;
  }
  return differing;
}

TEST(Replay, WithTheSameSeedEndsOnTheSameFramePixelForPixel) {
  const testing_support::TempFolder folder;
  const std::string record = folder.file("run.record");
  std::uint64_t frames = 0;
  // This call has to come first: it writes the record and sets the frame count that the three
  // replays use.
  const auto played = playAndRecord(4242, record, frames);

  // The record names its seed: a replay without --seed uses it.
  EXPECT_EQ(differingPixels(played, replayHeadless(record, frames, std::nullopt, folder)), 0u);
  EXPECT_EQ(differingPixels(played, replayHeadless(record, frames, 4242, folder)), 0u);
  // Another seed colours the paws otherwise: the comparison does see a difference.
  EXPECT_GT(differingPixels(played, replayHeadless(record, frames, 4243, folder)), 0u);
}

TEST(Replay, RecordsTheBackgroundTripAndTheKeyGestures) {
  const testing_support::TempFolder folder;
  const std::string record = folder.file("run.record");
  std::uint64_t frames = 0;
  playAndRecord(7, record, frames);
  const auto text = engine::readFile(record);
  ASSERT_TRUE(text.has_value());
  auto parsed = sdl::parseInputRecord(*text);
  ASSERT_TRUE(std::holds_alternative<InputRecord>(parsed));
  const InputRecord& recorded = std::get<InputRecord>(parsed);
  EXPECT_EQ(recorded.seed, 7u);
  int began = 0, ended = 0, background = 0, foreground = 0;
  std::vector<sdl::KeyInput> keys;
  for (const RecordedEvent& event : recorded.events) {
    if (const auto* touch = std::get_if<sdl::TouchInput>(&event.event)) {
      began += touch->phase == TouchPhase::Began ? 1 : 0;
      ended += touch->phase == TouchPhase::Ended ? 1 : 0;
    } else if (const auto* key = std::get_if<sdl::KeyInput>(&event.event)) {
      keys.push_back(*key);
    } else {
      // With touches and keys handled above, std::get throws if the event is of yet another kind.
      // A PauseKey would be counted in neither total.
      background +=
          std::get<sdl::HostAction>(event.event) == sdl::HostAction::EnterBackground ? 1 : 0;
      foreground +=
          std::get<sdl::HostAction>(event.event) == sdl::HostAction::EnterForeground ? 1 : 0;
    }
  }
  // The drag; the keys' gestures follow from the keys, which the record keeps instead.
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 1);
  using engine::NavigationKey;
  using sdl::KeyGesture;
  // The vectors are compared in order, so the gestures must appear as the keys were pressed: up,
  // return, left. Return is recorded as the Press key with a tap.
  EXPECT_EQ(keys, (std::vector<sdl::KeyInput>{{NavigationKey::Up, KeyGesture::FlickUp},
                                              {NavigationKey::Press, KeyGesture::Tap},
                                              {NavigationKey::Left, KeyGesture::FlickLeft}}));
  EXPECT_EQ(background, 1);
  EXPECT_EQ(foreground, 1);
}

}  // namespace
