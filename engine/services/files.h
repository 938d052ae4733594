// File helpers of the local backends: whole-record appends, atomic writes, time stamps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace eng::services {

// Appends `text` in one write (creating the file and its directories); false, logged, on failure.
bool AppendToFile(const std::filesystem::path& path, std::string_view text);
// The same without the log line: false with *why.
bool AppendToFile(const std::filesystem::path& path, std::string_view text, std::string* why);

// A log file that grows by whole records: once it would pass maxBytes it is renamed to
// "<path>.1" (replacing the older one) and started afresh. A failing write is logged once, and
// once more when writing works again; the caller decides what to do with the record.
class RecordFile {
 public:
  explicit RecordFile(std::filesystem::path path, std::size_t maxBytes);
  bool Append(std::string_view records);
  const std::filesystem::path& path() const { return path_; }
  bool failing() const { return failing_; }

 private:
  std::filesystem::path path_;
  std::size_t maxBytes_;
  bool failing_ = false;
};
// Writes `bytes` to a temporary file beside `path` and links it in as `path` once complete, so a
// reader never sees half a file. Fails (and leaves the existing file alone) if `path` exists.
bool WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
// `text` fit for one log line: line breaks and other control characters written as escapes.
std::string OneLine(std::string_view text);
// Now in UTC, ISO 8601 with milliseconds: 2024-05-01T09:30:00.123Z.
std::string UtcTimestamp();
// Now in local time for file names: 20240501-093000-123.
std::string FileTimestamp();

}  // namespace eng::services
