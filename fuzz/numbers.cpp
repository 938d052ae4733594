// The game's number formats on any number: short coin counts ("1.5K"), the thousands form, float
// labels (which must read back as the same float), and the saturating and whole-gold arithmetic.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/cmath.h"
#include "fuzz/fuzz_input.h"

namespace {
// Draws numbers from the input in a fixed order, passes each to a formatter or arithmetic helper,
// and aborts with a message when a result breaks its rule. Each draw consumes bytes, so reordering
// them changes what an existing input tests; a short input reads as zeros.
void Check(bool ok, const char* what, const std::string& text = "") {
  if (!ok) {
    std::fprintf(stderr, "numbers: %s: \"%s\"\n", what, text.c_str());
    std::abort();
  }
}
bool Plain(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int64_t money = in.Take<int64_t>();
  const std::string shortText = ShortNumber(money);
  Check(Plain(shortText), "ShortNumber", shortText);
  if (money >= 0 && money < 1000)
    Check(shortText == std::to_string(money), "under 1000", shortText);

  const double d = in.Take<double>();
  const std::string k = CMath::FormatNumberWithK(d);
  // Looser than the other text checks: a huge double written out in full can need 309 digits,
  // beyond the 64 Plain allows.
  Check(Plain(k) || k.size() <= 400, "FormatNumberWithK", k);

  const float f = in.Take<float>();
  const std::string ft = FloatText(f);
  Check(Plain(ft), "FloatText", ft);
  if (std::isfinite(f)) {
    float back = 0;
    // The whole text must be consumed, not just a numeric prefix. NaN is kept out because it never
    // equals itself.
    auto [p, ec] = std::from_chars(ft.data(), ft.data() + ft.size(), back);
    Check(ec == std::errc() && p == ft.data() + ft.size() && back == f, "FloatText reads back", ft);
  }

  const int a = in.Take<int>();
  const int64_t b = in.Take<int64_t>();
  const int sum = SaturatingAdd(a, b);
  // Summed in floating point, since adding to an int64_t near its limit could overflow.
  const long double exact = static_cast<long double>(a) + static_cast<long double>(b);
  if (exact >= std::numeric_limits<int>::max()) {
    Check(sum == std::numeric_limits<int>::max(), "saturates up");
  } else if (exact <= std::numeric_limits<int>::min()) {
    Check(sum == std::numeric_limits<int>::min(), "saturates down");
  } else {
    Check(sum == a + b, "adds");
  }

  const float gold = in.Take<float>();
  const int64_t whole = WholeGold(gold);
  // The bound keeps the cast to int64_t within range.
  if (std::isfinite(gold) && std::fabs(gold) < 1e15f)
    Check(whole == static_cast<int64_t>(std::trunc(gold)), "whole gold drops the fraction");

  Check(Plain(CMath::GetIndexPostFix(in.Take<int>())), "GetIndexPostFix");
  return 0;
}
