/*
 * Checks the scrambling of integers and texts for storage. An integer is changed by xorInt,
 * written in decimal and scrambled again as text, so the tests cover each layer as well as the
 * full round trip. Most integer tests share one list of samples, while a parameterised suite feeds
 * in damaged texts that must yield no value.
 */
#include "core/scrambled_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/custom_user_default.h"
#include "core/player_data_tables.h"

namespace pawsprint {
namespace {

using player_data::kIntScrambleKey;

// Edge values, then a sweep across the whole int range.
std::vector<int> sampleInts() {
  // The key XOR itself is 0 and the key XOR its complement is -1, so the entries built from the
  // key aim at very short results. Duplicates in the list do no harm.
  std::vector<int> values{INT_MIN,
                          INT_MIN + 1,
                          -999'999'999,
                          -1,
                          0,
                          1,
                          9,
                          10,
                          70,
                          kCounterMax,
                          INT_MAX - 1,
                          INT_MAX,
                          kIntScrambleKey,
                          ~kIntScrambleKey,
                          -kIntScrambleKey};
  // The counter is 64 bits wide because it has to pass INT_MAX to end the loop, which would
  // overflow an int. The odd step also varies the low bits; a step of 65,536 would leave the low
  // 16 bits zero in every swept value. It adds 65,552 samples.
  for (std::int64_t v = INT_MIN; v <= INT_MAX; v += 65'521) {
    values.push_back(static_cast<int>(v));
  }
  return values;
}

TEST(ScrambledInt, EveryValueSurvivesAWriteAndARead) {
  for (const int value : sampleInts()) {
    // ASSERT stops at the first bad sample, where EXPECT could report tens of thousands.
    ASSERT_EQ(unscrambleInt(scrambleInt(value)), value) << value;
  }
}

TEST(ScrambledInt, StoredTextNeverShowsTheNumber) {
  for (const int value : sampleInts()) {
    const std::string stored = scrambleInt(value);
    ASSERT_NE(stored, std::to_string(value)) << value;
    // Text scrambling keeps the length, so the stored size is that of the decimal form of
    // xorInt(value), not of value itself. The next check rules out zero bytes, which would cut the
    // text short if it were read as a C string.
    ASSERT_EQ(stored.size(), std::to_string(CustomUserDefault::xorInt(value)).size()) << value;
    ASSERT_EQ(stored.find('\0'), std::string::npos) << value;
  }
}

TEST(ScrambledInt, XorIntIsItsOwnInverseAndChangesTheValue) {
  for (const int value : sampleInts()) {
    ASSERT_EQ(CustomUserDefault::xorInt(CustomUserDefault::xorInt(value)), value);
    ASSERT_NE(CustomUserDefault::xorInt(value), value);
  }
}

TEST(ScrambledText, XorStringIsItsOwnInverseForEveryStoredText) {
  std::vector<std::string> texts{"notChara", "notRide",          "notBgm",
                                 "notSound", "AdvertiseBonusOn", "ReviewBonusOn",
                                 "",         "-2147483648",      "0123456789"};
  for (const std::string_view token : player_data::kFlagTokens) {
    texts.emplace_back(token);
  }
  for (const std::string& text : texts) {
    const std::string scrambled = CustomUserDefault::xorString(text);
    EXPECT_EQ(scrambled.size(), text.size()) << text;
    // An empty text has no characters to change, so it is exempt from having to differ.
    EXPECT_TRUE(text.empty() || scrambled != text) << text;
    EXPECT_EQ(CustomUserDefault::xorString(scrambled), text) << text;
  }
}

TEST(ScrambledText, ChangeStringCharMakesAZeroTerminatedCopy) {
  // The explicit length keeps the inner zero; without it the string would end at "ab". The copy
  // then holds five chars: a, b, zero, c and the terminator.
  const std::string text("ab\0c", 4);
  const std::vector<char> copy = CustomUserDefault::changeStringChar(text);
  ASSERT_EQ(copy.size(), text.size() + 1);
  EXPECT_EQ(std::string(copy.data(), text.size()), text);
  EXPECT_EQ(copy.back(), '\0');
  EXPECT_EQ(CustomUserDefault::changeStringChar("").size(), 1u);
}

// Stored texts that a damaged or hand-edited store may hold: none decodes to a number.
class DamagedScrambledInt : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedScrambledInt, DoesNotDecode) {
  // An empty optional keeps a failed read distinct from a stored 0.
  EXPECT_EQ(unscrambleInt(GetParam()), std::nullopt);
}

// Cases wrapped in xorString unscramble to exactly the text shown, so it is the number parsing
// that has to refuse them. The first two are passed as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedScrambledInt,
    ::testing::Values(std::string(),                                // missing key
                      std::string("123"),                           // written unscrambled
                      CustomUserDefault::xorString("12x"),          // trailing junk
                      CustomUserDefault::xorString(" 12"),          // leading blank
                      CustomUserDefault::xorString("+12"),          // a plus sign
                      CustomUserDefault::xorString("--1"),          // a doubled sign
                      CustomUserDefault::xorString("-"),            // a sign alone
                      CustomUserDefault::xorString("2147483648"),   // above INT_MAX
                      CustomUserDefault::xorString("-2147483649"),  // below INT_MIN
                      CustomUserDefault::xorString("1e5"),          // not base 10 digits
                      CustomUserDefault::xorString("notChara")));   // a marker, not a number

}  // namespace
}  // namespace pawsprint
