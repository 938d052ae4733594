// The engine's log sink: stderr, an optional file, and a short in-memory history.
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>

namespace eng {
namespace {

// Sends each log line to stderr, to a file if one is open, and to a history of the last 200 lines
// that RecentLog reads back. One mutex in a single shared state guards all three, so lines from
// different threads do not mix.
struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool toStderr = true;
  std::deque<std::string> recent;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void LogLine(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    s.file.flush();
  }
  s.recent.emplace_back(line);
  if (s.recent.size() > 200) s.recent.pop_front();
}

void SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void SetLogToStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

std::string RecentLog(size_t maxLines) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string out;
  size_t start = s.recent.size() > maxLines ? s.recent.size() - maxLines : 0;
  for (size_t i = start; i < s.recent.size(); ++i) {
    out += s.recent[i];
    out += '\n';
  }
  return out;
}

void FailCheck(const char* file, int line, const std::string& message) {
  // Goes straight to stderr without the log's mutex, so a check that fails while it is held still
  // gets its message out.
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, message.c_str());
  std::abort();
}

}  // namespace eng
