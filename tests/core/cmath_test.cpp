// Number formats and the shared arithmetic.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/cmath.h"

// Pins the exact text of the number formats and the results of the angle, percentage and gold
// arithmetic. Gold conversion drops fractions, and sums that leave the 32-bit range stop at its
// ends instead of wrapping round.
TEST(NumberFormat, ShortForm) {
  struct Case {
    int64_t in;
    const char* out;
  };
  // The suffix is not raised after rounding: 999999 is 999.999K and prints as 1000K, not 1M. 2125
  // is exactly halfway at 2.125K and gives 2.12K.
  for (auto c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1K"}, Case{1500, "1.5K"},
                 Case{2125, "2.12K"}, Case{1234567, "1.23M"}, Case{999999, "1000K"}, Case{-5, "-5"},
                 Case{45, "45"}, Case{2000000000, "2B"}, Case{1000000000000000LL, "1Q"}})
    EXPECT_EQ(ShortNumber(c.in), c.out) << c.in;
}

TEST(NumberFormat, WithKAndPostfix) {
  EXPECT_EQ(CMath::FormatNumberWithK(9999), "9,999");
  EXPECT_EQ(CMath::FormatNumberWithK(12345), "12.3K");
  EXPECT_EQ(CMath::FormatNumberWithK(1500000), "1,500K");
  EXPECT_EQ(CMath::FormatNumberWithK(12345678), "12.3KK");
  EXPECT_EQ(CMath::GetIndexPostFix(1), "1st");
  EXPECT_EQ(CMath::GetIndexPostFix(3), "3rd");
  EXPECT_EQ(CMath::GetIndexPostFix(11), "11th");
  EXPECT_EQ(CMath::GetIndexPostFix(22), "22th");
  // 7 percent of 50 is 3.5, and the integer form drops the half.
  EXPECT_EQ(CMath::GetPercentage(7, 50), 3);
  EXPECT_FLOAT_EQ(CMath::GetPercentage(4.0f), 25.0f);
  EXPECT_EQ(FloatText(45.0f), "45");
  EXPECT_EQ(FloatText(20.5f), "20.5");
}

TEST(CMathAngle, SignedAngle) {
  EXPECT_EQ(CMath::GetAngle(eng::Vec3(0), eng::Vec3(1, 0, 0)), 0.0f);
  EXPECT_NEAR(CMath::GetAngle(eng::Vec3(0, 0, 1), eng::Vec3(1, 0, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(CMath::GetAngle(eng::Vec3(1, 0, 0), eng::Vec3(0, 0, 1)), -90.0f, 1e-3f);
}

TEST(GoldArithmetic, WholeUnitsAndSaturation) {
  EXPECT_EQ(WholeGold(0.0f), 0);
  EXPECT_EQ(WholeGold(44.99f), 44);  // the fraction is dropped, never rounded up
  EXPECT_EQ(WholeGold(3.0e9f), 3000000000LL);
  EXPECT_EQ(SaturatingAdd(2, 3), 5);
  EXPECT_EQ(SaturatingAdd(2, -3), -1);
  EXPECT_EQ(SaturatingAdd(2147483000, 1000), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(SaturatingAdd(-2147483000, -1000), -2147483647 - 1);
}
