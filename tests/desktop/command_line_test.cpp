// The command line: what each option sets, and a clear refusal for what cannot be used.
#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>

#include <string>
#include <vector>

#include "desktop/command_line.h"
#include "sdl/replay.h"
#include "sdl/sdl_locale.h"

namespace {

using desktop::Options;
using desktop::parseCommandLine;

// Unwraps a command line that is expected to be accepted. ADD_FAILURE marks the test failed
// without ending it, and unlike ASSERT_ it may stand in a function that returns a value. A refused
// line therefore prints its reason once, and the caller goes on with default options, so the
// failures that follow it are only echoes.
Options parsed(std::vector<std::string_view> arguments) {
  auto result = parseCommandLine(arguments);
  if (const auto* problem = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << "refused: " << *problem;
    return {};
  }
  return std::get<Options>(result);
}

TEST(CommandLine, DefaultsToAWindowedRunOf1280By720) {
  const Options options = parsed({});
  EXPECT_FALSE(options.headless);
  EXPECT_FALSE(options.fullscreen);
  EXPECT_EQ(options.width, 1280);
  EXPECT_EQ(options.height, 720);
  EXPECT_TRUE(options.language.empty());
  // The seed is an optional: with none on the command line it stays empty instead of holding a
  // made-up number.
  EXPECT_FALSE(options.seed.has_value());
}

TEST(CommandLine, ReadsEveryOption) {
  // The order is mixed on purpose to no effect: an option stands before or after others freely.
  // Only the pairing counts, as --frames and --headless are each refused without the other (see
  // Mistakes below).
  const Options options = parsed({"--fullscreen",
                                  "--lang",
                                  "ja",
                                  "--seed",
                                  "18446744073709551615",
                                  "--data",
                                  "/d",
                                  "--save-dir",
                                  "/s",
                                  "--headless",
                                  "--frames",
                                  "120",
                                  "--screenshot",
                                  "last.png",
                                  "--screenshot-at",
                                  "0.5:a.png",
                                  "--screenshot-at",
                                  "2:b:c.png",
                                  "--record",
                                  "r.txt",
                                  "--replay",
                                  "p.txt",
                                  "--showcase",
                                  "--size",
                                  "800x600",
                                  "--ranking-url",
                                  "http://127.0.0.1:8420",
                                  "--ranking-name",
                                  "Tama"});
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.language, "ja");
  // This is 2^64 - 1, the top of the unsigned 64-bit range, so reading the seed through a signed
  // or a floating-point number would lose it.
  EXPECT_EQ(options.seed, 18446744073709551615ull);
  EXPECT_EQ(options.dataDirectory, "/d");
  EXPECT_EQ(options.saveDirectory, "/s");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.screenshot, "last.png");
  // An ASSERT, because the lines below index into the list, which keeps the order of the command
  // line.
  ASSERT_EQ(options.screenshotsAt.size(), 2u);
  EXPECT_DOUBLE_EQ(options.screenshotsAt[0].seconds, 0.5);
  EXPECT_EQ(options.screenshotsAt[0].path, "a.png");
  // Only the first ':' parts the time from the path: "2:b:c.png" is second 2 and the file
  // "b:c.png".
  EXPECT_EQ(options.screenshotsAt[1].path, "b:c.png");
  EXPECT_EQ(options.recordPath, "r.txt");
  EXPECT_EQ(options.replayPath, "p.txt");
  EXPECT_TRUE(options.showcase);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  EXPECT_EQ(options.rankingUrl, "http://127.0.0.1:8420");
  EXPECT_EQ(options.rankingName, "Tama");
}

