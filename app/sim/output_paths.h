// Checks on the files the programs write besides the player's data (a report, a recording):
// that they can be written, and that they are none of the data directory's own files.
#pragma once

#include <filesystem>

namespace sim {

// A file that exists and can be written, or a new one in a directory that can be written.
bool Writable(const std::filesystem::path& file);
// Whether writing `file` would overwrite one of the data directory's own files (the store, its
// journals and lock, the log, the event logs): by any name, link or path that leads there.
bool IsDataFile(const std::filesystem::path& file, const std::filesystem::path& dataDir);

}  // namespace sim
