// The whole game in one process, played through its buttons the way a finger presses them: the
// real application launched on in-memory services, runs that end by themselves and are retried
// from the result screen, and round trips from the title to every other screen. The memory test
// and the release build's memory curve (bench/memory_curve.cpp) both drive the game with it; it
// needs no test framework, so a problem is a message, not a failure.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/silent_audio.h"
#include "engine/host/host_bridge.h"
#include "engine/store/memory_store.h"

namespace pawsprint {
class GameApplication;
}

namespace memory_testing {

/// How much memory the process holds now.
struct MemoryUse {
  std::size_t residentBytes = 0;  // pages in RAM (/proc/self/statm)
  std::size_t heapBytes = 0;      // bytes allocated and not yet freed
};

/// The process's memory now; the heap figure comes from the sanitizer's allocator when there is
/// one, from glibc's otherwise.
MemoryUse measureMemory();

/// The screens a round trip from the title visits: a run left through its pause panel, the shop,
/// the options, the story's chapters and a comic read to its end, the title's trophy list.
enum class Destination { Run, Tutorial, Shop, Options, Story, Trophies };

/// One round trip each, in the order the tour takes them: five, so that every tenth trip ends
/// after the same one and the figures taken there compare like with like.
inline constexpr Destination kDestinations[] = {Destination::Run,   Destination::Tutorial,
                                                Destination::Shop,  Destination::Options,
                                                Destination::Story, Destination::Trophies};

/// A name for logs and test messages.
std::string_view destinationName(Destination destination);

class ScreenTour {
 public:
  /// Installs the services (store, silent audio, host methods, a 1280 x 720 view, the
  /// generated data beside the program or in PAWSPRINT_DATA) and fresh game state.
  ScreenTour();
  ~ScreenTour();
  ScreenTour(const ScreenTour&) = delete;
  ScreenTour& operator=(const ScreenTour&) = delete;

  /// Launches the application and leaves the splash for the title, the first popups closed.
  bool launch();

  /// From the title into a run (easy), played until it ends by itself and its result is up.
  bool startRunToResult();
  /// From the result screen: skips the count-up, presses retry and plays the fresh run until it
  /// ends and its result is up.
  bool retryToResult();
  /// From the result screen back to the title.
  bool resultToTitle();

  /// From the title to `destination` and back again.
  bool roundTrip(Destination destination);

  /// Calls `draw` after every `frames`-th frame (a renderer drawing the screen, so that the
  /// pictures' textures are made and dropped as in the program).
  void drawEvery(int frames, std::function<void()> draw) {
    drawInterval_ = frames;
    draw_ = std::move(draw);
  }

  /// Frames run since launch.
  std::size_t frames() const { return frames_; }
  /// What went wrong, one line per problem.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void step(int count = 1);
  bool waitFor(const std::function<bool()>& done, double seconds, std::string_view what);
  bool waitForScreen(std::string_view layerName, double seconds);
  bool onScreen(std::string_view layerName) const;
  bool visit(Destination destination);
  bool press(std::string_view name);
  bool pressAfter(int frames, std::string_view name);
  bool pressIfShown(std::string_view name);
  void closeTitlePopups();
  bool playUntilResult();
  bool fail(std::string message);

  engine::MemoryStore store_;
  engine::SilentAudio audio_;
  engine::HostBridge bridge_;
  std::unique_ptr<pawsprint::GameApplication> application_;
  std::size_t frames_ = 0;
  int drawInterval_ = 0;
  std::function<void()> draw_;
  std::vector<std::string> problems_;
};

}  // namespace memory_testing