// Every option that takes a value takes it after '=' too, with the same checks.
TEST(CommandLine, TakesEveryValueAfterAnEqualsSign) {
  // The values match those of the test above where both give them. --showcase stays out because it
  // is refused next to --autoplay, and the renderer is auto because gpu is refused next to
  // --headless.
  const Options options =
      parsed({"--lang=ja", "--seed=7", "--data=/d=1", "--save-dir=/s", "--headless", "--frames=120",
              "--screenshot=last.png", "--screenshot-at=0.5:a.png", "--record=r.txt",
              "--replay=p.txt", "--size=800x600", "--autoplay=hard", "--renderer=auto",
              "--ranking-url=http://127.0.0.1:8420", "--ranking-name=Tama"});
  EXPECT_EQ(options.language, "ja");
  EXPECT_EQ(options.seed, 7u);
  EXPECT_EQ(options.dataDirectory, "/d=1") << "only the first '=' splits";
  EXPECT_EQ(options.saveDirectory, "/s");
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.screenshot, "last.png");
  ASSERT_EQ(options.screenshotsAt.size(), 1u);
  EXPECT_EQ(options.screenshotsAt[0].path, "a.png");
  EXPECT_EQ(options.recordPath, "r.txt");
  EXPECT_EQ(options.replayPath, "p.txt");
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  // The difficulty is stored as a number counted from easy, so hard is 2.
  EXPECT_EQ(options.autoplayDifficulty, 2);
  EXPECT_EQ(options.rankingUrl, "http://127.0.0.1:8420");
  EXPECT_EQ(options.rankingName, "Tama");
  // A flag that takes no value is accepted bare; "--version=2" is among the refusals below.
  EXPECT_TRUE(parsed({"--version"}).version);
}

// The parameter is a whole command line, not one option, since some mistakes lie only in the
// combination, such as --headless without --frames.
class RefusedCommandLine : public ::testing::TestWithParam<std::vector<std::string_view>> {};

// Asks only that the refusal is a message with some text in it. The wording stays free here, so
// rewording a refusal does not break these cases.
TEST_P(RefusedCommandLine, SaysWhy) {
  const auto result = parseCommandLine(GetParam());
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_FALSE(std::get<std::string>(result).empty());
}

// The mistakes are a missing or empty value, a value on a plain flag, a number that is malformed
// or out of range, options that cannot go together, and words that are no option. Some sit right
// beside an accepted value: 86401 seconds is refused while 86400 passes below, and "0x100" is a
// width of 0 by a height of 100. The cases have no name generator, so googletest numbers them by
// position, and one inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, RefusedCommandLine,
    ::testing::Values(
        std::vector<std::string_view>{"--lang", "fr"}, std::vector<std::string_view>{"--lang"},
        std::vector<std::string_view>{"--lang=fr"}, std::vector<std::string_view>{"--size="},
        std::vector<std::string_view>{"--data="}, std::vector<std::string_view>{"--fullscreen=1"},
        std::vector<std::string_view>{"--version=2"}, std::vector<std::string_view>{"--seed", "-1"},
        std::vector<std::string_view>{"--seed", "12x"},
        std::vector<std::string_view>{"--seed", "99999999999999999999999"},
        std::vector<std::string_view>{"--headless"},
        std::vector<std::string_view>{"--headless", "--frames", "0"},
        std::vector<std::string_view>{"--headless", "--frames", "ten"},
        std::vector<std::string_view>{"--frames", "10"},
        std::vector<std::string_view>{"--screenshot-at", "soon:a.png"},
        std::vector<std::string_view>{"--screenshot-at", "-1:a.png"},
        std::vector<std::string_view>{"--screenshot-at", "2:"},
        std::vector<std::string_view>{"--screenshot-at", "a.png"},
        std::vector<std::string_view>{"--screenshot-at", "1e300:a.png"},
        std::vector<std::string_view>{"--screenshot-at", "86401:a.png"},
        std::vector<std::string_view>{"--size", "0x100"},
        std::vector<std::string_view>{"--size", "100"}, std::vector<std::string_view>{"--data", ""},
        std::vector<std::string_view>{"--record", "x", "--replay", "x"},
        std::vector<std::string_view>{"--autoplay", "expert"},
        std::vector<std::string_view>{"--autoplay"},
        std::vector<std::string_view>{"--autoplay", "easy", "--showcase"},
        std::vector<std::string_view>{"--ranking-url", "file:///etc/passwd"},
        std::vector<std::string_view>{"--ranking-url"},
        std::vector<std::string_view>{"--ranking-name", "<b>Tama</b>"},
        std::vector<std::string_view>{"--ranking-name", ""},
        std::vector<std::string_view>{"--renderer", "vulkan"},
        std::vector<std::string_view>{"--renderer"},
        std::vector<std::string_view>{"--headless", "--frames", "1", "--frame-stats"},
        std::vector<std::string_view>{"--headless", "--frames", "1", "--renderer", "gpu"},
        std::vector<std::string_view>{"--fullscren"}, std::vector<std::string_view>{"play"}));

