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
