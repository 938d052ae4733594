// The engine's log: free text lines without levels. Goes to stderr and, once a log file is set,
// to that file too. GS_CHECK stops debug builds on a programming error and logs it in release.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace eng {

void LogLine(std::string_view line);
// Sends subsequent lines to this file as well (appending); empty path stops that.
void SetLogFile(const std::string& path);
// Silences stderr (tests that provoke errors on purpose); the file, if any, still gets the lines.
void SetLogToStderr(bool on);
// The last lines logged (newest last), kept in memory for tests and the debug overlay.
std::string RecentLog(size_t maxLines = 50);

template <class... A>
void Log(const A&... parts) {
  std::ostringstream s;
  (s << ... << parts);
  LogLine(s.str());
}

[[noreturn]] void FailCheck(const char* file, int line, const std::string& message);

}  // namespace eng

#ifdef NDEBUG
#define GS_CHECK(cond, ...)                                            \
  do {                                                                 \
    if (!(cond)) {                                                     \
      std::ostringstream gs_check_s_;                                  \
      gs_check_s_ << "check failed: " << #cond << ": " << __VA_ARGS__; \
      ::eng::LogLine(gs_check_s_.str());                               \
    }                                                                  \
  } while (0)
#else
#define GS_CHECK(cond, ...)                                    \
  do {                                                         \
    if (!(cond)) {                                             \
      std::ostringstream gs_check_s_;                          \
      gs_check_s_ << #cond << ": " << __VA_ARGS__;             \
      ::eng::FailCheck(__FILE__, __LINE__, gs_check_s_.str()); \
    }                                                          \
  } while (0)
#endif