TEST(CommandLine, TimedScreenshotsAreBoundedInNumber) {
  // Each one writes a picture: a hundred is plenty, thousands are a runaway script.
  std::vector<std::string_view> arguments;
  // Fills the list exactly to its limit, each entry with the latest time that is accepted. The
  // entries are identical, which shows that a repeated time and path count separately and are not
  // refused as duplicates.
  for (int i = 0; i < 100; ++i) {
    arguments.insert(arguments.end(), {"--screenshot-at", "86400:a.png"});
  }
  const auto hundred = parseCommandLine(arguments);
  ASSERT_TRUE(std::holds_alternative<desktop::Options>(hundred));
  EXPECT_EQ(std::get<desktop::Options>(hundred).screenshotsAt.size(), 100u);
  // The same arguments plus one more, the 101st. Its own time and path are valid, so the number
  // alone causes the refusal.
  arguments.insert(arguments.end(), {"--screenshot-at", "1:a.png"});
  const auto more = parseCommandLine(arguments);
  ASSERT_TRUE(std::holds_alternative<std::string>(more));
  // The refusal and the help each spell the limit out in words, so a change of the limit has to
  // reach both texts and this test.
  EXPECT_NE(std::get<std::string>(more).find("at most 100"), std::string::npos);
  EXPECT_NE(desktop::helpText().find("up to 100 times"), std::string::npos);
  // The help says how records and screenshots are written, and that a pipe blocks as for any
  // writer.
  EXPECT_NE(desktop::helpText().find("no partial file under the name"), std::string::npos);
  EXPECT_NE(desktop::helpText().find("a pipe with no reader blocks"), std::string::npos);
  // The help states the replay limit the reader applies.
  EXPECT_NE(desktop::helpText().find(std::to_string(sdl::kLargestRecordFile >> 20) + " MiB"),
            std::string::npos);
}

TEST(CommandLine, ARefusalQuotesTheArgumentEscapedAndCutShort) {
  // One MiB of text. The cases below hold views into this string, not copies, so it has to outlive
  // them.
  const std::string huge(1 << 20, 'x');
  // The refused text carries what could disturb a terminal: an escape sequence, a line break, a
  // bell and the byte 0x9b. That byte's literal is split in two because a hex escape takes in
  // every hex digit after it, and "\x9b5x5" would be read as the escape 9b5.
  const std::vector<std::vector<std::string_view>> cases = {{"--lang", "\x1b[2Jfr"},
                                                            {"--seed", "1\n2"},
                                                            {"--size",
                                                             "\x9b"
                                                             "5x5"},
                                                            {"--bogus\x07"},
                                                            {huge},
                                                            {"--screenshot-at", huge}};
  for (const auto& arguments : cases) {
    const auto result = parseCommandLine(arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    const std::string& message = std::get<std::string>(result);
    // The bound holds for the finished message, after escaping, so an argument of 1048576
    // characters must be cut and not just quoted.
    EXPECT_LT(message.size(), 400u);
    // Printable ASCII only, which rules out line breaks too. Where char is signed, 0x9b is
    // negative and fails the first comparison; where it is unsigned, it fails the second.
    EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) {
      return c >= ' ' && c <= '~';
    })) << message;
  }
}

