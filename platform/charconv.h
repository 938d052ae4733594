// <charconv>, with floating-point std::from_chars and std::to_chars (shortest general form) where
// the standard library has only the integer ones (the version-13 libc++ of the browser
// toolchain). The versions in eng::charconv are complete and give the text and values of the
// desktop's standard library for the general format; tests compare the two.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace eng::charconv {

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  // No leading space or '+', and no hexadecimal form: "0x1p3" reads as the 0 before the 'x'.
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, std::errc::invalid_argument};
  std::string text(first, last);
  const size_t sign = text[0] == '-' ? 1 : 0;
  if (sign && text.size() > 1 &&
      (text[1] == '+' || text[1] == '-' || std::isspace(static_cast<unsigned char>(text[1]))))
    return {first, std::errc::invalid_argument};
  if (text.size() > sign + 1 && text[sign] == '0' &&
      (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE && (v == 0.0 || std::isinf(v))) return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

// `value` in scientific notation with the fewest significant digits that read back as the same
// value (the type's most when no fewer do), in `sci`; returns the length and, in `digits`, how
// many digits.
template <class T>
int ShortestScientific(char (&sci)[64], T value, int& digits) {
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  const double v = static_cast<double>(value);
  for (digits = 1; digits < kMaxDigits; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
    const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(sci, nullptr))
                                              : static_cast<T>(std::strtod(sci, nullptr));
    if (back == value) break;
  }
  return std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
}

// The fewest significant digits that read back as the same value; fixed notation for decimal
// exponents from -4 to 5, scientific otherwise (as the desktop's library writes them).
template <class T>
std::to_chars_result ToCharsGeneral(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  if (std::isnan(value)) {
    n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
  } else {
    int digits = 0;
    n = ShortestScientific(buf, value, digits);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (exponent >= -4 && exponent < 6)
      n = std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent),
                        static_cast<double>(value));
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

// The shortest text that reads back as the same value, fixed or scientific, whichever is
// shorter (fixed on a tie), as std::to_chars without a format writes it.
template <class T>
std::to_chars_result ToCharsShortest(char* first, char* last, T value) {
  char fixed[64], sci[64];
  auto f = ToCharsGeneral(fixed, fixed + sizeof fixed, value);
  if (std::isnan(value) || std::isinf(value)) {
    if (f.ptr - fixed > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, fixed, static_cast<size_t>(f.ptr - fixed));
    return {first + (f.ptr - fixed), std::errc()};
  }
  int digits = 0;
  const int ns = ShortestScientific(sci, value, digits);
  const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  char buf[400];
  const int nf = std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent),
                               static_cast<double>(value));
  const char* text = nf <= ns ? buf : sci;
  const int n = nf <= ns ? nf : ns;
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(n));
  return {first + n, std::errc()};
}

}  // namespace eng::charconv

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return eng::charconv::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format) {
  return eng::charconv::ToCharsGeneral(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
  return eng::charconv::ToCharsGeneral(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format,
                                int precision) {
  char buf[400];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", precision, value);  // fixed only
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc()};
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return eng::charconv::ToCharsShortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return eng::charconv::ToCharsShortest(first, last, value);
}
}  // namespace std
#endif
