// Small shared arithmetic and the game's number formats.
#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"

enum class suffixes { p = 0, K = 1, M = 2, B = 3, T = 4, Q = 5 };

struct CMath {
  // Signed angle in degrees between a and b, negative when turning from a to b goes clockwise
  // seen from above.
  static float GetAngle(const eng::Vec3& a, const eng::Vec3& b);
  static float GetPercentage(float number);
  static int GetPercentage(int value, int percentageValue);
  static std::string FormatNumberWithK(double num);
  static std::string GetIndexPostFix(int index);
};

// Gold is kept in floats where it is held a little at a time (a bag, the lift) and in doubles where
// it piles up (a box); coins, counters and labels count its whole units, the fraction dropped.
int64_t WholeGold(float gold);
int64_t WholeGold(double gold);
// a + b, held at the ends of the 32-bit range instead of wrapping (balances and counters).
int SaturatingAdd(int a, int64_t b);

// The short number format: 1.5K, 2.37M, 1000K for 999999; zero and negatives in plain digits.
std::string ShortNumber(int64_t money);
// A float the way the default decimal rendering shows it: shortest text that reads back the same
// value, no exponent for everyday magnitudes ("45", "20.5").
std::string FloatText(float value);