// The position of a name in the array is the number expected for it, so the order easy, normal,
// hard is part of the check.
TEST(CommandLine, AutoplayNamesItsDifficulty) {
  const char* const names[] = {"easy", "normal", "hard"};
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    const auto result = parseCommandLine({"--autoplay", names[difficulty]});
    ASSERT_TRUE(std::holds_alternative<desktop::Options>(result)) << names[difficulty];
    EXPECT_EQ(std::get<desktop::Options>(result).autoplayDifficulty, difficulty);
  }
  EXPECT_FALSE(std::get<desktop::Options>(parseCommandLine({})).autoplayDifficulty);
}

TEST(CommandLine, RendererAndFrameStatsForTheWindow) {
  using desktop::RendererChoice;
  // An empty command line is valid. Were it refused, std::get would throw std::bad_variant_access,
  // which googletest reports as a failure of this test.
  EXPECT_EQ(std::get<desktop::Options>(parseCommandLine({})).renderer, RendererChoice::Auto);
  EXPECT_FALSE(std::get<desktop::Options>(parseCommandLine({})).frameStats);
  const std::pair<std::string_view, RendererChoice> choices[] = {
      {"auto", RendererChoice::Auto},
      {"gpu", RendererChoice::Gpu},
      {"software", RendererChoice::Software}};
  for (const auto& [name, choice] : choices) {
    // No --headless here: --frame-stats and the gpu renderer are both refused with it.
    const auto result = parseCommandLine({"--renderer", name, "--frame-stats"});
    ASSERT_TRUE(std::holds_alternative<desktop::Options>(result)) << name;
    EXPECT_EQ(std::get<desktop::Options>(result).renderer, choice) << name;
    EXPECT_TRUE(std::get<desktop::Options>(result).frameStats);
  }
}

// The names are written out by hand, not taken from the parser, so a new option is checked only
// once it is added to this list.
TEST(CommandLine, HelpNamesEveryOption) {
  const std::string help = desktop::helpText();
  for (const char* option :
       {"--help", "--fullscreen", "--lang", "--seed", "--data", "--save-dir", "--headless",
        "--frames", "--screenshot", "--screenshot-at", "--record", "--replay", "--showcase",
        "--size", "--autoplay", "--renderer", "--frame-stats", "--ranking-url", "--ranking-name"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

struct LocaleCase {
  const char* locale;
  const char* language;
};

// Lets googletest print a failing case as its locale instead of raw bytes. The quotes keep the
// empty locale visible.
std::ostream& operator<<(std::ostream& out, const LocaleCase& c) {
  return out << '"' << c.locale << '"';
}

class DesktopLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DesktopLocale, IsTheLocalesLanguageCode) {
  EXPECT_EQ(sdl::languageFromLocale(GetParam().locale), GetParam().language);
}

// A code is two or three lowercase letters, ending at the end of the text, '_' or '-':
// "ja_JP.UTF-8" gives "ja", while "jam" stays whole and is not taken for Japanese. All else falls
// back to "en": capitals, a single letter, a longer word, a stray character after the code, or
// nothing at all.
INSTANTIATE_TEST_SUITE_P(Locales, DesktopLocale,
                         ::testing::Values(LocaleCase{"ja", "ja"}, LocaleCase{"ja_JP.UTF-8", "ja"},
                                           LocaleCase{"ja-JP", "ja"},
                                           LocaleCase{"ja_JP@euro", "ja"},
                                           LocaleCase{"en_US.UTF-8", "en"},
                                           LocaleCase{"fr_FR", "fr"}, LocaleCase{"zh_CN", "zh"},
                                           LocaleCase{"ko_KR", "ko"}, LocaleCase{"jam", "jam"},
                                           LocaleCase{"JA", "en"}, LocaleCase{"english", "en"},
                                           LocaleCase{"j", "en"}, LocaleCase{"ja!", "en"},
                                           LocaleCase{"C", "en"}, LocaleCase{"", "en"}));

}  // namespace
