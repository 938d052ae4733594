/*
 * Converts between clock readings, local calendar fields and text. Current time comes through
 * NowTime, so a replaced clock reaches Now and SecondsSince alike. Parse splits the text, has
 * Number convert each part and checks the ranges last, so a caller gets a real calendar date or
 * nullopt.
 */
#include "services/time_stamp.h"

#include <array>

namespace {

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// month must be 1 to 12, as it indexes the table; Parse tests that before calling.
int DaysIn(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// A plain decimal number of at most nine digits (no sign, no spaces).
std::optional<int> Number(std::string_view s) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

LocalDateTime LocalDateTime::FromTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime LocalDateTime::Now() { return FromTime(TimeStamp::NowTime()); }

std::time_t LocalDateTime::ToTime() const {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // whatever the zone's rules say for that day
  return std::mktime(&tm);
}

namespace TimeStamp {

std::time_t NowTime() { return clock ? clock() : std::time(nullptr); }

std::string Format(const LocalDateTime& t) {
  return std::to_string(t.year) + "_" + std::to_string(t.month) + "_" + std::to_string(t.day) +
         "_" + std::to_string(t.hour) + "_" + std::to_string(t.minute) + "_" +
         std::to_string(t.second);
}

std::string Now() { return Format(LocalDateTime::Now()); }

std::optional<LocalDateTime> Parse(std::string_view text) {
  std::array<int, 6> v{};
  size_t at = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (at > text.size()) return std::nullopt;
    // With no '_' left, find gives npos and min cuts it to the text's length; `at` then lands one
    // past the end, and a further part fails the test above.
    const size_t end = std::min(text.find('_', at), text.size());
    const auto n = Number(text.substr(at, end - at));
    if (!n) return std::nullopt;
    v[i] = *n;
    at = end + 1;
  }
  LocalDateTime t{v[0], v[1], v[2], v[3], v[4], v[5]};
  // 2023_2_29_0_0_0 is refused here, as that February has 28 days.
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysIn(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

double SecondsSince(const LocalDateTime& from) { return std::difftime(NowTime(), from.ToTime()); }

}  // namespace TimeStamp
