// The desktop program's command line: what a person (or a test, or CI) asks of one run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace desktop {

/// A screenshot taken once `seconds` of game time have run (the frame that ends there).
struct TimedScreenshot {
  double seconds = 0;
  std::string path;
};

/// What the window draws with: auto picks the faster of the two for this machine.
enum class RendererChoice { Auto, Gpu, Software };

struct Options {
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  /// "ja" or "en"; empty means: ask the desktop's locale.
  std::string language;
  std::optional<std::uint64_t> seed;
  /// The generated data folder; empty means the build tree's one.
  std::string dataDirectory;
  /// Where the save file and the ranking boards live; empty means SDL's preference folder.
  std::string saveDirectory;
  bool headless = false;
  /// Frames to run headless (1/60 s each).
  int frames = 0;
  /// Written after the last frame.
  std::string screenshot;
  std::vector<TimedScreenshot> screenshotsAt;
  std::string recordPath;
  std::string replayPath;
  /// A folder each finished run's proof is also written to; empty writes none.
  std::string runProofFolder;
  /// The online ranking service; empty keeps the ranking on this machine only.
  std::string rankingUrl;
  /// The display name on the online boards; empty keeps the one chosen before.
  std::string rankingName;
  bool showcase = false;
  /// With --autoplay: the difficulty (0 Easy, 1 Normal, 2 Hard) the autopilot plays.
  std::optional<int> autoplayDifficulty;
  RendererChoice renderer = RendererChoice::Auto;
  /// Print the name of the OpenGL renderer SDL finds, and exit.
  bool printOpenGlRenderer = false;
  /// Print frame and drawing times at exit (the window only).
  bool frameStats = false;
  /// Window (or offscreen surface) size in pixels.
  int width = 1280;
  int height = 720;
};

/// The options of `arguments` (without the program name), or the reason they cannot be used.
std::variant<Options, std::string> parseCommandLine(const std::vector<std::string_view>& arguments);

/// The text printed by --help.
std::string helpText();

}  // namespace desktop
