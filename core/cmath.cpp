#include "core/cmath.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

int64_t WholeGold(double gold) {
  // Held inside what an int64 holds (a larger double would not convert); nothing for a NaN.
  if (!(std::fabs(gold) < 9.2e18)) return std::isnan(gold) ? 0 : gold > 0 ? INT64_MAX : INT64_MIN;
  return static_cast<int64_t>(std::trunc(gold));
}

int64_t WholeGold(float gold) {
  // Held inside what an int64 holds (a float past it would not convert); nothing for a NaN.
  if (!(std::fabs(gold) < 9.2e18f)) return std::isnan(gold) ? 0 : gold > 0 ? INT64_MAX : INT64_MIN;
  return static_cast<int64_t>(std::trunc(gold));
}

int SaturatingAdd(int a, int64_t b) {
  // b beyond twice the 32-bit range saturates all the same, and held there the sum cannot wrap.
  b = std::clamp<int64_t>(b, -(int64_t{1} << 33), int64_t{1} << 33);
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(a) + b,
                                              std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

#include "platform/charconv.h"

namespace {

// Up to `decimals` decimals, trailing zeros and point dropped.
std::string Trimmed(double v, int decimals) {
  char buf[64];
  // As "%.*f" prints it, without the formatting machinery of printf.
  const auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string WithThousands(double v) {
  // Held inside what a long long holds, so that rounding and the sign never overflow.
  long long n = std::llround(std::clamp(v, -9e18, 9e18));  // halves away from zero
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  int c = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (c && c % 3 == 0) out.push_back(',');
    out.push_back(*it);
    ++c;
  }
  if (n < 0) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

float CMath::GetAngle(const eng::Vec3& a, const eng::Vec3& b) {
  double la = glm::length(a), lb = glm::length(b);
  if (la * lb < 1e-15) return 0.0f;
  double c = std::clamp(static_cast<double>(glm::dot(a, b)) / (la * lb), -1.0, 1.0);
  float angle = static_cast<float>(std::acos(c) * 57.29578);
  return a.z * b.x - a.x * b.z < 0 ? -angle : angle;
}

float CMath::GetPercentage(float number) { return 100.0f / number; }

int CMath::GetPercentage(int value, int percentageValue) {
  return static_cast<int>(static_cast<int64_t>(value) * percentageValue / 100);
}

std::string CMath::FormatNumberWithK(double num) {
  // Only a finite count has a form; an infinite one would divide by 1000 for ever.
  if (!std::isfinite(num)) return "0";
  std::string thousands;
  for (; num >= 100000; num /= 1000) thousands += "K";
  if (num >= 10000) return Trimmed(std::round(num / 1000 * 10) / 10, 1) + "K" + thousands;
  return WithThousands(num) + thousands;
}

std::string CMath::GetIndexPostFix(int index) {
  switch (index) {
    case 1:
      return "1st";
    case 2:
      return "2nd";
    case 3:
      return "3rd";
    default:
      return std::to_string(index) + "th";
  }
}

std::string ShortNumber(int64_t money) {
  static const char* kLetters[] = {"", "K", "M", "B", "T", "Q"};
  // The largest letter whose unit the amount reaches; none below 1.
  int letter = -1;
  for (int n = 0; n < 6 && std::pow(10.0, 3 * n) <= static_cast<double>(money); ++n) letter = n;
  if (letter < 0) return std::to_string(money);
  double scaled = static_cast<double>(money) / std::pow(10.0, 3 * letter);
  double rounded = std::nearbyint(scaled * 100.0) / 100.0;  // ties to the even neighbour
  return Trimmed(rounded, 2) + kLetters[letter];
}

std::string FloatText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}
