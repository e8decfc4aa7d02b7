/*
 * Turns the program's arguments into an Options value or the text of the first problem met.
 * parseCommandLine() walks the arguments once, looking each name up first among the flags and then
 * among the value readers, two tables that map names to member pointers and functions. A reader
 * checks its text, writes to the shared Options only when it accepts it, and otherwise returns the
 * message that ends the parse. Rules that involve several options wait until the walk is over, so
 * the order of the arguments does not matter to them.
 */
#include "desktop/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "catalogue/catalogue_tables.h"
#include "engine/core/decimal.h"
#include "engine/core/quoted_text.h"
#include "ranking/client/ranking_client.h"
#include "ranking/player_name.h"

namespace desktop {
namespace {

// A day of frames is far beyond any test or screenshot; it keeps a typo from running for ever.
constexpr int kMostFrames = 60 * 60 * 60 * 24;
// The bound holds for each side on its own, so 16384x16384 is still accepted.
constexpr int kLargestWindow = 16384;
// Each timed screenshot writes a picture; more than this is a runaway script, not a request.
constexpr std::size_t kMostTimedScreenshots = 100;
// The longest headless run expressed in game time: 5184000 frames at 60 a second make 86400
// seconds. Dividing by 60.0 keeps the constant a double, like the seconds it is compared with.
constexpr double kLatestScreenshotSeconds = kMostFrames / 60.0;

// Accepts the text only if the number uses up all of it. For "12x" from_chars reads 12 and stops
// before the x, so stop differs from end and the result is nullopt. A leading plus sign, a space
// or a number too large for the type is refused as well, and so is a minus sign when Number is
// unsigned.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Zero is allowed, but negative and non-finite values are refused here, so callers only have an
// upper limit left to check.
std::optional<double> parseSeconds(std::string_view text) {
  const std::optional<double> value = engine::parseDecimal(text);
  if (!value || !std::isfinite(*value) || *value < 0) {
    return std::nullopt;
  }
  return value;
}

// Splits at the first x and needs a whole number on each side: "1280x720" gives 1280 and 720,
// while "800x600x2" fails because "600x2" is not a number. Width and height are written only after
// both have passed, so a refused text leaves the defaults or an earlier --size in place.
bool parseSize(std::string_view text, int& width, int& height) {
  const std::size_t cross = text.find('x');
  if (cross == std::string_view::npos) {
    return false;
  }
  const auto w = parseNumber<int>(text.substr(0, cross));
  const auto h = parseNumber<int>(text.substr(cross + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kLargestWindow || *h > kLargestWindow) {
    return false;
  }
  width = *w;
  height = *h;
  return true;
}

// What an option's value says, or why it cannot be taken.
using Problem = std::optional<std::string>;
using ValueReader = Problem (*)(std::string_view option, std::string_view text, Options& options);

// Words the message as parseCommandLine() does for a missing argument, so "--data=" and a final
// "--data" are answered alike.
Problem needsValue(std::string_view option) {
  return std::string(option) + " needs a value (see --help)";
}

Problem readRenderer(std::string_view, std::string_view text, Options& options) {
  constexpr std::pair<std::string_view, RendererChoice> kChoices[] = {
      {"auto", RendererChoice::Auto},
      {"gpu", RendererChoice::Gpu},
      {"software", RendererChoice::Software}};
  for (const auto& [name, choice] : kChoices) {
    if (text == name) {
      options.renderer = choice;
      return std::nullopt;
    }
  }
  return "--renderer takes gpu, software or auto, not " + engine::quotedText(text);
}

// The position in the table is the difficulty itself, so "normal" stores 1. Reordering the names
// would change which difficulty runs.
Problem readAutoplay(std::string_view, std::string_view text, Options& options) {
  constexpr std::string_view kDifficulties[] = {"easy", "normal", "hard"};
  const auto* found = std::find(std::begin(kDifficulties), std::end(kDifficulties), text);
  if (found == std::end(kDifficulties)) {
    return "--autoplay takes easy, normal or hard, not " + engine::quotedText(text);
  }
  options.autoplayDifficulty = static_cast<int>(found - std::begin(kDifficulties));
  return std::nullopt;
}

Problem readLanguage(std::string_view, std::string_view text, Options& options) {
  // languageIndex() answers with the number of languages when the code is unknown, so that value
  // means not found here.
  if (pawsprint::catalogue::languageIndex(text) == pawsprint::catalogue::kLanguages.size()) {
    std::string codes;
    for (const std::string_view code : pawsprint::catalogue::kLanguages) {
      // The separator is added only once codes holds something, which gives lists such as "ja or
      // en" without a leading "or".
      codes += (codes.empty() ? "" : " or ") + std::string(code);
    }
    return "--lang takes " + codes + ", not " + engine::quotedText(text);
  }
  options.language = text;
  return std::nullopt;
}

Problem readSeed(std::string_view, std::string_view text, Options& options) {
  // Parsing as an unsigned 64-bit number makes "-1" an error instead of wrapping it round to a
  // huge seed.
  const auto seed = parseNumber<std::uint64_t>(text);
  if (!seed) return "--seed takes a whole number from 0, not " + engine::quotedText(text);
  options.seed = *seed;
  return std::nullopt;
}

Problem readFrames(std::string_view, std::string_view text, Options& options) {
  const auto frames = parseNumber<int>(text);
  // Zero has to be refused: combinationProblem() takes a frame count of 0 to mean that --frames
  // was not given.
  if (!frames || *frames < 1 || *frames > kMostFrames) {
    return "--frames takes a count from 1 to " + std::to_string(kMostFrames) + ", not " +
           engine::quotedText(text);
  }
  options.frames = *frames;
  return std::nullopt;
}

Problem readSize(std::string_view, std::string_view text, Options& options) {
  if (!parseSize(text, options.width, options.height)) {
    return "--size takes WIDTHxHEIGHT in pixels (e.g. 1280x720), not " + engine::quotedText(text);
  }
  return std::nullopt;
}

// Files and folders: any non-empty path, taken as given.
Problem readPath(std::string_view option, std::string_view text, Options& options) {
  if (text.empty()) return needsValue(option);
  constexpr std::pair<std::string_view, std::string Options::*> kPaths[] = {
      {"--data", &Options::dataDirectory},    {"--save-dir", &Options::saveDirectory},
      {"--screenshot", &Options::screenshot}, {"--record", &Options::recordPath},
      {"--replay", &Options::replayPath},     {"--run-proofs", &Options::runProofFolder}};
  for (const auto& [name, member] : kPaths) {
    // One reader serves all the path options, and the option's name picks the member to fill. A
    // path option added to readerNamed() needs a row in kPaths too, or its value would be accepted
    // and stored nowhere.
    if (option == name) options.*member = text;
  }
  return std::nullopt;
}

Problem readRankingUrl(std::string_view, std::string_view text, Options& options) {
  // The parsed address serves only as a check; the text is stored as it was typed.
  if (!ranking::parseServiceAddress(text)) {
    return "--ranking-url takes the service's http:// or https:// address, for example "
           "http://127.0.0.1:8420";
  }
  options.rankingUrl = text;
  return std::nullopt;
}

Problem readRankingName(std::string_view, std::string_view text, Options& options) {
  // nameProblem() returns the reason a name is refused, so an empty result means the name is good.
  if (const auto problem = ranking::nameProblem(text)) {
    return "--ranking-name: " + *problem;
  }
  options.rankingName = text;
  return std::nullopt;
}

// Splits at the first colon, so the file name may contain more of them: "2.5:a:b.png" means the
// file a:b.png at 2.5 seconds.
Problem readScreenshotAt(std::string_view, std::string_view text, Options& options) {
  const std::size_t colon = text.find(':');
  const auto seconds =
      colon == std::string_view::npos ? std::nullopt : parseSeconds(text.substr(0, colon));
  // The order of the tests matters. Without a colon, seconds is empty and the condition ends
  // there, before npos + 1 could wrap round to 0. The last test refuses an empty file name, as in
  // "2.5:".
  if (!seconds || *seconds > kLatestScreenshotSeconds || colon + 1 >= text.size()) {
    return "--screenshot-at takes SECONDS:FILE.png (e.g. 2.5:title.png) with SECONDS up to " +
           std::to_string(static_cast<int>(kLatestScreenshotSeconds)) + ", not " +
           engine::quotedText(text);
  }
  // Checked before adding, so the hundredth screenshot is still taken and the next one is refused.
  if (options.screenshotsAt.size() == kMostTimedScreenshots) {
    return "--screenshot-at may be given at most " + std::to_string(kMostTimedScreenshots) +
           " times";
  }
  // Entries stay in the order they were given and are not sorted by time.
  options.screenshotsAt.push_back({*seconds, std::string(text.substr(colon + 1))});
  return std::nullopt;
}

// Options that only switch something on.
bool Options::*flagNamed(std::string_view option) {
  constexpr std::pair<std::string_view, bool Options::*> kFlags[] = {
      {"--help", &Options::help},
      {"-h", &Options::help},
      {"--version", &Options::version},
      {"--fullscreen", &Options::fullscreen},
      {"--headless", &Options::headless},
      {"--frame-stats", &Options::frameStats},
      {"--opengl-renderer", &Options::printOpenGlRenderer},
      {"--showcase", &Options::showcase}};
  for (const auto& [name, member] : kFlags) {
    if (option == name) return member;
  }
  return nullptr;
}

// Options that take a value, each with the function that reads it.
ValueReader readerNamed(std::string_view option) {
  constexpr std::pair<std::string_view, ValueReader> kReaders[] = {
      {"--renderer", readRenderer},
      {"--autoplay", readAutoplay},
      {"--lang", readLanguage},
      {"--seed", readSeed},
      {"--frames", readFrames},
      {"--size", readSize},
      {"--data", readPath},
      {"--save-dir", readPath},
      {"--screenshot", readPath},
      {"--record", readPath},
      {"--replay", readPath},
      {"--run-proofs", readPath},
      {"--ranking-url", readRankingUrl},
      {"--ranking-name", readRankingName},
      {"--screenshot-at", readScreenshotAt}};
  // A null result tells parseCommandLine() that the option is unknown, since flags have been tried
  // before this lookup.
  for (const auto& [name, reader] : kReaders) {
    if (option == name) return reader;
  }
  return nullptr;
}

// Options that are each fine alone but do not go together.
Problem combinationProblem(const Options& options) {
  // This test and the next make --headless and --frames require each other; a windowed run
  // therefore has a frame count of 0.
  if (options.headless && options.frames == 0) {
    return "--headless needs --frames N";
  }
  if (!options.headless && options.frames != 0) {
    return "--frames only applies with --headless";
  }
  // Auto is also the default, so an explicit "--renderer auto" passes with --headless just as
  // leaving the option out does.
  if (options.headless && (options.frameStats || options.renderer != RendererChoice::Auto)) {
    return "--renderer and --frame-stats apply to the window; headless runs draw in software";
  }
  if (options.autoplayDifficulty && options.showcase) {
    return "--autoplay plays the game, not the showcase";
  }
  // Both paths are empty when neither option is given, and the first test keeps that equality from
  // counting as a clash.
  if (!options.recordPath.empty() && options.recordPath == options.replayPath) {
    return "--record and --replay must name different files";
  }
  return std::nullopt;
}

}  // namespace

std::variant<Options, std::string> parseCommandLine(
    const std::vector<std::string_view>& arguments) {
  // Starts from the defaults. A repeated option overwrites its earlier value, except
  // --screenshot-at, which adds one entry each time.
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // "--size=800x600" is "--size 800x600".
    std::string_view argument = arguments[i];
    std::optional<std::string_view> inlineValue;
    // Only names that start with two dashes are split, and at the first equals sign, so
    // "--data=a=b" gives the value "a=b", while "-h=1" stays whole and is reported as unknown.
    if (const std::size_t equals = argument.find('=');
        argument.starts_with("--") && equals != std::string_view::npos) {
      inlineValue = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    if (bool Options::*flag = flagNamed(argument)) {
      // A flag given any inline value is refused, even an empty one as in "--help=", because
      // inlineValue is set as soon as an equals sign is found.
      if (inlineValue) return std::string(argument) + " takes no value";
      options.*flag = true;
      continue;
    }
    const ValueReader read = readerNamed(argument);
    if (!read) {
      return "unknown option " + engine::quotedText(argument) + " (see --help)";
    }
    // Options that take a value read the next argument; a missing one is an error, not a guess.
    if (!inlineValue && i + 1 >= arguments.size()) {
      return std::string(argument) + " needs a value (see --help)";
    }
    // Advancing i consumes the value, so the loop does not read it as an option. The next argument
    // is taken even if it starts with dashes: "--data --help" names a folder called --help.
    const std::string_view text = inlineValue ? *inlineValue : arguments[++i];
    if (auto problem = read(argument, text, options)) {
      return *std::move(problem);
    }
  }
  // Runs only after each argument has been read, so "--frames 10 --headless" and the reverse order
  // are judged alike.
  if (auto problem = combinationProblem(options)) {
    return *std::move(problem);
  }
  return options;
}

// The limits and defaults in this text are typed by hand. The 86400 seconds, the 100 screenshots
// and the 1280x720 window repeat kLatestScreenshotSeconds, kMostTimedScreenshots and the defaults
// in Options, so a change there needs one here.
std::string helpText() {
  return R"(pawsprint: the PawSprint endless runner on the desktop.

Usage: pawsprint [options]

  --help                 this text
  --version              print the version
  --fullscreen           switch to full screen once the window is open (F11 or Alt+Enter toggle)
  --size WxH             window size in pixels (default 1280x720)
  --lang CODE            language of the game: ja, en or another the game has texts in
                         (default: the desktop's; English where the game has none in it)
  --seed N               fix the random seed (printed at start when not given)
  --data DIR             the generated data folder (default: data/ beside the program's
                         folder, else the installed PREFIX/share/pawsprint/data)
  --save-dir DIR         keep the save file and ranking boards in DIR
                         (default: the user's data folder, ~/.local/share/pawsprint)
  --ranking-url URL      the online ranking service (http://HOST:PORT); results go there in the
                         background, and are kept to send later while it cannot be reached
  --ranking-name NAME    the name shown on the online boards (1 to 16 letters, digits, - _ .)
  --showcase             open the engine's showcase scene
  --autoplay easy|normal|hard
                         go straight into a run of that difficulty and let the autopilot play
  --record FILE          write every touch and its frame to FILE
  --replay FILE          feed the touches of FILE back at their frames (a regular file of at
                         most 64 MiB)
  --run-proofs DIR       also write each finished run's proof (what the online ranking plays
                         again) to DIR as run-N.proof
  --renderer gpu|software|auto
                         draw the window with SDL's GPU renderer or in software (default auto:
                         software where the OpenGL is a software one; the start-up log says)
  --frame-stats          at exit, print frame and drawing times and peak memory
  --opengl-renderer      print the name of the OpenGL renderer SDL finds, and exit
  --headless             run without a window (needs --frames)
  --frames N             with --headless: run N frames of 1/60 s
  --screenshot FILE.png  with --headless: save the last frame
  --screenshot-at S:FILE.png
                         save the frame at S seconds of game time (S up to 86400; may be
                         given up to 100 times)

A record or screenshot is written beside its name and takes the name only once complete: a
failed write (a full disk, a file-size limit) is reported, ends the program with status 1 and
leaves no partial file under the name. Aimed at a pipe (FIFO), /dev/stdout or another device, it
is written straight to it, as any writer would: a pipe with no reader blocks the program until
one opens it.

Every option that takes a value also takes it as --option=VALUE.

Controls: the mouse is a finger and its wheel scrolls lists. In menus the arrow keys and Tab
move the focus, Return or Space press, Escape goes back. In a run Up or Space flick up (jump),
Down flick down (slide), Right flick right (attack), Left flick left (shield), Return taps,
Escape pauses and resumes. A gamepad's d-pad or left stick, A and B do the same.
F11 or Alt+Enter toggles full screen.
)";
}

}  // namespace desktop
