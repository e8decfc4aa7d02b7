// Decimal numbers from text: what std::from_chars takes in its general format is read exactly,
// and the extras strtod alone would take (spaces, '+', hexadecimal, inf, nan) are refused.
#include "engine/core/decimal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

struct Case {
  std::string_view text;
  std::optional<double> value;
};

class DecimalTest : public testing::TestWithParam<Case> {};

TEST_P(DecimalTest, ReadsTheWholeTextOrNothing) {
  EXPECT_EQ(engine::parseDecimal(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, DecimalTest,
                         testing::Values(Case{"0", 0.0}, Case{"-12.5", -12.5}, Case{"3.", 3.0},
                                         Case{".25", 0.25}, Case{"1.5e3", 1500.0},
                                         Case{"2E-2", 0.02}, Case{"7e+1", 70.0},
                                         Case{"", std::nullopt}, Case{"-", std::nullopt},
                                         Case{".", std::nullopt}, Case{" 1", std::nullopt},
                                         Case{"1 ", std::nullopt}, Case{"+1", std::nullopt},
                                         Case{"0x10", std::nullopt}, Case{"inf", std::nullopt},
                                         Case{"nan", std::nullopt}, Case{"1e", std::nullopt},
                                         Case{"1e+", std::nullopt}, Case{"1.2.3", std::nullopt},
                                         Case{"--1", std::nullopt}, Case{"1e999", std::nullopt}));

TEST(DecimalFloatTest, RoundsOnceToTheNearestFloat) {
  // 9 significant digits name every float exactly; a detour through double could round twice.
  for (const float value : {0.1f, 1024.5f, -3.3333333f, 1.0e-7f, 123456.79f}) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    EXPECT_EQ(engine::parseDecimalFloat(text), value) << text;
  }
  EXPECT_EQ(engine::parseDecimalFloat("1e60"), std::nullopt);
  EXPECT_EQ(engine::parseDecimalFloat("1,5"), std::nullopt);
}

}  // namespace
