// The time-stamp string of the offers and the rating prompt: the local date and time as six plain
// decimal numbers joined by '_' (year, month, day, hour, minute, second), 7 March 2024 09:05:00
// being "2024_3_7_9_5_0". All six come from one reading of the local clock.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;

  // The local clock, read once.
  static LocalDateTime Now();
  static LocalDateTime FromTime(std::time_t t);
  // Seconds since 1970 (UTC) of this local moment.
  std::time_t ToTime() const;
};

namespace TimeStamp {

// Tests set the clock the stamps read (seconds since 1970, UTC); empty reads the system clock.
inline std::function<std::time_t()> clock;
std::time_t NowTime();

std::string Format(const LocalDateTime& t);
std::string Now();
// The date-time the first six parts hold; parts beyond the sixth are ignored. nullopt when a part
// is missing, is not a plain decimal number, or the six do not make a valid date and time.
std::optional<LocalDateTime> Parse(std::string_view text);
// Seconds from `from` to now (negative when `from` lies in the future).
double SecondsSince(const LocalDateTime& from);

}  // namespace TimeStamp
