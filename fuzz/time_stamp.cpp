// The offers' and the rating prompt's stored time stamps on any bytes: a stamp is read or refused
// without a crash, what is read is a real date and time that writes back to a stamp reading the
// same, and the seconds since it are a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/check.h"
#include "services/time_stamp.h"

namespace {
constexpr fuzz::Checker Check{"time_stamp"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool fixed = (
      TimeStamp::clock = [] { return std::time_t{1767225600}; }, true);
  (void)fixed;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<LocalDateTime> t = TimeStamp::Parse(text);
  if (!t) return 0;
  Check(t->year >= 1 && t->year <= 9999 && t->month >= 1 && t->month <= 12 && t->day >= 1 &&
            t->day <= 31 && t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59 &&
            t->second >= 0 && t->second <= 59,
        "a read stamp is a real date and time");
  const std::optional<LocalDateTime> again = TimeStamp::Parse(TimeStamp::Format(*t));
  Check(again && *again == *t, "a stamp writes back the same");
  Check(!std::isnan(TimeStamp::SecondsSince(*t)), "the time since it is a number");
  return 0;
}
