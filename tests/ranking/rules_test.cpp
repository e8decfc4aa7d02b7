// The rules the service and the clients share: board ranges, names, player ids, rates, options.
#include <gtest/gtest.h>

#include <set>

#include "ranking/boards.h"
#include "ranking/player_key.h"
#include "ranking/player_name.h"
#include "ranking/player_token.h"
#include "ranking/service/rate_limiter.h"
#include "ranking/service/service_options.h"

namespace ranking {
namespace {

// The rows sit at or just past the ends of a board's range, so that an off-by-one in a limit
// shows. A counter board, for one, takes 999'999'999 and refuses one more.
TEST(Boards, RangesFollowWhatTheGameCanProduce) {
  // Taken from the catalogue instead of written as a number, so that both edge rows for board 7
  // move along when trophies are added.
  constexpr auto kTrophies = static_cast<std::int64_t>(pawsprint::catalogue::kTrophyCount);
  struct Case {
    int board;
    std::int64_t value;
    bool allowed;
  };
  const Case cases[] = {
      {0, 1, true},
      {0, 0, false},
      {5, 999'999'999, true},
      {5, 1'000'000'000, false},
      // One per trophy of the catalogue, and no more.
      {7, kTrophies, true},
      {7, kTrophies + 1, false},
      {8, -1, false},
      {6, 999'999'999, true},
  };
  for (const Case& c : cases) {
    // valueProblem gives nothing for a value the board takes, hence the negation. The result of
    // boardById is dereferenced unchecked, so the table may name existing boards only.
    EXPECT_EQ(!valueProblem(*boardById(c.board), c.value), c.allowed)
        << "board " << c.board << " value " << c.value;
  }
  EXPECT_EQ(boardByName("hard-secret")->id, 5);
  EXPECT_EQ(boardByName("8")->key, "total-fish");
  // A name must match a whole key or a whole board number: "05x" is not read as 5, and "Easy"
  // differs from the key "easy" by its capital.
  for (const auto* name : {"", "9", "-1", "05x", "Easy"}) {
    EXPECT_FALSE(boardByName(name)) << name;
  }
}

// Length counts characters, not bytes: sixteen kana take 48 bytes of UTF-8 and pass, while a
// seventeenth is refused just as a seventeenth Latin letter is.
TEST(PlayerName, AcceptsShortPrintableNamesAndRefusesTheRest) {
  struct Case {
    const char* name;
    bool allowed;
  };
  // The override character stands in a literal of its own because a hex escape takes in every hex
  // digit after it: written together, \xAE would swallow the e of "evil".
  const Case cases[] = {
      {"Mike", true},
      {"tama-2_b.c", true},
      {"Kuro Neko", true},
      {"みけネコ三毛", true},
      {"ＡＢＣ１２３", true},
      {"Abcdefghijklmnop", true},    // 16
      {"Abcdefghijklmnopq", false},  // 17
      {"あいうえおかきくけこさしすせそた", true},
      {"あいうえおかきくけこさしすせそたち", false},
      {"", false},
      {" Mike", false},
      {"Mike ", false},
      {"Mi  ke", false},
      {"<script>", false},
      {"a&b", false},
      {"tab\there", false},
      {"\xE2\x80\xAE"
       "evil",
       false},                  // right-to-left override
      {"\xC3\x28", false},      // broken sequence
      {"\xC0\xAF", false},      // overlong '/'
      {"\xED\xA0\x80", false},  // surrogate
      {"caf\xC3\xA9", false},   // accented letters are outside the set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!nameProblem(c.name), c.allowed) << c.name;
  }
}

TEST(PlayerToken, IsRandomHexAndOnlyItsHashIsKept) {
  // A set drops duplicates, so its size of 100 at the end proves that no two tokens were equal.
  std::set<std::string> seen;
  for (int index = 0; index < 100; ++index) {
    const auto token = newPlayerToken();
    ASSERT_TRUE(token);
    EXPECT_TRUE(isPlayerToken(*token)) << *token;
    seen.insert(*token);
  }
  EXPECT_EQ(seen.size(), 100u);
  // Near misses: nothing at all, 31 digits, capitals, a g in the last place, and 33 digits.
  for (const auto* text :
       {"", "0123456789abcdef0123456789abcde", "0123456789ABCDEF0123456789abcdef",
        "0123456789abcdef0123456789abcdeg", "0123456789abcdef0123456789abcdef0"}) {
    EXPECT_FALSE(isPlayerToken(text)) << text;
  }
  // SHA-256 of the 32 digits, the standard test vector of "abc" shows it is the real digest.
  EXPECT_EQ(playerKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The logged tag shares nothing with the key's digits, of which the public default name shows
  // the first six.
  for (int index = 0; index < 200; ++index) {
    const std::string key = playerKey("player " + std::to_string(index));
    const std::string tag = logTag(key);
    EXPECT_EQ(tag.size(), 8u);
    EXPECT_EQ(tag, logTag(key)) << "the same player always has the same tag";
    // substr(4) cuts the "Cat-" in front of a default name and leaves the six digits. A tag
    // beginning with them would tie a log line to a name on a public board.
    EXPECT_FALSE(tag.starts_with(defaultName(key).substr(4))) << key << " " << tag;
    EXPECT_FALSE(key.starts_with(tag)) << key << " " << tag;
  }
}

TEST(RateLimiter, RefillsAtTheRateAndTellsHowLongToWait) {
  RateLimiter limiter(Rate{3, std::chrono::seconds(60)});
  // The time is handed to each call, so refilling is tested without sleeping.
  const auto start = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int index = 0; index < 3; ++index) {
    EXPECT_FALSE(limiter.take("a", start)) << index;
  }
  // Three tokens in 60 seconds make one every 20. take gives nothing when it lets the caller
  // through and the wait when it refuses.
  EXPECT_EQ(limiter.take("a", start), std::chrono::seconds(20));
  EXPECT_FALSE(limiter.take("b", start)) << "keys are apart";
  // After 15 seconds three quarters of a token are back and 5 seconds are missing. The refused
  // call costs nothing, or the next one at 20 seconds would fail.
  EXPECT_EQ(limiter.take("a", start + std::chrono::seconds(15)), std::chrono::seconds(5));
  EXPECT_FALSE(limiter.take("a", start + std::chrono::seconds(20)));
  EXPECT_TRUE(limiter.take("a", start + std::chrono::seconds(21)));
}

TEST(RateLimiter, KeepsABoundedNumberOfKeys) {
  // One token an hour and an unchanging `now` mean that a key still remembered is refused the
  // second time, which is how the test sees whether it is held.
  RateLimiter limiter(Rate{1, std::chrono::seconds(3600)}, 10);
  const auto now = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int index = 0; index < 1000; ++index) {
    limiter.take("flood" + std::to_string(index), now);
  }
  // The flood could not keep the earliest keys limited for ever, but neither did it grow: the
  // newest key is still held.
  EXPECT_TRUE(limiter.take("flood999", now));
  EXPECT_FALSE(parseRate("10"));
  EXPECT_FALSE(parseRate("0/60"));
  EXPECT_FALSE(parseRate("10/-1"));
  EXPECT_EQ(parseRate("10/60")->burst, 10);
}

TEST(ServiceOptions, ReadsTheCommandLine) {
  const auto parsed = parseServiceOptions({"--listen", "0.0.0.0:9000", "--db=x.db", "--postgres",
                                           "dbname=r", "--static", "web", "--player-rate", "2/10",
                                           "--threads", "4", "--db-connections", "3", "--quiet"});
  // The message is built only when the assertion fails. Evaluated on success, std::get would
  // throw, as the variant then holds the options.
  ASSERT_TRUE(std::holds_alternative<ServiceOptions>(parsed)) << std::get<std::string>(parsed);
  const auto& options = std::get<ServiceOptions>(parsed);
  EXPECT_EQ(options.host, "0.0.0.0");
  EXPECT_EQ(options.port, 9000);
  EXPECT_EQ(options.sqlitePath, "x.db");
  EXPECT_EQ(options.postgres, "dbname=r");
  EXPECT_EQ(options.staticDirectory, "web");
  EXPECT_EQ(options.playerRate.burst, 2);
  EXPECT_EQ(options.threads, 4);
  EXPECT_EQ(options.databaseConnections, 3);
  EXPECT_TRUE(options.quiet);
  // Without --listen the service stays on loopback and is not reachable from other machines.
  EXPECT_EQ(std::get<ServiceOptions>(parseServiceOptions({})).host, "127.0.0.1");
  // In order: no port, a port above 65535, two counts of zero, an unreadable rate, an unknown
  // option, and an option whose value is missing.
  for (const auto& bad : std::vector<std::vector<std::string_view>>{{"--listen", "nowhere"},
                                                                    {"--listen", "a:70000"},
                                                                    {"--threads", "0"},
                                                                    {"--db-connections", "0"},
                                                                    {"--address-rate", "x"},
                                                                    {"--frobnicate"},
                                                                    {"--db"}}) {
    EXPECT_TRUE(std::holds_alternative<std::string>(parseServiceOptions(bad))) << bad.front();
  }
}

}  // namespace
}  // namespace ranking
