// The floating-point conversions of platform/charconv.h, which the browser build uses, against the
// desktop's standard library: the same text for every float, the same values and stopping points
// for what the option parsers read.
#include "platform/charconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// Runs the writers and the reader of eng::charconv beside std::to_chars and std::from_chars and
// requires the same result from both. Two helpers turn a value into general-format text, one per
// library, and the writing tests compare those strings. The shortest-form test compares inside a
// lambda, and the reading test compares error code, stopping offset and value. Inputs are chosen
// edge cases plus random bit patterns from fixed seeds, so a failing value comes up again on the
// next run.
template <class T>
std::string Standard(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
  return std::string(buf, r.ptr);
}

// The text ends at r.ptr, with no terminator looked for. A conversion error is recorded by EXPECT
// without stopping, so the caller's comparison still runs.
template <class T>
std::string StandIn(T v) {
  char buf[64];
  auto r = eng::charconv::ToCharsGeneral(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

}  // namespace

TEST(CharconvTest, FloatsWriteAsTheStandardLibraryWritesThem) {
  const float edges[] = {0.0f,
                         -0.0f,
                         1.0f,
                         60.0f,
                         -60.0f,
                         0.1f,
                         1.0f / 3.0f,
                         100000.0f,
                         999999.9f,
                         1e6f,
                         1234567.0f,
                         16777216.0f,
                         1e-4f,
                         9.99e-5f,
                         1.25e-4f,
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
  // Comparing text rather than values keeps 0.0f and -0.0f apart, which compare equal as floats.
  for (float v : edges) EXPECT_EQ(StandIn(v), Standard(v)) << v;
  // Every kind of bit pattern: random ones, and round numbers of every magnitude.
  std::mt19937 rng(7);
  for (int i = 0; i < 100000; ++i) {
    const float v = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isnan(v)) continue;
    // The message gives the bits, because a streamed float is rounded to six digits and would not
    // identify the value.
    ASSERT_EQ(StandIn(v), Standard(v)) << std::bit_cast<uint32_t>(v);
  }
  // The ends go past the normal range on purpose: 1e-40 is subnormal, and 9.75 times 1e38
  // overflows to infinity.
  for (int e = -40; e <= 38; ++e)
    for (float m : {1.0f, 1.5f, 2.5f, 9.75f}) {
      const float v = m * std::pow(10.0f, static_cast<float>(e));
      ASSERT_EQ(StandIn(v), Standard(v)) << v;
    }
}

TEST(CharconvTest, DoublesWriteAsTheStandardLibraryWritesThem) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::bit_cast<double>(static_cast<uint64_t>(rng()));
    if (std::isnan(v)) continue;
    ASSERT_EQ(StandIn(v), Standard(v)) << std::bit_cast<uint64_t>(v);
  }
  for (double v : {0.0, 0.1, 60.0, 123456.0, 1234567.0, 1e-5, 5e-324, 1.7976931348623157e308})
    EXPECT_EQ(StandIn(v), Standard(v)) << v;
}

TEST(CharconvTest, ShortestFormsWriteAsTheStandardLibraryWritesThem) {
  // Without a format argument std::to_chars picks the shorter of fixed and scientific, so 1e5
  // becomes "1e+05" rather than "100000".
  auto check = [](auto v) {
    char a[64], b[64];
    auto ra = std::to_chars(a, a + sizeof a, v);
    auto rb = eng::charconv::ToCharsShortest(b, b + sizeof b, v);
    return std::string(a, ra.ptr) == std::string(b, rb.ptr);
  };
  std::mt19937_64 rng(5);
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(static_cast<uint64_t>(rng()));
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (!std::isnan(d)) {
      ASSERT_TRUE(check(d)) << d;
    }
    if (!std::isnan(f)) {
      ASSERT_TRUE(check(f)) << f;
    }
  }
  for (double v : {0.0, 1.0, 60.0, 1e5, 1234567.0, 1e21, 1e22, 0.001, 1.5e-7, 123.456, 2.5})
    EXPECT_TRUE(check(v)) << v;
}

TEST(CharconvTest, DoublesReadAsTheStandardLibraryReadsThem) {
  const char* inputs[] = {"0",
                          "1.5",
                          "-2.25",
                          "17",
                          ".5",
                          "5.",
                          "1e3",
                          "1e",
                          "1e+",
                          "2E-2",
                          "abc",
                          "",
                          "-",
                          "+1",
                          " 1",
                          "-+1",
                          "- 1",
                          "0x10",
                          "-0x1p3",
                          "1e400",
                          "-1e400",
                          "1e-400",
                          "inf",
                          "-inf",
                          "nan",
                          "3.0s",
                          "12,5",
                          "0.000001",
                          "1.7976931348623157e308"};
  for (const char* s : inputs) {
    SCOPED_TRACE(s);
    const char* end = s + std::strlen(s);
    // Both start from the same odd value because std::from_chars leaves its output alone on
    // failure: after "abc" both must still hold -7.
    double want = -7.0, got = -7.0;
    auto a = std::from_chars(s, end, want);
    auto b = eng::charconv::FromChars(s, end, got);
    EXPECT_EQ(b.ec, a.ec);
    // The offset shows how much was consumed: "3.0s" stops after 3 characters, and "1e+" after 1,
    // since an exponent without digits is not taken.
    EXPECT_EQ(b.ptr - s, a.ptr - s);
    // A NaN is unequal even to itself, so EXPECT_EQ could not accept a matching pair.
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(got, want);
  }
}
